#include "installer/befehlszeile.h"

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::installer {

std::string_view NameVon(Art art) {
  switch (art) {
    case Art::Fenster: return "Fenster";
    case Art::Aendern: return "Aendern";
    case Art::StillInstallieren: return "StillInstallieren";
    case Art::StillAktualisieren: return "StillAktualisieren";
    case Art::StillReparieren: return "StillReparieren";
    case Art::StillEntfernen: return "StillEntfernen";
    case Art::Falsch: return "Falsch";
  }
  return "Falsch";
}

const Auftrag& Auftrag::Ungueltig() {
  static const Auftrag falsch{};
  return falsch;
}

std::string Auftrag::ToString() const {
  return Druckform("Auftrag")
      .Feld("Art", Art)
      .Feld("Arbeitslasten", Arbeitslasten)
      .Feld("Plugins", Plugins)
      .Feld("Desktop", Desktop)
      .Feld("Quelle", Quelle)
      .Fertig();
}

namespace {

// "a, b,," -> [a, b]: split at commas, trimmed, empty entries dropped.
Liste<std::string> Ids(const std::string& wert) {
  std::vector<std::string> ids;
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t komma = wert.find(',', anfang);
    std::string teil =
        Trimme(std::string_view(wert).substr(anfang, komma == std::string::npos ? std::string::npos : komma - anfang));
    if (!teil.empty()) ids.push_back(std::move(teil));
    if (komma == std::string::npos) break;
    anfang = komma + 1;
  }
  return MacheListe(std::move(ids));
}

}  // namespace

Auftrag Befehlszeile::Lies(const std::vector<std::string>* args) {
  if (!args) throw NullArgumentFehler("args");
  bool still = false, aendern = false, desktop = false;
  std::vector<Art> aktionen;
  Liste<std::string> lasten = MacheListe<std::string>(), plugins = MacheListe<std::string>();
  std::optional<std::string> quelle;

  const std::vector<std::string>& a = *args;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string& arg = a[i];
    // The options that take a value read the next argument; one that looks like an
    // option ("--x", at least two characters) means the value is missing.
    auto wert = [&]() -> const std::string* {
      if (i + 1 >= a.size() || a[i + 1].rfind("--", 0) == 0) return nullptr;
      return &a[++i];
    };
    if (arg == "--still") {
      still = true;
    } else if (arg == "--aendern") {
      aendern = true;
    } else if (arg == "--aktualisieren") {
      aktionen.push_back(Art::StillAktualisieren);
    } else if (arg == "--reparieren") {
      aktionen.push_back(Art::StillReparieren);
    } else if (arg == "--entfernen") {
      aktionen.push_back(Art::StillEntfernen);
    } else if (arg == "--desktop") {
      desktop = true;
    } else if (arg == "--arbeitslasten" || arg == "--plugins" || arg == "--quelle") {
      const std::string* w = wert();
      if (!w) return Auftrag::Ungueltig();
      if (arg == "--arbeitslasten") lasten = Ids(*w);
      else if (arg == "--plugins") plugins = Ids(*w);
      else quelle = *w;
    } else {
      // Unknown words, other spellings and "--ohne-pruefung": no order may skip the
      // package check.
      return Auftrag::Ungueltig();
    }
  }

  Art art;
  if (still) {
    if (aendern || aktionen.size() > 1) return Auftrag::Ungueltig();
    art = aktionen.empty() ? Art::StillInstallieren : aktionen.front();
  } else {
    if (!aktionen.empty() || !lasten->empty() || !plugins->empty()) return Auftrag::Ungueltig();
    art = aendern ? Art::Aendern : Art::Fenster;
  }
  return Auftrag{art, std::move(lasten), std::move(plugins), desktop, std::move(quelle)};
}

}  // namespace ostrel::installer
