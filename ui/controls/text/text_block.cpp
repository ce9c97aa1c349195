/*
 * Lays out and draws a block of text, given either as one plain string or as a list of inlines
 * whose links can be hovered, pressed and focused. Property and inline changes just mark the block
 * as stale; the next measure or arrange pass goes through Setze, which reuses the kept layout
 * while its inputs match and formats anew otherwise. OnRender draws the kept layout and formats
 * nothing. After arranging, one child element per link run is matched to the layout: it covers the
 * link's rectangles, takes pointer, keyboard and automation input, and writes hover and press
 * state to the link, from which the block picks the link's colour. Layout state, brushes and link
 * areas are shared across these steps, so the layout must exist before the areas are built.
 */
#include "ui/controls/text/text_block.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/unicode.h"
#include "text/text_zeichner.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/text/pfadkuerzung.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/theme.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();

// NaN stands for a width too, and NaN == NaN is false; without the second test a layout made for
// NaN would be formatted again on each pass.
bool GleichNaN(double a, double b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }

using PinselSchluessel = TextBlock::Pinselschluessel;
PinselSchluessel Schluessel(std::u16string_view name) { return RessourcenSchluessel<const graphics::Brush>::Neu(name); }
const PinselSchluessel& VerweisKey() { return TextBlock::VerweisSchluessel(); }
const PinselSchluessel& VerweisUeberKey() { return TextBlock::VerweisUeberSchluessel(); }
const PinselSchluessel& VerweisGedruecktKey() { return TextBlock::VerweisGedruecktSchluessel(); }
const PinselSchluessel& VerweisBesuchtKey() { return TextBlock::VerweisBesuchtSchluessel(); }
const PinselSchluessel& TextAusKey() { return TextBlock::TextAusSchluessel(); }
const PinselSchluessel& FokusAussenKey() { return TextBlock::FokusAussenSchluessel(); }
const std::shared_ptr<const RessourcenSchluessel<double>>& FokusDickeKey() { return TextBlock::FokusDickeSchluessel(); }

// Null both when the key is not found and when it is found with an empty value, so callers need
// just one test before they fall back.
graphics::BrushPtr ThemaPinsel(const FrameworkElement& e, const PinselSchluessel& k) {
  RessourcenWert<const graphics::Brush> wert;
  if (e.TryFindResource(k, wert) && wert) return wert;
  return nullptr;
}

// Trailing white space, by whole UTF-16 units (every White_Space character is in the BMP).
std::size_t OhneLeerraumAmEnde(std::u16string_view t, std::size_t n) {
  while (n > 0 && unicode::IstLeerraum(t[n - 1])) --n;
  // 0 when the text is nothing but white space; a cut there leaves the ellipsis alone.
  return n;
}

}  // namespace

// The key is made on the first call and the same object is handed out from then on; the accessors
// below work the same way.
const TextBlock::Pinselschluessel& TextBlock::VerweisSchluessel() { static const auto k = Schluessel(u"Theme.Verweis"); return k; }
const TextBlock::Pinselschluessel& TextBlock::VerweisUeberSchluessel() {
  static const auto k = Schluessel(u"Theme.VerweisUeber");
  return k;
}
const TextBlock::Pinselschluessel& TextBlock::VerweisGedruecktSchluessel() {
  static const auto k = Schluessel(u"Theme.VerweisGedrueckt");
  return k;
}
const TextBlock::Pinselschluessel& TextBlock::VerweisBesuchtSchluessel() {
  static const auto k = Schluessel(u"Theme.VerweisBesucht");
  return k;
}
const TextBlock::Pinselschluessel& TextBlock::TextAusSchluessel() { static const auto k = Schluessel(u"Fluent.TextAus"); return k; }
const TextBlock::Pinselschluessel& TextBlock::FokusAussenSchluessel() {
  static const auto k = Schluessel(u"Fluent.FokusAussen");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<double>>& TextBlock::FokusDickeSchluessel() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.FokusDicke");
  return k;
}

std::string_view NameVon(TextWrapping w) noexcept {
  switch (w) {
    case TextWrapping::NoWrap: return "NoWrap";
    case TextWrapping::Wrap: return "Wrap";
  }
  // Reached for a value outside the enumeration, which a cast can produce.
  return "?";
}

std::string_view NameVon(TextTrimming t) noexcept {
  switch (t) {
    case TextTrimming::None: return "None";
    case TextTrimming::CharacterEllipsis: return "CharacterEllipsis";
    case TextTrimming::PathEllipsis: return "PathEllipsis";
  }
  return "?";
}

std::string InlineLauf::ToString() const {
  // A run without an element prints an empty name instead of reading through the null pointer.
  return Druckform("InlineLauf")
      .Feld("Element", Element ? std::string(Element->get_Typ().Name()) : std::string())
      .Feld("Start", Start)
      .Feld("Laenge", Laenge)
      .Fertig();
}

// ----- inlines

void Inline::Geaendert() {
  // An inline outside a block has nobody to tell; its values are read when a block collects it.
  if (besitzer_) besitzer_->InlinesGeaendert();
}

void Run::set_Text(std::u16string text) {
  // Setting the same text must not raise the block's inline version, or the layout would be
  // formatted again for nothing.
  if (text == text_) return;
  text_ = std::move(text);
  Geaendert();
}

void Run::SammleText(std::u16string& text, std::vector<InlineLauf>& laeufe, std::int32_t& zaehler) const {
  // Start is the length collected so far, so the run must be recorded before its text is appended.
  // With "Siehe " and then "hier" the runs are {0, 6} and {6, 4}, in UTF-16 units. An empty text
  // still adds a run of length 0 and counts towards the limit the callers check.
  laeufe.push_back({this, static_cast<std::int32_t>(text.size()), static_cast<std::int32_t>(text_.size())});
  text += text_;
  ++zaehler;
}

void Hyperlink::set_Text(std::u16string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Geaendert();
}
void Hyperlink::set_NavigateUri(std::u16string ziel) {
  if (ziel == ziel_) return;
  ziel_ = std::move(ziel);
  // The target does not alter the glyphs, but the raised version leads the next pass through the
  // link areas again, where Aktualisiere renews the help text.
  Geaendert();
}
void Hyperlink::set_IsVisited(bool wert) {
  if (wert == besucht_) return;
  besucht_ = wert;
  // Visited changes the colour alone, so a repaint is enough and the layout stays.
  if (auto* b = get_Besitzer()) b->InvalidateVisual();
}
void Hyperlink::set_IsEnabled(bool wert) {
  if (wert == aktiv_) return;
  aktiv_ = wert;
  // The same text keeps its layout, so no rebuild would tell the area; it follows here.
  if (TextBlock* b = get_Besitzer())
    for (const auto& v : b->get_Verweise())
      if (v->get_Link() == this) v->AktualisiereIsEnabled();
  Geaendert();
}
// The underline rectangles are computed whatever this value is; ZeichneUnterstreichungen decides
// while drawing whether they show, so no new layout is needed.
void Hyperlink::set_Unterstreichung(std::optional<Unterstreichung> u) {
  unterstreichung_ = u;
  if (auto* b = get_Besitzer()) b->InvalidateVisual();
}
void Hyperlink::set_Pinsel(graphics::BrushPtr p) {
  pinsel_ = std::move(p);
  if (auto* b = get_Besitzer()) b->InvalidateVisual();
}
void Hyperlink::set_GedruecktPinsel(graphics::BrushPtr p) {
  gedruecktPinsel_ = std::move(p);
  if (auto* b = get_Besitzer()) b->InvalidateVisual();
}
void Hyperlink::set_BesuchtPinsel(graphics::BrushPtr p) {
  besuchtPinsel_ = std::move(p);
  if (auto* b = get_Besitzer()) b->InvalidateVisual();
}
void Hyperlink::set_AusPinsel(graphics::BrushPtr p) {
  ausPinsel_ = std::move(p);
  if (auto* b = get_Besitzer()) b->InvalidateVisual();
}

// The link's own foreground, null when none applies. VerweisFarbe asks for it first, so it wins
// over the pressed, visited, hover and disabled colours.
graphics::BrushPtr Hyperlink::get_EigenerVordergrund() const { return GetValue(TextElement::ForegroundProperty); }

void Hyperlink::Ausloesen() {
  // A handler may drop the link together with its block.
  const auto selbst = shared_from_this();
  // The handlers run before the link is marked, so on the first activation they still read it as
  // not visited.
  Click.Ausloesen(*this);
  set_IsVisited(true);
}

void Hyperlink::SammleText(std::u16string& text, std::vector<InlineLauf>& laeufe, std::int32_t& zaehler) const {
  laeufe.push_back({this, static_cast<std::int32_t>(text.size()), static_cast<std::int32_t>(text_.size())});
  text += text_;
  ++zaehler;
}

InlineCollection::~InlineCollection() {
  // Inlines are shared and may outlive the block; a later set_Text on one of them must not reach
  // an owner that is gone.
  for (auto& e : liste_) e->besitzer_ = nullptr;
}

const InlinePtr& InlineCollection::operator[](std::int32_t i) const {
  if (i < 0 || i >= get_Count()) throw BereichsFehler("index", std::to_string(i), "Der Index liegt außerhalb der Liste.");
  return liste_[static_cast<std::size_t>(i)];
}

void InlineCollection::Add(InlinePtr element) { Insert(get_Count(), std::move(element)); }

void InlineCollection::Insert(std::int32_t index, InlinePtr element) {
  if (!element) throw NullArgumentFehler("element");
  // This also rejects an element already in this same list, so an inline sits in one place of one
  // block at a time.
  if (element->besitzer_) throw UngueltigeOperation("Das Element gehört schon zu einem TextBlock.");
  if (index < 0 || index > get_Count()) throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb der Liste.");
  // The checks above come before the first change, so a rejected call leaves list and element as
  // they were. An index equal to the count is accepted and appends.
  element->besitzer_ = &besitzer_;
  liste_.insert(liste_.begin() + index, std::move(element));
  besitzer_.InlinesGeaendert();
}

void InlineCollection::RemoveAt(std::int32_t index) {
  if (index < 0 || index >= get_Count()) throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb der Liste.");
  const InlinePtr weg = std::move(liste_[static_cast<std::size_t>(index)]);  // lives until the block let go
  liste_.erase(liste_.begin() + index);
  // Unlinked before the block is told, so the element can join another block from here on.
  weg->besitzer_ = nullptr;
  besitzer_.InlinesGeaendert();
}

bool InlineCollection::Remove(const Inline* element) {
  // Compares by identity, not by text; a null or foreign pointer finds nothing and gives false,
  // since Insert lets no null into the list.
  for (std::size_t i = 0; i < liste_.size(); ++i)
    if (liste_[i].get() == element) {
      RemoveAt(static_cast<std::int32_t>(i));
      return true;
    }
  return false;
}

void InlineCollection::Clear() {
  if (liste_.empty()) return;
  // The elements are moved out first, so the list is already empty when they are unlinked, and the
  // block is told once rather than once per element.
  const auto weg = std::move(liste_);
  liste_.clear();
  for (auto& e : weg) e->besitzer_ = nullptr;
  besitzer_.InlinesGeaendert();
}

// ----- TextBlock

OstrelProperty<std::u16string>* const TextBlock::TextProperty = OstrelProperty<>::Register<TextBlock, std::u16string>(
    u"Text", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string& neu) {
      auto& t = static_cast<TextBlock&>(o);
      // text_ mirrors the property for the layout code, which compares it with quelle_ to see
      // whether the kept layout still belongs to it. InhaltGeaendert comes last, when text_ and
      // the automation name already hold the new value.
      t.text_ = neu;
      AutomationDaten::Von(&t).set_Name(neu);
      t.InvalidateMeasure();
      t.InvalidateVisual();
      t.InhaltGeaendert();
    }});
// A measure is enough here: Setze compares the wrapping with the one its layout was made for and
// asks for the repaint itself when it formats. The check admits the values 0 and 1.
OstrelProperty<TextWrapping>* const TextBlock::TextWrappingProperty =
    OstrelProperty<>::Register<TextBlock, TextWrapping>(
        u"TextWrapping", {.Geaendert = [](OstrelObject& o, const TextWrapping&,
                                          const TextWrapping&) { static_cast<TextBlock&>(o).InvalidateMeasure(); },
                          .Pruefe = [](const TextWrapping& w) { return static_cast<std::uint8_t>(w) <= 1; }});
// Works like the wrapping above, with 0 to 2 admitted.
OstrelProperty<TextTrimming>* const TextBlock::TextTrimmingProperty =
    OstrelProperty<>::Register<TextBlock, TextTrimming>(
        u"TextTrimming", {.Geaendert = [](OstrelObject& o, const TextTrimming&,
                                          const TextTrimming&) { static_cast<TextBlock&>(o).InvalidateMeasure(); },
                          .Pruefe = [](const TextTrimming& t) { return static_cast<std::uint8_t>(t) <= 2; }});
// Asks just for an arrange: ArrangeOverride runs Setze, which notices the changed alignment and
// formats again. The check admits 0 to 5.
OstrelProperty<text::TextAusrichtung>* const TextBlock::TextAlignmentProperty =
    OstrelProperty<>::Register<TextBlock, text::TextAusrichtung>(
        u"TextAlignment",
        {.Standardwert = text::TextAusrichtung::Anfang,
         .Geaendert = [](OstrelObject& o, const text::TextAusrichtung&,
                         const text::TextAusrichtung&) { static_cast<TextBlock&>(o).InvalidateArrange(); },
         .Pruefe = [](const text::TextAusrichtung& a) { return static_cast<int>(a) >= 0 && static_cast<int>(a) <= 5; }});

TextBlock::TextBlock() : inlines_(*this) { AutomationDaten::Von(this).set_Rolle(AutomationRolle::Text); }

const std::vector<InlineLauf>& TextBlock::get_Laeufe() const noexcept {
  // A shared empty list serves blocks that have no inline part, so a plain text need not allocate
  // one and callers still get a valid reference.
  static const std::vector<InlineLauf> keine;
  return inlineteil_ ? inlineteil_->laeufe : keine;
}

const std::vector<std::shared_ptr<TextBlock::Verweisflaeche>>& TextBlock::get_Verweise() const noexcept {
  static const std::vector<std::shared_ptr<Verweisflaeche>> keine;
  return verweise_ ? verweise_->flaechen : keine;
}

TextBlock::~TextBlock() {
  if (!verweise_) return;
  // An area can be held elsewhere, for instance by a running handler, so it must forget the block
  // here. Its link can live on as well and would otherwise keep a hover or press that no area
  // would ever end.
  for (auto& v : verweise_->flaechen) {
    v->besitzer_ = nullptr;
    if (v->link_) {
      v->link_->set_ZeigerUeber(false);
      v->link_->set_Gedrueckt(false);
    }
  }
}

bool TextBlock::LinksBuendig(text::TextAusrichtung a) const {
  // Anfang means left unless the flow runs right to left. Callers rely on a left-aligned single
  // line lying the same at whatever width, so it can be formatted with infinite width and kept.
  return a == text::TextAusrichtung::Links ||
         (a == text::TextAusrichtung::Anfang && GetValue(FlowDirectionProperty) != FlowDirection::RightToLeft);
}

text::TextFormatierer TextBlock::Formatierer() const {
  // Made anew per call, so the font library and flow direction are those in force now.
  return text::TextFormatierer(TextElement::WirksameBibliothek(this),
                               GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft);
}

text::TextLayout TextBlock::Formatiere(std::u16string_view text, const text::SchriftPtr& schrift,
                                       text::TextAusrichtung a, double groesse, double w) {
  // Counts formatting passes. SetzeInlines calls the formatter directly and therefore raises the
  // counter itself.
  ++formatiert_;
  return Formatierer().Formatiere(text, schrift, a, groesse, w);
}

void TextBlock::BehalteLayout(text::TextLayout&& layout) {
  // Moving into the existing object keeps its address, so a pointer comparison cannot reveal a new
  // layout; layoutStand_ is raised for that purpose.
  if (layout_) *layout_ = std::move(layout);
  else layout_ = std::make_unique<text::TextLayout>(std::move(layout));
}

void TextBlock::VerwirfLayout() {
  // The recorded inputs such as quelle_ and breite_ may stay, because every comparison with them
  // first asks whether a layout exists.
  layout_.reset();
  anzeige_.clear();
  anzeigeIstText_ = false;
  ++layoutStand_;
}

void TextBlock::SchreibrichtungGeaendert() {
  InvalidateMeasure();
  InvalidateVisual();
}

void TextBlock::InlinesGeaendert() {
  // SetzeInlines and Inhalt compare this counter with layoutVersion_; without raising it the old
  // layout would pass as current.
  ++inlineVersion_;
  InvalidateMeasure();
  InvalidateVisual();
}

std::u16string TextBlock::Inhalt() const {
  if (!inlines_.empty()) {
    // While the layout matches the inlines, the text it was made from is returned; otherwise the
    // text is collected again, without formatting.
    if (layout_ && layoutVersion_ == static_cast<std::int64_t>(inlineVersion_)) return anzeige_;
    std::u16string text;
    std::vector<InlineLauf> laeufe;
    std::int32_t zaehler = 0;
    for (const auto& e : inlines_) {
      if (zaehler >= HoechsteBeitraege) break;
      e->SammleText(text, laeufe, zaehler);
    }
    return text;
  }
  // A current plain layout answers with what it shows, so a trimmed text comes back with its
  // ellipsis. Between a text change and the next pass quelle_ differs from text_, and the full new
  // text is returned.
  if (layout_ && get_Laeufe().empty() && quelle_ && *quelle_ == text_) return anzeige_;
  return text_;
}

namespace {
// Whether a layout is one left-to-right line of the whole text, so that its carets
// give the widths of the text's pieces.
bool EineZeileLinks(const text::TextLayout* l, std::size_t laenge) {
  // One line alone is not enough: a right-to-left part inside it would make caret positions run
  // backwards, and differences between them would no longer be widths.
  return l && l->Zeilen.size() == 1 && !l->Zeilen[0].RechtsNachLinks && l->Textlaenge() == static_cast<int>(laenge) &&
         std::none_of(l->RechtsNachLinksFlags.begin(), l->RechtsNachLinksFlags.end(), [](std::uint8_t f) { return f != 0; });
}
// Room for shaping at a cut: a piece's width from the carets is trusted to this much.
constexpr double Spiel = 1;
}  // namespace

std::u16string TextBlock::Kuerze(std::u16string_view text, const text::SchriftPtr& schrift, double groesse, double w,
                                 std::optional<text::TextLayout>* layout, const text::TextLayout* ganz) {
  // Starts as the ellipsis alone, the answer when no candidate fits, even if the ellipsis itself
  // is wider than w.
  std::u16string ergebnis(1, Auslassung);
  std::optional<text::TextLayout> bestes;  // "…" alone is formatted only when nothing longer fits
  std::u16string kandidat;
  auto passt = [&](int n) {
    // White space before the cut is dropped: cutting "ab cd" after 3 units gives "ab…", not "ab
    // …".
    kandidat.assign(text.substr(0, OhneLeerraumAmEnde(text, static_cast<std::size_t>(n))));
    kandidat += Auslassung;
    auto l = Formatiere(kandidat, schrift, text::TextAusrichtung::Anfang, groesse, Unendlich);
    // Written as a negation so that a NaN width counts as not fitting.
    if (!(w >= l.Breite)) return false;
    // Each accepted candidate replaces the one before, with its layout, so the winner need not be
    // formatted again.
    ergebnis = kandidat;
    bestes = std::move(l);
    return true;
  };
  std::u16string_view bereich = text;
  int unten = 0;
  if (EineZeileLinks(ganz, text.size())) {
    // A candidate is at least as wide as its prefix; with a unit of room for shaping at
    // the cut, no prefix wider than w + 1 can fit, and one that leaves room for the
    // ellipsis and that unit probably does (it is checked before it counts).
    const double x0 = ganz->Zeilen[0].X;
    // Caret positions are in layout coordinates; subtracting the line's start x0 turns them into
    // widths.
    const auto breite = [&](int n) {
      return ganz->Caret(static_cast<int>(OhneLeerraumAmEnde(text, static_cast<std::size_t>(n)))).X - x0;
    };
    const double e = Auslassungsbreite(schrift, groesse);
    // oben is the longest prefix that could still fit, sicher the longest that probably fits with
    // the ellipsis. With w = 100 and an ellipsis of 10, oben admits prefixes up to 101 wide and
    // sicher those up to 89.
    int oben = 0, sicher = 0;
    for (int n = 1; n <= static_cast<int>(text.size()); ++n) {
      // A cut before a low surrogate would split a pair and leave half a character at the end, so
      // that length is skipped.
      if (n < static_cast<int>(text.size()) && text[static_cast<std::size_t>(n)] >= 0xDC00 &&
          text[static_cast<std::size_t>(n)] <= 0xDFFF)
        continue;
      const double b = breite(n);
      if (b > w + Spiel) break;
      oben = n;
      if (b + e + Spiel <= w) sicher = n;
    }
    // A prefix of the text, so lengths found in it are also valid for passt, which cuts from text
    // itself.
    bereich = text.substr(0, static_cast<std::size_t>(oben));
    // The estimate becomes the lower bound only after a real layout has confirmed it; if it fails,
    // the search starts from 0.
    if (sicher > 0 && passt(sicher)) unten = sicher;
  }
  Pfadkuerzung::LaengsterSchnitt(bereich, passt, HoechsteKuerzungsrunden, unten);
  // bestes is empty when no candidate fitted; the lone ellipsis is then formatted here, and only
  // if the caller wants a layout.
  if (layout) *layout = bestes ? std::move(bestes) : Formatiere(ergebnis, schrift, text::TextAusrichtung::Anfang, groesse, Unendlich);
  return ergebnis;
}

double TextBlock::Auslassungsbreite(const text::SchriftPtr& schrift, double groesse) {
  // One measurement is kept together with its font and size. Resizing a trimmed text asks for this
  // width again and again, and this way it is formatted once until either changes.
  if (!auslassung_ || auslassung_->schrift != schrift || auslassung_->groesse != groesse) {
    const double breite =
        Formatiere(std::u16string_view(&Auslassung, 1), schrift, text::TextAusrichtung::Anfang, groesse, Unendlich).Breite;
    if (!auslassung_) auslassung_ = std::make_unique<Auslassungsmass>();
    *auslassung_ = {breite, schrift, groesse};
  }
  return auslassung_->breite;
}

std::u16string TextBlock::KuerzePfad(std::u16string_view text, const text::SchriftPtr& schrift, double groesse,
                                     double w, std::optional<text::TextLayout>* layout, const text::TextLayout* ganz) {
  // Layouts by candidate text: a candidate asked for twice is formatted once, and the winner's
  // layout is taken from here at the end.
  std::unordered_map<std::u16string, text::TextLayout> gemessen;
  // Without a single left-to-right line the carets give no piece widths; the ellipsis is then not
  // measured and each new candidate is formatted.
  const bool schaetzbar = EineZeileLinks(ganz, text.size());
  const double e = schaetzbar ? Auslassungsbreite(schrift, groesse) : 0;
  const auto wurzel = static_cast<std::size_t>(Pfadkuerzung::WurzelLaenge(text, Pfadkuerzung::Trenner(text)));
  auto stueck = [&](std::size_t a, std::size_t b) {
    // The distance between two carets of the full layout, the width of the text from a to b.
    return ganz->Caret(static_cast<int>(b)).X - ganz->Caret(static_cast<int>(a)).X;
  };
  auto breiteVon = [&](const std::u16string& s) {
    if (ganz && s == text) return ganz->Breite;
    // A candidate "root … separator tail" whose tail ends the text: when even its
    // pieces' widths exceed the room, it is not formatted.
    if (schaetzbar && s.size() > wurzel + 2 && s.compare(0, wurzel, text.substr(0, wurzel)) == 0 &&
        s[wurzel] == Auslassung) {
      const std::u16string_view rest(s.data() + wurzel + 1, s.size() - wurzel - 1);
      if (rest.size() <= text.size() && text.substr(text.size() - rest.size()) == rest) {
        // Trailing white space has no width in a layout.
        const auto ende = std::max(OhneLeerraumAmEnde(text, text.size()), text.size() - rest.size());
        const double schaetzung = stueck(0, wurzel) + e + stueck(text.size() - rest.size(), ende);
        // Only a clear miss is answered by estimate. With w = 100, root 20, ellipsis 10 and tail
        // 75 the sum 105 exceeds 101 and is returned; with a tail of 68 the sum 98 might fit, so
        // the candidate is measured properly below.
        if (schaetzung > w + Spiel) return schaetzung;
      }
    }
    auto it = gemessen.find(s);
    if (it == gemessen.end())
      it = gemessen.emplace(s, Formatiere(s, schrift, text::TextAusrichtung::Anfang, groesse, Unendlich)).first;
    return it->second.Breite;
  };
  auto ergebnis = Pfadkuerzung::Kuerze(text, breiteVon, w);
  if (layout) {
    auto it = gemessen.find(ergebnis);
    // Moving out of the map is fine at this point, since nothing reads it afterwards.
    if (it != gemessen.end()) *layout = std::move(it->second);
    else *layout = Formatiere(ergebnis, schrift, text::TextAusrichtung::Anfang, groesse, Unendlich);
  }
  return ergebnis;
}

const text::TextLayout* TextBlock::Setze(double w) {
  if (!inlines_.empty()) return SetzeInlines(w);
  // The block had inlines before and now shows its plain text; the old runs would send OnRender
  // down the inline path with a layout that no longer matches them.
  if (inlineteil_ && !inlineteil_->laeufe.empty()) {
    inlineteil_->laeufe.clear();
    VerwirfLayout();
  }
  const text::SchriftPtr schrift = Schrift();
  // Without a font there is no layout: MeasureOverride reports an empty size and OnRender draws
  // nothing.
  if (!schrift) {
    if (layout_) VerwirfLayout();
    return nullptr;
  }
  const double groesse = TextElement::WirksameGroesse(this);
  const auto a = GetValue(TextAlignmentProperty);
  const auto umbruch = GetValue(TextWrappingProperty);
  const auto kuerzung = GetValue(TextTrimmingProperty);
  // SetzeInlines clears quelle_, so a layout made from inlines cannot match here even if the text
  // is the same.
  const bool gleicheQuelle = layout_ && quelle_ && *quelle_ == text_ && schrift == schrift_ && groesse == groesse_;
  if (gleicheQuelle && a == ausrichtung_ && umbruch == umbruch_ && kuerzung == kuerzung_ && GleichNaN(w, breite_))
    return &*layout_;
  if (gleicheQuelle && umbruch == TextWrapping::NoWrap && LinksBuendig(a) && anzeigeIstText_ && a == ausrichtung_ &&
      umbruch_ == TextWrapping::NoWrap && kuerzung == kuerzung_ && (!std::isfinite(w) || w >= layout_->Breite)) {
    breite_ = w;
    return &*layout_;
  }
  // Without wrapping the text is first formatted with infinite width, since its natural width
  // decides whether it must be trimmed.
  auto layout = Formatiere(text_, schrift, a, groesse, umbruch == TextWrapping::Wrap ? w : Unendlich);
  bool gekuerzt = false;
  std::u16string kurz;
  if (umbruch == TextWrapping::NoWrap) {
    // A text exactly as wide as the room fits, and an infinite or NaN width never counts as too
    // narrow.
    const bool ueber = std::isfinite(w) && w < layout.Breite;
    if (ueber && kuerzung != TextTrimming::None) {
      std::optional<text::TextLayout> kl;
      kurz = kuerzung == TextTrimming::PathEllipsis ? KuerzePfad(text_, schrift, groesse, w, &kl, &layout)
                                                    : Kuerze(text_, schrift, groesse, w, &kl, &layout);
      // A trimmed left-aligned line can be used as it was measured. Other alignments need the real
      // width, or the line would have no room to be placed in.
      layout = LinksBuendig(a) ? std::move(*kl) : Formatiere(kurz, schrift, a, groesse, w);
      gekuerzt = true;
    } else if (!ueber && !LinksBuendig(a) && std::isfinite(w)) {
      // The text fits, but centring or right alignment needs the room's width, which the first
      // pass did not have. A text that is too wide and not trimmed keeps its layout of infinite
      // width.
      layout = Formatiere(text_, schrift, a, groesse, w);
    }
  }
  BehalteLayout(std::move(layout));
  ++layoutStand_;
  if (gekuerzt) anzeige_ = std::move(kurz);
  else anzeige_ = text_;
  // Allows the shortcut for wider rooms above. A trimmed layout must not use it, since a wider
  // room may show more of the text.
  anzeigeIstText_ = !gekuerzt;
  // From here on the inputs of this layout are recorded; a new input that affects the layout must
  // be recorded here and compared above.
  quelle_ = text_;
  schrift_ = schrift;
  groesse_ = groesse;
  breite_ = w;
  ausrichtung_ = a;
  umbruch_ = umbruch;
  kuerzung_ = kuerzung;
  InvalidateVisual();
  return &*layout_;
}

text::SchriftPtr TextBlock::Schrift() const {
  // The resolved font is kept because this runs on each layout pass. It is resolved again when the
  // font library or the theme's font family differs, or while gueltig is unset.
  auto& w = schriftwahl_;
  auto bibliothek = TextElement::WirksameBibliothek(this);
  RessourcenWert<const std::u16string> thema;
  if (TryFindResource(Theme::Schriftfamilie(), thema) && !thema) thema = nullptr;
  if (w.gueltig && w.bibliothek == bibliothek && w.thema == thema) return w.schrift;
  w.schrift = TextElement::LoeseSchrift(this);
  w.bibliothek = std::move(bibliothek);
  w.thema = std::move(thema);
  w.gueltig = true;
  return w.schrift;
}

bool TextBlock::FormatGleich() const {
  // Without sections there is nothing to compare, so the layout counts as outdated.
  if (!inlineteil_ || bibliothek_ != TextElement::WirksameBibliothek(this) || inlineteil_->abschnitte.empty())
    return false;
  const auto schrift = Schrift();
  const double groesse = TextElement::WirksameGroesse(this);
  // Every run takes the block's font and size, so one comparison answers for all.
  const auto& erster = inlineteil_->abschnitte.front();
  return erster.Schrift == schrift && erster.Groesse == groesse;
}

const text::TextLayout* TextBlock::SetzeInlines(double w) {
  const auto a = GetValue(TextAlignmentProperty);
  const auto umbruch = GetValue(TextWrappingProperty);
  // The plain text's font and size fields are not used for inlines; FormatGleich reads them from
  // the sections instead. Trimming is not compared because inlines are not trimmed here.
  if (layout_ && layoutVersion_ == static_cast<std::int64_t>(inlineVersion_) && GleichNaN(w, breite_) &&
      a == ausrichtung_ && umbruch == umbruch_ && FormatGleich())
    return &*layout_;
  if (!inlineteil_) inlineteil_ = std::make_unique<Inlineteil>();
  auto& laeufe = inlineteil_->laeufe;
  auto& abschnitte = inlineteil_->abschnitte;
  laeufe.clear();
  std::u16string text;
  std::int32_t zaehler = 0;
  for (const auto& e : inlines_) {
    // The limit is checked before each inline, so whatever one inline adds is taken whole.
    if (zaehler >= HoechsteBeitraege) break;
    e->SammleText(text, laeufe, zaehler);
  }
  const auto schrift = Schrift();
  const double groesse = TextElement::WirksameGroesse(this);
  if (!schrift) {
    if (layout_) VerwirfLayout();
    // -1 matches no inline version, so Inhalt and the next pass collect the text again.
    layoutVersion_ = -1;
    return nullptr;
  }
  abschnitte.clear();
  for (std::size_t i = 0; i < laeufe.size(); ++i) {
    text::TextAbschnitt s;
    s.Laenge = laeufe[i].Laenge;
    s.Schrift = schrift;
    s.Groesse = groesse;
    // The section carries the run's index, the same index under which OnRender stores that run's
    // brush.
    s.Kennung = static_cast<int>(i);
    abschnitte.push_back(std::move(s));
  }
  // No inline contributed a run; one empty section still gives the formatter a font and size to
  // work with.
  if (abschnitte.empty()) {
    text::TextAbschnitt s;
    s.Schrift = schrift;
    s.Groesse = groesse;
    abschnitte.push_back(std::move(s));
  }
  const auto formatierer = Formatierer();
  const text::AbsatzForm form;
  ++formatiert_;
  auto layout = formatierer.Formatiere(text, abschnitte, a, form, umbruch == TextWrapping::Wrap ? w : Unendlich);
  // As for plain text, an alignment other than left needs a second pass with the real width, and
  // only when the line fits into it.
  if (umbruch == TextWrapping::NoWrap && !LinksBuendig(a) && std::isfinite(w) && layout.Breite <= w) {
    ++formatiert_;
    layout = formatierer.Formatiere(text, abschnitte, a, form, w);
  }
  BehalteLayout(std::move(layout));
  ++layoutStand_;
  anzeige_ = text;
  // Together with the cleared quelle_ and schrift_ this keeps the plain path from taking this
  // layout for its own.
  anzeigeIstText_ = false;
  quelle_.reset();
  schrift_.reset();
  breite_ = w;
  layoutVersion_ = static_cast<std::int64_t>(inlineVersion_);
  ausrichtung_ = a;
  umbruch_ = umbruch;
  bibliothek_ = formatierer.get_Bibliothek();
  // The text is moved away here, so anzeige_ must have taken its copy before.
  AutomationDaten::Von(this).set_Name(std::move(text));
  InvalidateVisual();
  return &*layout_;
}

graphics::Size TextBlock::MeasureOverride(double width, double) {
  // Without wrapping or trimming the offered width has no effect on the lines, so infinite width
  // is used and a parent that resizes costs no formatting.
  const bool breit = GetValue(TextWrappingProperty) == TextWrapping::Wrap ||
                     GetValue(TextTrimmingProperty) != TextTrimming::None;
  const auto* layout = Setze(breit ? width : Unendlich);
  if (!layout) return {0, 0};
  return {std::min(layout->Breite, width), layout->Hoehe};
}

graphics::Size TextBlock::ArrangeOverride(double width, double height) {
  // Alignment matters here though not while measuring, because only now is the final width known
  // in which a line can be centred or set to the right.
  const bool breit = GetValue(TextWrappingProperty) == TextWrapping::Wrap ||
                     GetValue(TextTrimmingProperty) != TextTrimming::None ||
                     !LinksBuendig(GetValue(TextAlignmentProperty));
  Setze(breit ? width : Unendlich);
  // Must follow Setze: the link areas take their rectangles from the layout and are cut to the
  // arranged size.
  AktualisiereVerweise(width, height);
  return {width, height};
}

void TextBlock::OnRender(DrawingContext& kontext) {
  if (!layout_) return;
  const auto& laeufe = get_Laeufe();
  if (laeufe.empty()) {
    text::TextZeichner::DrawTextLayout(&kontext, TextElement::WirksamerVordergrund(this), &*layout_, 0, 0);
  } else {
    auto& pinsel = inlineteil_->pinsel;
    // The buffer only grows and is reused between frames, so it may hold old brushes behind the
    // current runs; the span passed below ends at the run count.
    if (pinsel.size() < laeufe.size()) pinsel.resize(laeufe.size());
    graphics::BrushPtr eigener = GetValue(ForegroundProperty);
    if (!eigener) eigener = TextElement::WirksamerVordergrund(this);
    for (std::size_t i = 0; i < laeufe.size(); ++i) {
      const Inline* e = laeufe[i].Element;
      // Links take their colour from their state; other inlines use their own foreground and
      // otherwise the block's.
      if (const auto* link = dynamic_cast<const Hyperlink*>(e)) {
        pinsel[i] = VerweisFarbe(*link);
      } else if (e) {
        const auto& lokal = e->GetValue(TextElement::ForegroundProperty);
        pinsel[i] = lokal ? lokal : eigener;
      } else {
        pinsel[i] = eigener;
      }
    }
    text::TextZeichner::DrawTextLayout(&kontext, std::span<const graphics::BrushPtr>(pinsel.data(), laeufe.size()),
                                       &*layout_, 0, 0);
  }
  // Drawn after the text, so an underline lies over descenders that cross it.
  ZeichneUnterstreichungen(kontext);
}

// ----- link areas

void TextBlock::AktualisiereVerweise(double breite, double hoehe) {
  if (!inlines_.empty() && layout_) {
    if (!verweise_) verweise_ = std::make_unique<Verweise>();
    Verweise& v = *verweise_;
    // Layout and size are unchanged, so the areas still fit. The layout is compared by its
    // counter, as its address stays the same when it is replaced.
    if (v.layout && v.stand == layoutStand_ && GleichNaN(breite, v.breite) && GleichNaN(hoehe, v.hoehe)) return;
    v.layout = &*layout_;
    v.stand = layoutStand_;
    v.breite = breite;
    v.hoehe = hoehe;
    BaueVerweise(breite, hoehe);
    return;
  }
  if (!verweise_) return;
  // The block no longer has inlines or a layout, so its areas go, the last one first. Focus is
  // moved on before each removal; with -1 no generation is treated as current.
  while (!verweise_->flaechen.empty()) {
    FokusWeiter(-1);
    // Moving the focus runs handlers that may have emptied the list meanwhile.
    if (verweise_->flaechen.empty()) break;
    EntferneVerweis(verweise_->flaechen.size() - 1);
  }
  verweise_->layout = nullptr;
}

void TextBlock::BaueVerweise(double breite, double hoehe) {
  if (!layout_ || !verweise_) return;
  auto& verweise = verweise_->flaechen;
  auto& neueVerweise = verweise_->neue;
  // Areas that this pass claims get the new number; those still carrying an older one afterwards
  // belong to links that are gone and are removed.
  const std::int64_t generation = ++verweise_->generation;
  neueVerweise.clear();
  for (const auto& lauf : get_Laeufe()) {
    auto* link = const_cast<Hyperlink*>(dynamic_cast<const Hyperlink*>(lauf.Element));
    if (!link) continue;
    neueVerweise.push_back(Verweisflaeche::Bereit(*this, *link, lauf.Start, lauf.Start + lauf.Laenge, *layout_,
                                                   generation, breite, hoehe));
  }
  // Runs backwards so that removing an entry does not shift those still to be looked at. The index
  // is checked again because handlers called by a focus move can shorten the list.
  for (std::size_t k = verweise.size(); k-- > 0;) {
    if (k >= verweise.size() || verweise[k]->generation_ == generation) continue;
    FokusWeiter(generation);
    if (k < verweise.size() && verweise[k]->generation_ != generation) EntferneVerweis(k);
  }
  // The loop works on its own list, so it holds its own references to the areas while children are
  // removed and inserted.
  const auto neu = std::move(neueVerweise);
  neueVerweise.clear();
  for (std::size_t i = 0; i < neu.size(); ++i) {
    // From [A, B] to [B, A]: B is found at 1, taken out and inserted at 0, and A then already
    // stands in its place. Areas that did not move stay in the tree untouched.
    if (i < verweise.size() && verweise[i] == neu[i]) continue;
    auto alt = std::find(verweise.begin(), verweise.end(), neu[i]);
    if (alt != verweise.end()) {
      verweise.erase(alt);
      RemoveVisualChild(neu[i].get());
    }
    const auto stelle = std::min(i, verweise.size());
    verweise.insert(verweise.begin() + static_cast<std::ptrdiff_t>(stelle), neu[i]);
    // The same index serves the list and the children, so both keep the order of the links in the
    // text.
    InsertVisualChild(static_cast<std::int32_t>(stelle), neu[i].get());
  }
  for (const auto& v : verweise) v->Ordne();
}

void TextBlock::EntferneVerweis(std::size_t index) {
  if (!verweise_ || index >= verweise_->flaechen.size()) return;
  auto& verweise = verweise_->flaechen;
  // A copy of the pointer keeps the area alive after it leaves the list. It leaves the list before
  // Aufraeumen, so code that runs during the clean-up no longer finds it there.
  const auto v = verweise[index];
  verweise.erase(verweise.begin() + static_cast<std::ptrdiff_t>(index));
  v->Aufraeumen();
}

void TextBlock::FokusWeiter(std::int64_t generation) {
  EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
  if (!v) return;
  // Moving on may land on another outdated area of this block, so it repeats until the focus is
  // elsewhere, on a current area, or cannot move. The number of areas bounds the rounds.
  for (std::size_t runde = 0; runde <= get_Verweise().size(); ++runde) {
    auto* f = dynamic_cast<Verweisflaeche*>(v->get_Fokus());
    if (!f || f->besitzer_ != this || f->generation_ == generation) return;
    if (!v->BewegeFokus(false, true)) return;
  }
}

graphics::BrushPtr TextBlock::VerweisFarbe(const Hyperlink& link) const {
  if (auto eigener = link.get_EigenerVordergrund()) return eigener;
  graphics::BrushPtr p;
  // Link and block must both be enabled. Pressed wins over visited and visited over hover, so a
  // visited link keeps its colour under the pointer.
  if (link.get_IsEnabled() && GetValue(IsEnabledProperty)) {
    if (link.get_Gedrueckt()) {
      p = link.get_GedruecktPinsel();
      // A pressed link without its own pressed brush uses its normal one before the theme's; a
      // visited link goes straight to the theme.
      if (!p) p = link.get_Pinsel();
      if (!p) p = ThemaPinsel(*this, VerweisGedruecktKey());
    } else if (link.get_IsVisited()) {
      p = link.get_BesuchtPinsel();
      if (!p) p = ThemaPinsel(*this, VerweisBesuchtKey());
    } else if (link.get_ZeigerUeber()) {
      p = link.get_Pinsel();
      if (!p) p = ThemaPinsel(*this, VerweisUeberKey());
    } else {
      p = link.get_Pinsel();
      if (!p) p = ThemaPinsel(*this, VerweisKey());
    }
  } else {
    p = link.get_AusPinsel();
    if (!p) p = ThemaPinsel(*this, TextAusKey());
  }
  return p ? p : TextElement::WirksamerVordergrund(this);
}

void TextBlock::ZeichneUnterstreichungen(DrawingContext& kontext) {
  for (const auto& v : get_Verweise()) {
    if (v->linien_.empty() || !v->link_) continue;
    const auto& u = v->link_->get_Unterstreichung();
    // An unset value equals neither case and therefore draws the underline permanently.
    if (u == Hyperlink::Unterstreichung::Nie) continue;
    if (u == Hyperlink::Unterstreichung::BeiZeiger && !v->link_->get_ZeigerUeber()) continue;
    const auto farbe = VerweisFarbe(*v->link_);
    for (const auto& r : v->linien_) kontext.DrawRectangle(farbe, nullptr, r);
  }
}

TextBlock::Verweisflaeche::Verweisflaeche() {
  // Handlers belong to the class, not to one area; the static runs this block once, or each new
  // link would register them again.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent,
        [](UIElement& e, PointerEventArgs& a) { Gedrueckt(static_cast<Verweisflaeche&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent,
        [](UIElement& e, PointerEventArgs& a) { Bewegt(static_cast<Verweisflaeche&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerReleasedEvent,
        [](UIElement& e, PointerEventArgs& a) { Losgelassen(static_cast<Verweisflaeche&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerCaptureLostEvent, [](UIElement& e, PointerEventArgs& a) {
          auto& v = static_cast<Verweisflaeche&>(e);
          // Only the pointer that pressed the area may end the press. The link is not activated:
          // losing the capture cancels the click.
          if (v.gedrueckt_ && a.ZeigerId == v.zeiger_) {
            v.gedrueckt_ = false;
            v.zeiger_ = 0;
            v.SetzeGedrueckt(false);
          }
        });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerEnteredEvent,
        [](UIElement& e, PointerEventArgs&) {
          auto& v = static_cast<Verweisflaeche&>(e);
          // Hover is kept on the link, where VerweisFarbe reads it, but the block draws the text,
          // so the block is what must be repainted.
          if (v.link_) v.link_->set_ZeigerUeber(true);
          if (v.besitzer_) v.besitzer_->InvalidateVisual();
        },
        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerExitedEvent,
        [](UIElement& e, PointerEventArgs&) {
          auto& v = static_cast<Verweisflaeche&>(e);
          if (v.link_) v.link_->set_ZeigerUeber(false);
          if (v.besitzer_) v.besitzer_->InvalidateVisual();
        },
        true);
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { Taste(static_cast<Verweisflaeche&>(e), a); });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs& a) { Fokus(static_cast<Verweisflaeche&>(e), a); },
        true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::LostFocusEvent,
        [](UIElement& e, RoutedEventArgs& a) { Fokus(static_cast<Verweisflaeche&>(e), a); }, true);
    return true;
  }();
  (void)einmal;
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(AutomationRolle::Verweis);
  d.set_Aktionen(AutomationAktionen::Ausloesen);
  // A reader's "press" activates the link as a click does; the data belongs to this
  // area, so the callback never outlives it.
  d.set_Aktion([this](AutomationAktionen aktion) {
    if (aktion == AutomationAktionen::Ausloesen) Ausloesen();
  });
}

std::shared_ptr<TextBlock::Verweisflaeche> TextBlock::Verweisflaeche::Bereit(TextBlock& block, Hyperlink& link,
                                                                            std::int32_t anfang, std::int32_t ende,
                                                                            const text::TextLayout& layout,
                                                                            std::int64_t generation, double breite,
                                                                            double hoehe) {
  std::shared_ptr<Verweisflaeche> v;
  const auto& verweise = block.verweise_->flaechen;
  // The number of areas made so far in this pass is the place of the next one, so with unchanged
  // links the first look already finds the right area.
  const auto n = block.verweise_->neue.size();
  if (n < verweise.size() && verweise[n]->generation_ != generation && verweise[n]->link_.get() == &link) {
    v = verweise[n];
  } else {
    // The link moved within the text. Areas already claimed in this pass are passed over, so one
    // area is not handed out twice.
    for (const auto& kandidat : verweise)
      if (kandidat->generation_ != generation && kandidat->link_.get() == &link) {
        v = kandidat;
        break;
      }
  }
  if (!v) v = std::make_shared<Verweisflaeche>();
  v->generation_ = generation;
  v->besitzer_ = &block;
  v->link_ = std::static_pointer_cast<Hyperlink>(link.shared_from_this());
  v->anfang_ = anfang;
  v->ende_ = ende;
  // Berechne reads the owner and the range set above, so it must come after them.
  v->Berechne(layout, breite, hoehe);
  v->Aktualisiere();
  return v;
}

graphics::Rect TextBlock::Verweisflaeche::Schneide(const graphics::Rect& r, const graphics::Rect& clip) {
  const double x0 = std::max(r.X, clip.X), y0 = std::max(r.Y, clip.Y);
  const double x1 = std::min(r.X + r.Width, clip.X + clip.Width), y1 = std::min(r.Y + r.Height, clip.Y + clip.Height);
  // Rectangles that merely touch have no common area and give an empty one. {90, 0, 30, 20} cut to
  // {0, 0, 100, 50} gives {90, 0, 10, 20}.
  if (!(x1 > x0) || !(y1 > y0)) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void TextBlock::Verweisflaeche::Berechne(const text::TextLayout& layout, double breite, double hoehe) {
  treffer_.clear();
  linien_.clear();
  // One buffer shared by the block's areas, so it must be emptied before use and is not valid
  // beyond this call.
  auto& auswahl = besitzer_->verweise_->auswahlPuffer;
  auswahl.clear();
  layout.Auswahl(anfang_, ende_, &auswahl);
  const double s = TextElement::WirksameGroesse(besitzer_);
  const graphics::Rect clip{0, 0, breite, hoehe};
  std::size_t zeile = 0;
  for (const auto& r : auswahl) {
    // Finds the line a rectangle lies in, for its baseline. The line index only moves forward,
    // which relies on rectangles coming from top to bottom; the small tolerance absorbs rounding
    // where one line ends and the next begins.
    while (zeile + 1 < layout.Zeilen.size() && r.Y + 1e-6 >= layout.Zeilen[zeile].Y + layout.Zeilen[zeile].Hoehe)
      ++zeile;
    const auto t = Schneide(r, clip);
    if (t.Width > 0 && t.Height > 0) treffer_.push_back(t);
    const double grundlinie = layout.Zeilen.empty() ? r.Y + r.Height : layout.Zeilen[zeile].Grundlinie;
    // Underline position and thickness follow the font size: at size 28 it lies 2.8 below the
    // baseline and is 2 thick, at size 14 it lies 1.4 below and is held at the minimum of 1.
    const auto u = Schneide({r.X, grundlinie + s / 10, r.Width, std::max(s / 14, 1.0)}, clip);
    if (u.Width > 0 && u.Height > 0) linien_.push_back(u);
  }
  if (treffer_.empty()) {
    grenzen_ = {};
    return;
  }
  // The bounds enclose the visible rectangles. Those stay in block coordinates while the area is
  // placed at the bounds' corner, which is why other methods add or subtract grenzen_.
  double x0 = treffer_[0].X, y0 = treffer_[0].Y, x1 = x0 + treffer_[0].Width, y1 = y0 + treffer_[0].Height;
  for (const auto& r : treffer_) {
    x0 = std::min(x0, r.X);
    y0 = std::min(y0, r.Y);
    x1 = std::max(x1, r.X + r.Width);
    y1 = std::max(y1, r.Y + r.Height);
  }
  grenzen_ = {x0, y0, x1 - x0, y1 - y0};
}

void TextBlock::Verweisflaeche::Aktualisiere() {
  if (!besitzer_) return;
  const std::u16string& text = besitzer_->anzeige_.empty() ? besitzer_->text_ : besitzer_->anzeige_;
  const auto n = static_cast<std::int32_t>(text.size());
  // The range is cut to the text: 5 to 9 in a text of 7 units gives 5 to 7, and a start behind the
  // end gives an empty name.
  const auto a = std::clamp(anfang_, 0, n);
  const auto e = std::clamp(ende_, a, n);
  auto& d = AutomationDaten::Von(this);
  const std::u16string_view name(text.data() + a, static_cast<std::size_t>(e - a));
  // Compared first, so a layout pass that changes nothing does not copy the name or set it again.
  if (d.get_Name() != name) d.set_Name(std::u16string(name));
  // IsEnabled is coerced by the link's own flag: an area made before it knew its link,
  // or handed another link, would otherwise stay enabled and take clicks, Enter and a
  // reader's press.
  AktualisiereIsEnabled();
  // The shown target is parsed only when it changed: a layout pass must not pay for it.
  if (link_ && hilfeFuer_ != link_->get_NavigateUri()) {
    hilfeFuer_ = link_->get_NavigateUri();
    d.set_Hilfetext(Hyperlink::Zieladresse(*hilfeFuer_));
  }
}

void TextBlock::Verweisflaeche::Ordne() {
  // A link cut off entirely is not arranged again; Trifft has no rectangles then, so the area
  // takes no pointer.
  if (treffer_.empty()) return;
  Measure(grenzen_.Width, grenzen_.Height);
  Arrange(grenzen_.X, grenzen_.Y, grenzen_.Width, grenzen_.Height);
}

graphics::Size TextBlock::Verweisflaeche::MeasureOverride(double, double) { return {grenzen_.Width, grenzen_.Height}; }

void TextBlock::Verweisflaeche::Aufraeumen() {
  bool neuZeichnen = false;
  if (link_) {
    // Read before the flags are cleared, since the link was drawn in another colour only if one of
    // them was set.
    neuZeichnen = link_->get_ZeigerUeber() || link_->get_Gedrueckt();
    link_->set_ZeigerUeber(false);
    link_->set_Gedrueckt(false);
  }
  if (gedrueckt_) {
    // Cleared before the capture is released, so that a capture-lost event finds no press left to
    // end.
    gedrueckt_ = false;
    if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this)) v->GibFrei(this, std::exchange(zeiger_, 0));
  }
  if (besitzer_) {
    if (neuZeichnen) besitzer_->InvalidateVisual();
    // An area that was never inserted, or already taken out, has another parent or none and must
    // not be removed again.
    if (get_VisualParent() == besitzer_) besitzer_->RemoveVisualChild(this);
  }
}

std::pair<bool, std::int32_t> TextBlock::Verweisflaeche::Trifft(graphics::Point p) const {
  for (std::size_t i = 0; i < treffer_.size(); ++i) {
    const auto& r = treffer_[i];
    // Left and top edges belong to a rectangle, right and bottom do not: with X = 10 and width 20,
    // 10 hits and 30 does not, so adjoining rectangles cannot both claim a point.
    if (p.X >= r.X && p.Y >= r.Y && p.X < r.X + r.Width && p.Y < r.Y + r.Height)
      return {true, static_cast<std::int32_t>(i)};
  }
  return {false, -1};
}

bool TextBlock::Verweisflaeche::Enthaelt(const PointerEventArgs& e) const {
  const auto p = e.PositionIn(this);
  // The pointer position is relative to the area, the rectangles to the block, so the area's
  // corner is added.
  return Trifft({p.X + grenzen_.X, p.Y + grenzen_.Y}).first;
}

// Tests the link's rectangles rather than the bounds: for a link wrapped over two lines the bounds
// also cover neighbouring text, which must not act as the link.
bool TextBlock::Verweisflaeche::HitTestCore(double x, double y) { return Trifft({x + grenzen_.X, y + grenzen_.Y}).first; }

bool TextBlock::Verweisflaeche::get_IsEnabledCore() const { return link_ ? link_->get_IsEnabled() : true; }

bool TextBlock::Verweisflaeche::get_Lebt() const { return link_ && link_->get_Lebt(); }

void TextBlock::Verweisflaeche::Ausloesen() {
  if (!get_Lebt()) return;
  const auto link = link_;  // the handler may remove this area, the block or both
  link->Ausloesen();
}

void TextBlock::Verweisflaeche::SetzeGedrueckt(bool wert) {
  // Called for every move during a press, so it repaints only when the state really changes.
  if (!link_ || link_->get_Gedrueckt() == wert) return;
  link_->set_Gedrueckt(wert);
  if (besitzer_) besitzer_->InvalidateVisual();
}

void TextBlock::Verweisflaeche::Gedrueckt(Verweisflaeche& v, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || v.gedrueckt_) return;
  // Set before the capture is tried, so the press counts as used even when the capture fails and
  // no click can follow.
  e.set_Handled(true);
  EingabeVerwaltung* m = EingabeVerwaltung::Von(&v);
  if (!m || !m->Fange(&v, e.ZeigerId)) return;
  v.gedrueckt_ = true;
  v.zeiger_ = e.ZeigerId;
  // The focus frame is meant for keyboard use, so a press with the pointer takes it away.
  if (v.fokusrahmen_) {
    v.fokusrahmen_ = false;
    v.InvalidateVisual();
  }
  v.SetzeGedrueckt(true);
}

void TextBlock::Verweisflaeche::Bewegt(Verweisflaeche& v, PointerEventArgs& e) {
  if (e.get_Handled() || !v.gedrueckt_ || e.ZeigerId != v.zeiger_) return;
  // While captured, the link looks pressed only with the pointer over it, so a user can drag off
  // it to give up the click and come back to resume it.
  v.SetzeGedrueckt(v.Enthaelt(e));
  e.set_Handled(true);
}

void TextBlock::Verweisflaeche::Losgelassen(Verweisflaeche& v, PointerEventArgs& e) {
  if (e.get_Handled() || !v.gedrueckt_ || e.ZeigerId != v.zeiger_ || e.GeaenderteTaste != ZeigerTasten::Links) return;
  e.set_Handled(true);
  const auto selbst = std::static_pointer_cast<Verweisflaeche>(v.shared_from_this());
  // Worked out first, because the lines below clear the pressed flag it depends on.
  const bool innen = v.link_ && v.link_->get_Gedrueckt() && v.Enthaelt(e);
  // The press is over before the capture is released, so the capture-lost handler has nothing to
  // do; activation comes last, when a handler finds the area at rest and may remove it.
  v.gedrueckt_ = false;
  const auto zeiger = std::exchange(v.zeiger_, 0);
  v.SetzeGedrueckt(false);
  if (EingabeVerwaltung* m = EingabeVerwaltung::Von(&v)) m->GibFrei(&v, zeiger);
  if (innen) v.Ausloesen();
}

void TextBlock::Verweisflaeche::Taste(Verweisflaeche& v, KeyEventArgs& e) {
  if (e.get_Handled() || e.get_Source() != &v || e.Key != Key::Enter || e.Modifikatoren != ModifierKeys::None) return;
  e.set_Handled(true);
  // Holds the area until the call returns, as a Click handler may remove the link and with it this
  // area.
  const auto selbst = std::static_pointer_cast<Verweisflaeche>(v.shared_from_this());
  v.Ausloesen();
}

void TextBlock::Verweisflaeche::Fokus(Verweisflaeche& v, RoutedEventArgs& e) {
  if (e.get_Source() != &v) return;
  EingabeVerwaltung* m = EingabeVerwaltung::Von(&v);
  // Serves gaining and losing focus alike by asking for the current focus, so the frame shows only
  // while this area holds it and got it by keyboard.
  const bool zeigen = m && m->get_Fokus() == &v && m->get_FokusPerTastatur();
  if (zeigen == v.fokusrahmen_) return;
  v.fokusrahmen_ = zeigen;
  v.InvalidateVisual();
}

void TextBlock::Verweisflaeche::OnRender(DrawingContext& kontext) {
  if (!fokusrahmen_ || !besitzer_) return;
  graphics::BrushPtr pinsel = ThemaPinsel(*besitzer_, FokusAussenKey());
  if (!pinsel) pinsel = TextElement::WirksamerVordergrund(besitzer_);
  double t = 1;
  RessourcenWert<double> dicke{};
  if (besitzer_->TryFindResource(FokusDickeKey(), dicke)) t = dicke;
  // The theme's thickness is held between 1 and 2: 0.5 or a non-finite value gives 1, and 3 gives
  // 2.
  if (!std::isfinite(t) || t < 1) t = 1;
  if (t > 2) t = 2;
  // One frame per rectangle, so a wrapped link is framed on each of its lines; the corner is
  // subtracted because drawing is relative to the area.
  for (const auto& h : treffer_) {
    const graphics::Rect r{h.X - grenzen_.X, h.Y - grenzen_.Y, h.Width, h.Height};
    // In a rectangle too small for two thick strips the frame falls back to 1: at height 4 and
    // thickness 2 nothing would be left open between them.
    const double k = r.Width <= 2 * t || r.Height <= 2 * t ? 1 : t;
    const double seite = std::max(0.0, r.Height - 2 * k);
    kontext.DrawRectangle(pinsel, nullptr, {r.X, r.Y, r.Width, k});
    kontext.DrawRectangle(pinsel, nullptr, {r.X, r.Y + r.Height - k, r.Width, k});
    // The side strips run between the top and bottom ones, so no corner is painted twice, which
    // would show with a translucent brush.
    kontext.DrawRectangle(pinsel, nullptr, {r.X, r.Y + k, k, seite});
    kontext.DrawRectangle(pinsel, nullptr, {r.X + r.Width - k, r.Y + k, k, seite});
  }
}

}  // namespace ostrel::ui
