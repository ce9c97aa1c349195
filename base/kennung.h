#pragma once
// Random identifiers: names of files moved aside, cache folders, anything that must not
// collide with a name another run chose.

#include <string>

namespace ostrel {

// 128 random bits from the system's CSPRNG as 32 lower-case hexadecimal digits.
// Throws EAFehler when the system cannot deliver random bytes.
std::string NeueKennung();

}  // namespace ostrel
