#pragma once
// The per-user folders that several subsystems derive their paths from: the installer's
// base folder and the toolkit's settings store live under the same application data
// folder, so both take it from here.

#include <string>

namespace ostrel {

// The user's home folder: $HOME, else the password database's entry; EAFehler "Der
// Benutzerordner ist unbekannt." when neither knows it.
std::string Heimordner();

// The user's local application data folder: <home>/Library/Application Support.
std::string Anwendungsdatenordner();

// Everything Ostrel writes for this user: <application data>/Ostrel.
std::string OstrelBasisordner();

// The user's cache folder from the home folder alone: <home>/.cache, <home>/Library/Caches
// on macOS. Session variables (XDG_CACHE_HOME) are not read, so every run of the user,
// from the desktop, ssh or cron, gets the same folder.
std::string Cacheordner();

// The system's temporary folder: $TMPDIR when set, else "/tmp"; without a trailing "/".
std::string TemporaererOrdner();

}  // namespace ostrel
