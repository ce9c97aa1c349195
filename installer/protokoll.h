#pragma once
// The installer log of silent runs: each message becomes the line "yyyy-MM-dd HH:mm:ss
// <text>\n" (local time) appended in UTF-8 to the log file, and the text alone goes to
// standard output.

#include <ctime>
#include <string>
#include <string_view>

namespace ostrel::installer {

class Protokoll {
 public:
  // The log line of `text` at `zeit` in the local time zone.
  static std::string Zeile(std::string_view text, std::time_t zeit);
  // Appends one line (opened, appended and closed per line; a failure to write loses
  // the line) and echoes the text to standard output unless that is closed. Whether the
  // whole line reached the file (a page names the log only then).
  static bool Protokolliere(const std::string& datei, std::string_view text);
};

}  // namespace ostrel::installer
