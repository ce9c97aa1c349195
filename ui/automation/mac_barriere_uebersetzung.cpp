/*
 * Turns the nodes, events and text of a platform-neutral accessibility snapshot into the role
 * strings, numbers, notifications and attribute dictionaries of the macOS accessibility API. The
 * functions keep no state: each answers from the node, snapshot or text it is handed, and those
 * that collect results append to a vector the caller owns. Role, value and press action are chosen
 * from a node's role, state and pattern flags, with a fixed precedence where several apply.
 * Rectangles are flipped between the top-left origin of the view and the bottom-left origin of the
 * screen. The text line functions all step through a single helper that finds the next line start.
 */
#include "ui/automation/mac_barriere_uebersetzung.h"

#include <algorithm>
#include <cmath>

#include "ui/input/standardtexte.h"

namespace ostrel::ui {

namespace {

using R = AutomationRolle;
using M = BarriereMuster;

constexpr std::string_view Unbekannt = "AXUnknown";

// The role table of the 44 roles without conditions; the conditional ones are decided
// below. Empty subroles mean none.
struct Eintrag {
  std::string_view rolle, unterrolle;
};
// Indexed by the numeric value of AutomationRolle, so the order of the entries must follow that
// enum exactly. Roles that Rolle decides by state or pattern still need an entry here, since
// removing one would shift every role behind it.
constexpr std::array<Eintrag, 44> rollen = {{
    {"AXUnknown", ""},           {"AXGroup", ""},          {"AXGroup", ""},          {"AXStaticText", ""},
    {"AXButton", ""},            {"AXCheckBox", ""},       {"AXRadioButton", ""},    {"AXTextField", ""},
    {"AXList", ""},              {"AXRow", ""},            {"AXOutline", ""},        {"AXRow", "AXOutlineRow"},
    {"AXRadioButton", "AXTabButton"}, {"AXMenu", ""},      {"AXMenuItem", ""},       {"AXScrollBar", ""},
    {"AXSlider", ""},            {"AXProgressIndicator", ""}, {"AXImage", ""},       {"AXHelpTag", ""},
    {"AXPopUpButton", ""},       {"AXCheckBox", "AXToggle"}, {"AXCheckBox", "AXSwitch"}, {"AXIncrementor", ""},
    {"AXTabGroup", ""},          {"AXMenuBar", ""},        {"AXSplitter", ""},       {"AXScrollArea", ""},
    {"AXTextField", "AXSecureTextField"}, {"AXTable", ""}, {"AXRow", ""},            {"AXCell", ""},
    {"AXCell", ""},              {"AXLink", ""},           {"AXSplitter", ""},       {"AXWindow", "AXDialog"},
    {"AXGroup", ""},             {"AXDateField", ""},      {"AXMenuButton", ""},     {"AXTextField", "AXSearchField"},
    {"AXRadioGroup", ""},        {"AXToolbar", ""},        {"AXGroup", "AXApplicationStatus"},
    {"AXGroup", "AXApplicationAlert"},
}};

// Appends in child order without clearing the vector. The cap limits how many children are looked
// at, not how many match, so a matching child beyond it is not reported. Ids that the snapshot
// does not hold are skipped.
void Sammle(const BarriereStand& s, const BarriereKnoten& k, R rolle, std::vector<std::int32_t>& ids) {
  const auto& kinder = *k.Kinder;
  const std::size_t n = std::min<std::size_t>(kinder.size(), MacBarriereUebersetzung::HoechstensKinder);
  for (std::size_t i = 0; i < n; ++i) {
    const BarriereKnoten* kind = s.Finde(kinder[i]);
    if (kind && kind->Rolle == rolle) ids.push_back(kinder[i]);
  }
}

double Null(double x) noexcept { return std::isfinite(x) ? x : 0; }

// Scales channels from 0..255 to 0..1: 255 becomes 1.0 and 51 becomes 0.2.
MacFarbe Farbe(const graphics::Color& c) noexcept {
  return {c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0};
}

}  // namespace

// Bold becomes weight 700 and normal 400, which fall on either side of the 600 threshold in
// Textattribute. Colours, decoration and baseline keep the defaults of MacLauf.
MacLauf MacLauf::Von(const ui::Textattribute& a) {
  MacLauf l;
  l.Schriftfamilie = a.Schriftfamilie;
  l.Schriftgroesse = a.Schriftgroesse;
  l.Schriftgewicht = a.Fett ? 700 : 400;
  l.Kursiv = a.Kursiv;
  return l;
}

std::pair<std::string_view, std::string_view> MacBarriereUebersetzung::Rolle(const BarriereKnoten& k) noexcept {
  const auto wert = static_cast<std::size_t>(k.Rolle);
  // Must precede the table access in the default branch: a role value beyond the table answers as
  // unknown instead of reading past its end.
  if (wert >= rollen.size()) return {Unbekannt, ""};
  switch (k.Rolle) {
    case R::Eingabefeld:
      return {Hat(k.Zustand, AutomationZustand::Mehrzeilig) ? "AXTextArea" : "AXTextField", ""};
    case R::Kombinationsfeld:
      return {Hat(k.Zustand, AutomationZustand::Editierbar) ? "AXComboBox" : "AXPopUpButton", ""};
    case R::Spaltenkopf:
      if (Hat(k.Muster, M::Ausloesen)) return {"AXButton", "AXSortButton"};
      return {"AXCell", ""};
    case R::Suchfeld:
      if (Hat(k.Zustand, AutomationZustand::Editierbar)) return {"AXComboBox", ""};
      return {"AXTextField", "AXSearchField"};
    default: return {rollen[wert].rolle, rollen[wert].unterrolle};
  }
}

std::optional<std::u16string> MacBarriereUebersetzung::Rollenbeschreibung(const BarriereKnoten& k) {
  if (k.Rolle == R::Kalender) return Standardtexte::Text(Standardtext::Kalender);
  return std::nullopt;
}

// The numbers are those of NSAccessibilityOrientation: 0 unknown, 1 vertical, 2 horizontal. A node
// that is not a splitter ends up at 0.
std::int32_t MacBarriereUebersetzung::Ausrichtung(const BarriereKnoten& k) noexcept {
  switch (k.get_TeilerAusrichtung()) {
    case AutomationOrientation::Horizontal: return 2;
    case AutomationOrientation::Vertical: return 1;
    default: return 0;
  }
}

void MacBarriereUebersetzung::Zeilen(const BarriereStand& s, const BarriereKnoten& k, std::vector<std::int32_t>& ids) {
  Sammle(s, k, R::Tabellenzeile, ids);
}

void MacBarriereUebersetzung::Koepfe(const BarriereStand& s, const BarriereKnoten& k, std::vector<std::int32_t>& ids) {
  Sammle(s, k, R::Spaltenkopf, ids);
}

std::pair<std::int32_t, std::int32_t> MacBarriereUebersetzung::Tabellenmasse(const BarriereKnoten& k) noexcept {
  if (k.Rolle != R::Tabelle) return {0, 0};
  return {std::max(0, k.ZeilenAnzahl), std::max(0, k.SpaltenAnzahl)};
}

// Positions in a set count from 1 and ranges from 0, so a row at position 3 gives {2, 1}. A cell's
// Zeile already counts from 0, with -1 as its unset default, hence the different tests. The length
// is 1 in both cases.
std::optional<std::pair<std::int64_t, std::int64_t>> MacBarriereUebersetzung::Zeilenbereich(
    const BarriereKnoten& k) noexcept {
  if (k.Rolle == R::Tabellenzeile && k.PositionImSatz > 0) return std::pair<std::int64_t, std::int64_t>{k.PositionImSatz - 1, 1};
  if (k.Rolle == R::Tabellenzelle && k.Zeile >= 0) return std::pair<std::int64_t, std::int64_t>{k.Zeile, 1};
  return std::nullopt;
}

std::optional<std::pair<std::int64_t, std::int64_t>> MacBarriereUebersetzung::Spaltenbereich(
    const BarriereKnoten& k) noexcept {
  if (k.Rolle == R::Tabellenzelle && k.Spalte >= 0) return std::pair<std::int64_t, std::int64_t>{k.Spalte, 1};
  if (k.Rolle == R::Spaltenkopf && k.PositionImSatz > 0) return std::pair<std::int64_t, std::int64_t>{k.PositionImSatz - 1, 1};
  return std::nullopt;
}

// The first matching pattern wins: a node with both a range and a text value reports the number. A
// toggle gives 0 for off, 1 for on and 2 for mixed.
MacWert MacBarriereUebersetzung::Wert(const BarriereKnoten& k) {
  if (Hat(k.Muster, M::Bereich)) return {{}, k.Bereich.Wert, MacWertArt::Zahl};
  if (Hat(k.Muster, M::Umschalten)) {
    const double z = k.Umschalten == ToggleState::On ? 1 : k.Umschalten == ToggleState::Indeterminate ? 2 : 0;
    return {{}, z, MacWertArt::Zahl};
  }
  // A protected field still answers as text, but with an empty string, so its content does not
  // leave through this path.
  if (Hat(k.Muster, M::Wert)) return {k.Geschuetzt ? std::u16string() : k.Wert, 0, MacWertArt::Text};
  if (k.Rolle == R::Optionsfeld || k.Rolle == R::Registerkarte)
    return {{}, Hat(k.Zustand, AutomationZustand::Ausgewaehlt) ? 1.0 : 0.0, MacWertArt::Zahl};
  return {};
}

std::pair<double, double> MacBarriereUebersetzung::Grenzen(const BarriereKnoten& k) noexcept {
  return {k.Bereich.Minimum, k.Bereich.Maximum};
}

// A press carries out one action, so the order of the tests is the precedence: a node that can be
// both invoked and expanded is invoked. Expanding comes last and depends on the current state; a
// leaf has nothing to press.
std::optional<BarriereAktion> MacBarriereUebersetzung::Druecken(const BarriereKnoten& k) noexcept {
  if (Hat(k.Muster, M::Ausloesen)) return BarriereAktion::Ausloesen;
  if (Hat(k.Muster, M::Umschalten)) return BarriereAktion::Umschalten;
  if (Hat(k.Muster, M::Waehlbar)) return BarriereAktion::Waehlen;
  if (Hat(k.Muster, M::Klappen)) {
    switch (k.Klappen) {
      case ExpandCollapseState::Expanded: return BarriereAktion::Zuklappen;
      case ExpandCollapseState::Collapsed:
      case ExpandCollapseState::PartiallyExpanded: return BarriereAktion::Aufklappen;
      case ExpandCollapseState::LeafNode: return std::nullopt;
    }
  }
  return std::nullopt;
}

graphics::Rect MacBarriereUebersetzung::Bildschirm(double x, double y, double breite, double hoehe, double links,
                                                   double unten, double client) noexcept {
  // Written as a negated conjunction so that a NaN size also lands here. The result is an empty
  // rectangle at the window's corner.
  if (!(breite > 0 && hoehe > 0 && std::isfinite(breite) && std::isfinite(hoehe))) return {Null(links), Null(unten), 0, 0};
  // The caret rule of the macOS host: every non-finite input counts as 0, at least one
  // point wide and high, y flipped within the client area.
  links = Null(links), unten = Null(unten), client = Null(client), x = Null(x), y = Null(y);
  // The raised height also goes into the flip, so the top edge stays put when a flat rectangle
  // grows to one point. With unten 50, client 600, y 20 and hoehe 30, the bottom edge is 50 + 600
  // - 50 = 600 and the top edge 630.
  const double h = std::max(1.0, hoehe);
  return {links + x, unten + client - (y + h), std::max(1.0, breite), h};
}

// The inverse of the flip in Bildschirm: with unten 50 and client 600, a screen y of 630 gives 50
// + 600 - 630 = 20. A non-finite point becomes (-1, -1), just outside the view's origin.
graphics::Point MacBarriereUebersetzung::Ansicht(double sx, double sy, double links, double unten,
                                                 double client) noexcept {
  if (!std::isfinite(sx) || !std::isfinite(sy)) return {-1, -1};
  return {sx - links, unten + client - sy};
}

void MacBarriereUebersetzung::Mitteilungen(const BarriereStand& s, const BarriereEreignis& e,
                                           std::vector<MacMitteilung>& aus) {
  using A = BarriereEreignisArt;
  using E = BarriereEigenschaft;
  switch (e.Art) {
    case A::Neuaufbau:
    // Element id 0 belongs to no node, as ids are never 0; the notification is not tied to a
    // particular one.
    case A::KinderGeaendert: aus.push_back({"AXLayoutChanged", std::nullopt, 0, 0}); return;
    // The id is passed on without a lookup, because a removed node need not be in the new
    // snapshot.
    case A::Entfernt: aus.push_back({"AXUIElementDestroyed", std::nullopt, e.Id, 0}); return;
    // One event can yield several notifications, in the order of the tests below: a change of Name
    // and Wert gives AXTitleChanged, then AXValueChanged. A node that the snapshot lacks yields
    // none.
    case A::EigenschaftGeaendert: {
      const BarriereKnoten* k = s.Finde(e.Id);
      if (!k) return;
      const E d = e.Eigenschaften;
      if (HatEines(d, E::Name)) aus.push_back({"AXTitleChanged", std::nullopt, e.Id, 0});
      // These three groups all feed the number or text that Wert returns, so a change in several
      // of them is still announced once.
      if (HatEines(d, E::Wert | E::Umschalten | E::Bereich)) aus.push_back({"AXValueChanged", std::nullopt, e.Id, 0});
      if (HatEines(d, E::Klappen))
        aus.push_back({k->Klappen == ExpandCollapseState::Expanded ? "AXRowExpanded" : "AXRowCollapsed", std::nullopt,
                       e.Id, 0});
      if (HatEines(d, E::Auswahl)) {
        const bool zeilen = k->Rolle == R::Liste || k->Rolle == R::Baum || k->Rolle == R::Tabelle;
        aus.push_back({zeilen ? "AXSelectedRowsChanged" : "AXSelectedChildrenChanged", std::nullopt, e.Id, 0});
      }
      if (HatEines(d, E::Text)) aus.push_back({"AXSelectedTextChanged", std::nullopt, e.Id, 0});
      return;
    }
    case A::FokusGeaendert: aus.push_back({"AXFocusedUIElementChanged", std::nullopt, e.Id, 0}); return;
    case A::LiveGeaendert:
    case A::Meldung:
      // An event without text is announced as an empty string. Priority 90 is the high level of
      // AppKit and 50 the medium one.
      aus.push_back({"AXAnnouncementRequested", e.Text ? *e.Text : std::u16string(), e.Id,
                     e.Dringlichkeit == AutomationLiveSetting::Assertive ? 90 : 50});
      return;
  }
}

// Collects the ids that no longer resolve in the snapshot. The root's id is added whenever it
// occurs in the input, even though the snapshot holds it.
void MacBarriereUebersetzung::Auszuraeumen(std::span<const std::int32_t> ids, const BarriereStand& s,
                                           std::vector<std::int32_t>& aus) {
  const std::int32_t wurzel = s.get_Wurzel().Id;
  for (const std::int32_t id : ids)
    if (id == wurzel || !s.Finde(id)) aus.push_back(id);
}

// Returns where the line after the one holding i starts. The optional lookup supplies laid-out
// lines, including soft wraps; without it, or when it finds nothing, the text is scanned for a
// newline. In "ab\ncd" the scan from 0 stops at 2 and returns 3; from 3 it returns 5, the text
// length.
std::int64_t MacBarriereUebersetzung::Naechste(std::u16string_view text, std::int64_t i, const MacZeilensuche& suche) {
  const auto n = static_cast<std::int64_t>(text.size());
  if (n > 0) {
    // The index is clamped to the last character so that the lookup is not asked about a position
    // past the text.
    const auto zeile = suche ? suche(std::min(n - 1, i)) : std::nullopt;
    if (zeile) {
      if (zeile->second >= i) i = std::min(zeile->second, n);
    } else if (i < n) {
      while (i < n && text[static_cast<std::size_t>(i)] != u'\n') ++i;
    }
  }
  if (i >= n) return i;
  // A newline belongs to the line it ends, so the next line starts behind it. A soft wrap has no
  // such character, and the end of the line is itself the next start.
  if (text[static_cast<std::size_t>(i)] == u'\n') return i + 1;
  return i;
}

std::int64_t MacBarriereUebersetzung::ZeileFuer(std::u16string_view text, std::int64_t index,
                                                const MacZeilensuche& suche) {
  const auto n = static_cast<std::int64_t>(text.size());
  std::int64_t zeile = 0, anfang = 0;
  for (;;) {
    const std::int64_t naechste = Naechste(text, anfang, suche);
    if (index < naechste || naechste <= anfang || naechste >= n) return zeile;
    if (++zeile >= HoechstensZeilen) return HoechstensZeilen;
    anfang = naechste;
  }
}

std::optional<std::pair<std::int64_t, std::int64_t>> MacBarriereUebersetzung::ZeilenBereich(
    std::u16string_view text, std::int64_t zeile, const MacZeilensuche& suche) {
  const auto n = static_cast<std::int64_t>(text.size());
  std::int64_t k = 0, anfang = 0;
  for (;;) {
    const std::int64_t naechste = Naechste(text, anfang, suche);
    if (k == zeile) return std::pair{anfang, naechste - anfang};
    if (anfang >= naechste || naechste >= n || k + 1 > HoechstensZeilen - 1) return std::nullopt;
    ++k;
    anfang = naechste;
  }
}

// The font name is put together from family and style suffix, so weight 700 with italics appends
// "-BoldItalic" to the family. Attributes that do not apply are left out instead of being written
// with a neutral value.
MacAttribute MacBarriereUebersetzung::Textattribute(const MacLauf& l) {
  MacAttribute aus;
  std::u16string name = l.Schriftfamilie;
  const bool fett = l.Schriftgewicht >= 600;
  if (fett && l.Kursiv) name += u"-BoldItalic";
  else if (fett) name += u"-Bold";
  else if (l.Kursiv) name += u"-Italic";
  MacWoerterbuch schrift{{"AXFontName", name}, {"AXFontFamily", l.Schriftfamilie}};
  if (std::isfinite(l.Schriftgroesse)) schrift.emplace_back("AXFontSize", l.Schriftgroesse);
  aus.emplace_back("AXFont", std::move(schrift));
  if (l.Vordergrund) aus.emplace_back("AXForegroundColor", Farbe(*l.Vordergrund));
  if (l.Hintergrund) aus.emplace_back("AXBackgroundColor", Farbe(*l.Hintergrund));
  // Auszeichnung is a bit set: 1 underlines, 2 strikes through, and 3 does both.
  if (l.Auszeichnung & 1) aus.emplace_back("AXUnderline", std::int32_t{1});
  if (l.Auszeichnung & 2) aus.emplace_back("AXStrikethrough", std::int32_t{1});
  // Baseline 1 is superscript; any other non-zero value is written as -1, a subscript.
  if (l.Grundlinie == 1) aus.emplace_back("AXSuperscript", std::int32_t{1});
  else if (l.Grundlinie != 0) aus.emplace_back("AXSuperscript", std::int32_t{-1});
  return aus;
}

}  // namespace ostrel::ui
