#pragma once
// The system's error numbers as German text. The C library speaks the process's locale,
// which is English (or "C") on most machines that run the installer, and its sentences
// would stand inside German messages; everything that shows or logs an errno goes
// through here instead. The same holds for the result codes of libcurl and libzip,
// whose own texts are English whatever the locale.

#include <string>

namespace ostrel {

// The German text of `fehlernummer` (an errno value), without a closing full stop, so it
// completes "<what>: <text>.". A number outside the table reads "Systemfehler <n>".
std::string Systemtext(int fehlernummer);

// The German text of a libcurl result code (a CURLcode), without a closing full stop. The
// failures a user meets name their cause; for a failed connection, send or receive the
// system's error (`systemnummer`, curl's CURLINFO_OS_ERRNO; 0 for none) follows after a
// colon. Any other code reads "Netzwerkfehler (curl-Code <n>)".
std::string Curltext(int code, int systemnummer = 0);

// The German text of a libzip error (`code` as zip_error_code_zip gives it), without a
// closing full stop. For the codes that carry the system's error (opening, reading,
// seeking, writing, …) `zusatz` is that errno (zip_error_code_system) and its text
// follows after a colon; for a zlib failure it is zlib's code. Any other code reads
// "ZIP-Fehler <n>".
std::string Ziptext(int code, int zusatz = 0);

}  // namespace ostrel
