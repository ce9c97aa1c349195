#pragma once
// The system's error numbers as German text. The C library speaks the process's locale,
// which is English (or "C") on most machines that run the installer, and its sentences
// would stand inside German messages; everything that shows or logs an errno goes
// through here instead.

#include <string>

namespace ostrel {

// The German text of `fehlernummer` (an errno value), without a closing full stop, so it
// completes "<what>: <text>.". A number outside the table reads "Systemfehler <n>".
std::string Systemtext(int fehlernummer);

}  // namespace ostrel
