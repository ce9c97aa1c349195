#pragma once
// Small helpers of the update engine's tests: temporary folders, files, processes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace ostrel::update::test {

// A fresh temporary folder, removed with everything in it at the end of the scope.
class TempOrdner {
 public:
  TempOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "ostrel-update-XXXXXX").string();
    pfad_ = ::mkdtemp(muster.data());
  }
  ~TempOrdner() {
    std::error_code ec;
    std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(pfad_, ec);
  }
  TempOrdner(const TempOrdner&) = delete;
  TempOrdner& operator=(const TempOrdner&) = delete;
  const std::string& Pfad() const { return pfad_; }
  std::string operator/(std::string_view rest) const { return pfad_ + "/" + std::string(rest); }

 private:
  std::string pfad_;
};

inline void Schreibe(const std::string& pfad, std::string_view inhalt) {
  std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
}

inline std::string Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool Da(const std::string& pfad) { return std::filesystem::exists(std::filesystem::symlink_status(pfad)); }

// Runs a command line through the shell; its exit code.
inline int Befehl(const std::string& zeile) {
  const int s = std::system(zeile.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

}  // namespace ostrel::update::test
