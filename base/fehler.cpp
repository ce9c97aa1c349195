#include "base/fehler.h"

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "base/systemtext.h"

namespace ostrel {

GrenzeUeberschritten GrenzeUeberschritten::Bildpunkte(const std::string& format, std::int64_t breite,
                                                      std::int64_t hoehe, std::int64_t grenze) {
  return GrenzeUeberschritten(format + ": das Bild ist mit " + std::to_string(breite) + "x" + std::to_string(hoehe) +
                              " Bildpunkten zu gross (hoechstens " + std::to_string(grenze) + ").");
}

std::string ArtVon(const std::exception_ptr& fehler) {
  if (!fehler) return "Fehler";
  try {
    std::rethrow_exception(fehler);
  } catch (const Fehler& f) {
    return f.Art();
  } catch (const std::bad_alloc&) {
    return "Speichermangel";
  } catch (const std::system_error&) {
    return "EAFehler";
  } catch (const std::out_of_range&) {
    return "BereichsFehler";
  } catch (const std::invalid_argument&) {
    return "ArgumentFehler";
  } catch (...) {
    return "Fehler";
  }
}

std::string MeldungVon(const std::exception_ptr& fehler) {
  if (!fehler) return {};
  try {
    std::rethrow_exception(fehler);
  } catch (const std::filesystem::filesystem_error& f) {
    // what() is the library's English; the paths and the number say the same in German.
    if (f.code().category() != std::generic_category() && f.code().category() != std::system_category())
      return f.what();
    std::string text;
    for (const auto* p : {&f.path1(), &f.path2()}) {
      if (p->empty()) continue;
      text += (text.empty() ? "„" : ", „") + p->string() + "“";
    }
    return (text.empty() ? "" : text + ": ") + Systemtext(f.code().value()) + ".";
  } catch (const std::system_error& f) {
    if (f.code().category() != std::generic_category() && f.code().category() != std::system_category())
      return f.what();
    return Systemtext(f.code().value()) + ".";
  } catch (const std::exception& f) {
    return f.what();
  } catch (...) {
    return "Unbekannter Fehler.";
  }
}

}  // namespace ostrel
