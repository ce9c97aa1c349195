#include "base/fehler.h"

#include <new>
#include <stdexcept>
#include <system_error>

namespace ostrel {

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
  } catch (const std::exception& f) {
    return f.what();
  } catch (...) {
    return "Unbekannter Fehler.";
  }
}

}  // namespace ostrel
