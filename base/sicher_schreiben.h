#pragma once
// The one crash-safe writer of the system's files (store state, installed manifests,
// settings): the content goes to a fresh temporary file beside the target, reaches the
// disk (fsync), is renamed over the target, and the folder entry is flushed too. A
// crash at any moment leaves the old or the new file whole, never a mixture.
//
// The temporary is created fresh in the target's own folder: whatever stands at its
// name is removed first (a link is removed, never followed), and it is opened with
// O_CREAT | O_EXCL | O_NOFOLLOW, so nothing planted there receives the content. Once
// created it is removed again on every failure before the EAFehler is raised.

#include <string>
#include <string_view>

namespace ostrel {

// Temporary "<name>.neu" beside the target.
void SchreibeSicher(const std::string& pfad, std::string_view inhalt);
// Temporary `neuName` beside the target: a plain file name (no "/", not empty, "." or
// ".."), else ArgumentFehler.
void SchreibeSicher(const std::string& pfad, std::string_view inhalt, std::string_view neuName);

}  // namespace ostrel
