/*
 * Reads the system's Unicode text files into lookup tables for the tests. Zeilen loads the lines,
 * Felder cuts each into trimmed fields, and Hex turns code points into numbers; the property,
 * bracket and grapheme readers build on these three. A missing file records a test failure and
 * yields no lines, so the readers then return tables without data instead of stopping.
 */
#include "tests/text/unicode_daten.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "base/unicode.h"

namespace ostrel::text::testdaten {

std::vector<std::string> Zeilen(const std::string& name) {
  const std::string pfad = "/usr/share/unicode/" + name;
  std::ifstream ein(pfad);
  std::vector<std::string> zeilen;
  if (!ein) {
    ADD_FAILURE() << pfad << " fehlt (Debian-Paket unicode-data, tools/setup)";
    return zeilen;
  }
  for (std::string z; std::getline(ein, z);) zeilen.push_back(z);
  return zeilen;
}

namespace {
std::string_view Getrimmt(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}
}  // namespace

// Cuts the comment first, so a separator inside it makes no field. A blank or comment-only line
// gives an empty list, which is why callers check the size; "0041..005A ; L # x" gives
// "0041..005A" and "L".
std::vector<std::string> Felder(std::string_view zeile, char trenner) {
  if (const auto raute = zeile.find('#'); raute != std::string_view::npos) zeile = zeile.substr(0, raute);
  std::vector<std::string> felder;
  if (Getrimmt(zeile).empty()) return felder;
  while (true) {
    const auto p = zeile.find(trenner);
    felder.emplace_back(Getrimmt(zeile.substr(0, p)));
    if (p == std::string_view::npos) break;
    zeile.remove_prefix(p + 1);
  }
  return felder;
}

std::vector<std::string> Woerter(std::string_view text) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) w.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return w;
}

// std::stoi throws when the text does not start with a hexadecimal number.
int Hex(std::string_view text) { return std::stoi(std::string(text), nullptr, 16); }

// Stores one small number per code point and each distinct value name once. The numbers are 8 bits
// wide, so a file may hold at most 255 names besides the empty one.
Eigenschaft::Eigenschaft(const std::string& datei, const std::unordered_map<std::string, std::string>& aliase)
    : werte_(0x110000, 0) {
  std::map<std::string, std::uint8_t> nummern;
  auto nummer = [&](const std::string& n) {
    auto [it, neu] = nummern.try_emplace(n, std::uint8_t(namen_.size()));
    if (neu) namen_.push_back(n);
    return it->second;
  };
  // Must be the first name: it gets number 0, with which the table is filled, so a code point the
  // file never mentions has an empty value.
  nummer("");
  auto setze = [&](const std::string& bereich, const std::string& wert) {
    const auto punkte = bereich.find("..");
    const int a = Hex(bereich.substr(0, punkte));
    const int b = punkte == std::string::npos ? a : Hex(bereich.substr(punkte + 2));
    const auto alias = aliase.find(wert);
    const auto w = nummer(alias == aliase.end() ? wert : alias->second);
    // The range includes its end, and a later line overwrites an earlier one, which lets data
    // replace defaults.
    for (int c = a; c <= b; ++c) werte_[c] = w;
  };
  // "# @missing:" lines come before the data they default, in the files' order.
  for (const auto& z : Zeilen(datei)) {
    // The 11 characters of the prefix are cut off before Felder sees the line, since its leading #
    // would make the whole line a comment.
    if (z.rfind("# @missing:", 0) == 0) {
      const auto f = Felder(z.substr(11));
      if (f.size() >= 2) setze(f[0], f[1]);
      continue;
    }
    const auto f = Felder(z);
    if (f.size() >= 2) setze(f[0], f[1]);
  }
}

std::unordered_map<int, Klammer> Klammern(const std::string& datei) {
  std::unordered_map<int, Klammer> k;
  for (const auto& z : Zeilen(datei)) {
    const auto f = Felder(z);
    if (f.size() >= 3) k[Hex(f[0])] = {Hex(f[1]), f[2] == "o"};
  }
  return k;
}

std::function<bool(int)> GraphemGeaendert() {
  // Both tables are held by shared pointers, so they outlive this call and copies of the returned
  // function share them.
  auto klasse = std::make_shared<Eigenschaft>("auxiliary/GraphemeBreakProperty.txt");
  auto pikto = std::make_shared<std::vector<bool>>(0x110000);
  for (const auto& z : Zeilen("emoji/emoji-data.txt")) {
    const auto f = Felder(z);
    if (f.size() < 2 || f[1] != "Extended_Pictographic") continue;
    const auto punkte = f[0].find("..");
    const int a = Hex(f[0].substr(0, punkte));
    const int b = punkte == std::string::npos ? a : Hex(f[0].substr(punkte + 2));
    for (int c = a; c <= b; ++c) (*pikto)[static_cast<std::size_t>(c)] = true;
  }
  return [klasse, pikto](int c) {
    // An empty name means the file gave no value, which is compared as "Other". The code point
    // must lie in 0 to 0x10FFFF, as it indexes both tables unchecked.
    const auto& alt = klasse->Von(c);
    return std::string(unicode::NameVon(unicode::GraphemklasseVon(char32_t(c)))) != (alt.empty() ? "Other" : alt) ||
           unicode::IstErweitertesPiktogramm(char32_t(c)) != (*pikto)[static_cast<std::size_t>(c)];
  };
}

}  // namespace ostrel::text::testdaten
