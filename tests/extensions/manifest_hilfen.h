#pragma once
// Small manifests for the reader's tests: a valid top level with whatever a case adds.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "extensions/manifest_leser.h"

namespace ostrel::extensions::test {

inline constexpr std::string_view Ordner = "/plugins/probe";

// A usable manifest with the given members added at the top level (JSON text after
// the required four, without a leading comma).
inline std::string Manifesttext(std::string_view zusatz = {}) {
  std::string text = R"({"id": "ostrel.probe", "name": "Probe", "version": "1.0", "einstieg": "Probe.dll")";
  if (!zusatz.empty()) {
    text += ", ";
    text += zusatz;
  }
  text += "}";
  return text;
}

inline ManifestErgebnis LiesMit(std::string_view zusatz) { return ManifestLeser::Lies(Manifesttext(zusatz), Ordner); }

// A manifest whose point holds exactly the given entries (JSON array elements).
inline ManifestErgebnis MitEintraegen(std::string_view punkt, std::string_view eintraege) {
  return LiesMit(R"("beitraege": {")" + std::string(punkt) + R"(": [)" + std::string(eintraege) + "]}");
}

inline std::vector<std::string> Texte(const ManifestErgebnis& e) {
  return e.Fehler ? *e.Fehler : std::vector<std::string>{};
}

inline std::string Wiederhole(std::string_view teil, std::size_t n) {
  std::string aus;
  aus.reserve(teil.size() * n);
  for (std::size_t i = 0; i < n; ++i) aus += teil;
  return aus;
}

// A JSON array of n texts made by `text(i)`.
template <class F>
std::string TextArray(std::size_t n, F text) {
  std::string aus = "[";
  for (std::size_t i = 0; i < n; ++i) {
    if (i) aus += ",";
    aus += "\"" + text(i) + "\"";
  }
  return aus + "]";
}

}  // namespace ostrel::extensions::test

namespace ostrel::extensions::test {

// The printable form of every entry of one point.
inline std::vector<std::string> Eintraege(const Beitraege& b, std::string_view punkt) {
  std::vector<std::string> aus;
  auto alle = [&](const auto& liste) {
    for (const auto& e : *liste) aus.push_back(e.ToString());
  };
  // clang-format off
  if (punkt == "befehle") alle(b.Befehle);
  else if (punkt == "menues") alle(b.Menues);
  else if (punkt == "leisten") alle(b.Leisten);
  else if (punkt == "kuerzel") alle(b.Kuerzel);
  else if (punkt == "ansichten") alle(b.Ansichten);
  else if (punkt == "einstellungen") alle(b.Einstellungen);
  else if (punkt == "sprachen") alle(b.Sprachen);
  else if (punkt == "projektdateien") alle(b.Projektdateien);
  else if (punkt == "farbschemata") alle(b.Farbschemata);
  else if (punkt == "untermenues") alle(b.Untermenues);
  else if (punkt == "statusleiste") alle(b.Statusleiste);
  else if (punkt == "leistenauswahl") alle(b.Leistenauswahl);
  else if (punkt == "dateisymbole") alle(b.Dateisymbole);
  else if (punkt == "verweise") alle(b.Verweise);
  // clang-format on
  return aus;
}

// One entry of a point: its messages, and its printable form when it is kept.
struct EintragsFall {
  EintragsFall(std::string e, std::vector<std::string> m, std::string d = {})
      : eintrag(std::move(e)), meldungen(std::move(m)), druck(std::move(d)) {}
  std::string eintrag;
  std::vector<std::string> meldungen;
  std::string druck;  // checked only when not empty
};

inline void PruefeEintraege(std::string_view punkt, const std::vector<EintragsFall>& faelle) {
  for (const EintragsFall& f : faelle) {
    ManifestErgebnis e = MitEintraegen(punkt, f.eintrag);
    ASSERT_TRUE(e.Manifest.has_value()) << f.eintrag << "\n" << e.ToString();
    EXPECT_EQ(Texte(e), f.meldungen) << f.eintrag;
    std::vector<std::string> gelesen = Eintraege(e.Manifest->Beitraege, punkt);
    EXPECT_EQ(gelesen.size(), f.meldungen.empty() ? 1u : 0u) << f.eintrag;
    if (!f.druck.empty() && !gelesen.empty()) {
      EXPECT_EQ(gelesen[0], f.druck) << f.eintrag;
    }
  }
}

}  // namespace ostrel::extensions::test

namespace ostrel::extensions::test {

template <class T>
std::string DruckeListe(const Liste<T>& liste) {
  std::string aus;
  DruckeWert(aus, liste);
  return aus;
}

}  // namespace ostrel::extensions::test
