#pragma once
// Where the font library looks for the system's fonts, per kind of system: 1 Windows,
// 2 Linux, 3 macOS, 4 iOS, 5 Android. This program answers the kind it is built for
// (2 on Linux, 3 on macOS).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::text {

class Systemschriftordner {
 public:
  using Umgebung = std::function<std::optional<std::string>(std::string_view name)>;
  using Unterordnerliste = std::function<std::vector<std::string>(const std::string& ordner)>;

  static std::int32_t get_Aktuelle() noexcept;
  // The folders of the running system that exist, in scan order.
  static std::vector<std::string> Ermittle();
  // A null environment: NullArgumentFehler "umgebung"; home none: NullArgumentFehler "heim".
  static std::vector<std::string> Fuer(std::int32_t art, const Umgebung& umgebung, const std::optional<std::string>& heim,
                                       const Unterordnerliste& unterordner);
  // Full paths of the folder's direct subfolders; empty on any failure.
  static std::vector<std::string> Unterordner(const std::string& ordner);
  static std::optional<std::string> Absolut(const std::optional<std::string>& text);
  static std::string Unix(std::string_view a, std::string_view b);
  static std::string Windows(std::string_view a, std::string_view b);
};

}  // namespace ostrel::text
