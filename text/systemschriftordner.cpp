/*
 * Builds the ordered list of font folders for a given kind of system and reduces it to those that
 * exist on the running one. Fuer works only from what it is handed: an environment lookup, a home
 * folder and a function that lists subfolders. Ermittle passes it the real ones and then drops
 * every path that is not a directory, keeping the order.
 */
#include "text/systemschriftordner.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/benutzerordner.h"
#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::text {

namespace {

// A variable that is set but blank counts as not set.
bool Gesetzt(const std::optional<std::string>& wert) { return wert && !IstNurLeerraum(*wert); }

std::string OhneSchraegstriche(std::string_view a, char zeichen) {
  while (!a.empty() && a.back() == zeichen) a.remove_suffix(1);
  return std::string(a);
}

// Keeps the first of equal entries, so the scan order of the rest does not change.
void OhneWiederholung(std::vector<std::string>& ordner, bool ohneFall) {
  std::vector<std::string> einmal;
  for (auto& o : ordner) {
    bool gesehen = false;
    for (const auto& e : einmal) gesehen |= ohneFall ? GleichOhneFall(e, o) : e == o;
    if (!gesehen) einmal.push_back(std::move(o));
  }
  ordner = std::move(einmal);
}

}  // namespace

std::int32_t Systemschriftordner::get_Aktuelle() noexcept {
#if defined(__APPLE__)
  return 3;
#elif defined(_WIN32)
  return 1;
#elif defined(__ANDROID__)
  return 5;
#else
  return 2;
#endif
}

std::optional<std::string> Systemschriftordner::Absolut(const std::optional<std::string>& text) {
  if (!Gesetzt(text)) return std::nullopt;
  // A relative path is treated like an unset variable; the caller then falls back or skips it.
  if ((*text)[0] == '/') return text;
  return std::nullopt;
}

std::string Systemschriftordner::Unix(std::string_view a, std::string_view b) {
  // Stripping first avoids a doubled separator: "/home/a/" and ".fonts" give "/home/a/.fonts", and
  // "/" alone gives "/.fonts".
  return OhneSchraegstriche(a, '/') + "/" + std::string(b);
}

std::string Systemschriftordner::Windows(std::string_view a, std::string_view b) {
  return OhneSchraegstriche(a, '\\') + "\\" + std::string(b);
}

std::vector<std::string> Systemschriftordner::Fuer(std::int32_t art, const Umgebung& umgebung,
                                                   const std::optional<std::string>& heim,
                                                   const Unterordnerliste& unterordner) {
  if (!umgebung) throw NullArgumentFehler("umgebung");
  if (!heim) throw NullArgumentFehler("heim");
  // An empty home is allowed, unlike a missing one, and only leaves out the folders below it.
  const bool heimBekannt = Gesetzt(heim);
  std::vector<std::string> ordner;
  switch (art) {
    case 1: {
      if (auto windir = umgebung("WINDIR"); Gesetzt(windir)) ordner.push_back(Windows(*windir, "Fonts"));
      if (auto lokal = umgebung("LOCALAPPDATA"); Gesetzt(lokal))
        ordner.push_back(Windows(*lokal, "Microsoft\\Windows\\Fonts"));
      break;
    }
    case 2: {
      // A usable XDG_DATA_HOME replaces the default below the home folder; the two are not both
      // listed.
      if (auto daten = Absolut(umgebung("XDG_DATA_HOME")))
        ordner.push_back(Unix(*daten, "fonts"));
      else if (heimBekannt)
        ordner.push_back(Unix(Unix(*heim, ".local/share"), "fonts"));
      auto dirs = umgebung("XDG_DATA_DIRS");
      const std::string liste = Gesetzt(dirs) ? *dirs : "/usr/local/share:/usr/share";
      std::size_t anfang = 0;
      // Empty pieces are passed over: "/a::/b" gives "/a/fonts" and "/b/fonts".
      while (anfang <= liste.size()) {
        auto ende = liste.find(':', anfang);
        if (ende == std::string::npos) ende = liste.size();
        const std::string stueck = liste.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!stueck.empty() && Absolut(stueck)) ordner.push_back(OhneSchraegstriche(stueck, '/') + "/fonts");
      }
      if (heimBekannt) ordner.push_back(Unix(*heim, ".fonts"));
      break;
    }
    case 3: {
      ordner.push_back("/System/Library/Fonts");
      ordner.push_back("/Library/Fonts");
      if (heimBekannt) ordner.push_back(Unix(*heim, "Library/Fonts"));
      if (unterordner) {
        constexpr std::string_view praefix = "com_apple_MobileAsset_Font";
        for (const auto& u : unterordner("/System/Library/AssetsV2")) {
          const std::string ohne = OhneSchraegstriche(u, '/');
          const auto schnitt = ohne.find_last_of('/');
          // A view into ohne, the path without trailing slashes, so that the last component is
          // never empty because of one.
          const std::string_view name = schnitt == std::string::npos ? ohne : std::string_view(ohne).substr(schnitt + 1);
          if (name.starts_with(praefix)) ordner.push_back(u);
        }
      }
      break;
    }
    case 4:
      ordner.push_back("/System/Library/Fonts");
      break;
    case 5:
      ordner.push_back("/system/fonts");
      break;
    default:
      break;
  }
  // Only the Windows list is compared without regard to case.
  OhneWiederholung(ordner, art == 1);
  return ordner;
}

std::vector<std::string> Systemschriftordner::Unterordner(const std::string& ordner) {
  std::vector<std::string> unter;
  std::error_code fehler;
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::filesystem::directory_iterator it(ordner, fehler), ende;
  for (; !fehler && it != ende; it.increment(fehler))
    if (it->is_directory(fehler)) unter.push_back(it->path().string());
  return unter;
}

std::vector<std::string> Systemschriftordner::Ermittle() {
  const auto umgebung = [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    const char* wert = std::getenv(std::string(name).c_str());
    if (!wert) return std::nullopt;
    return std::string(wert);
  };
  std::string heim;
  try {
    // If this throws, heim stays empty, which Fuer accepts as an unknown home.
    heim = Heimordner();
  } catch (const EAFehler&) {
    // Without a home folder only the folders that do not depend on it are scanned.
  }
  std::vector<std::string> da;
  for (auto& o : Fuer(get_Aktuelle(), umgebung, heim, Unterordner)) {
    std::error_code fehler;
    // A folder that cannot be queried counts as absent.
    if (std::filesystem::is_directory(o, fehler)) da.push_back(std::move(o));
  }
  return da;
}

}  // namespace ostrel::text
