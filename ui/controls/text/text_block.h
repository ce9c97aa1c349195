#pragma once
// TextBlock: the read-only text of the toolkit, one paragraph per hard break, wrapped
// at the width given or shortened with "…" (at the end, or in the middle of a path),
// six alignments, inline content in place of the plain text, and one invisible link
// area per link run. Text blocks are measured and arranged many times per frame, so
// each keeps its layout and reuses it while nothing that shapes it changed; an
// unwrapped left-bound text formats once, at infinite width, and serves every width
// it still fits.
//
// SelectableTextBlock adds selection, copying and its menu.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ereignis.h"
#include "text/text_abschnitt.h"
#include "text/text_formatierer.h"
#include "text/text_layout.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

enum class TextWrapping : std::uint8_t { NoWrap = 0, Wrap = 1 };
enum class TextTrimming : std::uint8_t { None = 0, CharacterEllipsis = 1, PathEllipsis = 2 };
std::string_view NameVon(TextWrapping w) noexcept;
std::string_view NameVon(TextTrimming t) noexcept;

class Inline;
class Hyperlink;
class TextBlock;

// One piece of inline text in the combined text of a block: the inline that gave it,
// its start (UTF-16 index) and length.
struct InlineLauf {
  const Inline* Element = nullptr;
  std::int32_t Start = 0;
  std::int32_t Laenge = 0;
  bool operator==(const InlineLauf&) const = default;
  std::string ToString() const;
};

// Inline content of a text block. An inline appends its text and one run per piece it
// contributed, and raises the shared counter once per contribution; every change raises
// its block's inline version so that the block formats again.
class Inline : public OstrelObject, public std::enable_shared_from_this<Inline> {
  OSTREL_KLASSE(Inline, OstrelObject)

 public:
  virtual void SammleText(std::u16string& text, std::vector<InlineLauf>& laeufe, std::int32_t& zaehler) const = 0;
  // The text block whose collection holds this inline; null outside one.
  TextBlock* get_Besitzer() const noexcept { return besitzer_; }

 protected:
  Inline() = default;
  // Every change of what the inline shows.
  void Geaendert();

 private:
  friend class InlineCollection;
  TextBlock* besitzer_ = nullptr;
};
using InlinePtr = std::shared_ptr<Inline>;

// Plain text.
class Run : public Inline {
  OSTREL_KLASSE(Run, Inline)

 public:
  Run() = default;
  explicit Run(std::u16string text) : text_(std::move(text)) {}
  const std::u16string& get_Text() const noexcept { return text_; }
  void set_Text(std::u16string text);
  void SammleText(std::u16string& text, std::vector<InlineLauf>& laeufe, std::int32_t& zaehler) const override;

 private:
  std::u16string text_;
};

// A link: its text is one run, which the text block covers with a link area that takes
// the pointer, the focus and Enter. Activation raises Click and marks it visited.
class Hyperlink : public Inline {
  OSTREL_KLASSE(Hyperlink, Inline)

 public:
  enum class Unterstreichung : std::uint8_t { Nie = 0, BeiZeiger = 1, Immer = 2 };

  // Targets longer than this are shown as written.
  static constexpr std::size_t HoechsteLaenge = 65536;
  // The text shown for a link target (its help text): its absolute form with an
  // international host in its punycode form, and, when a user part precedes the host
  // (which can spell another host name), "Host " and the real host first. A text without
  // a scheme names no host to disguise and is shown as written; so is a text that is no
  // URI. Shared with the hyperlink button.
  static std::u16string Zieladresse(std::u16string_view uri);

  Hyperlink() = default;
  explicit Hyperlink(std::u16string text, std::u16string ziel = {}) : text_(std::move(text)), ziel_(std::move(ziel)) {}

  const std::u16string& get_Text() const noexcept { return text_; }
  void set_Text(std::u16string text);
  const std::u16string& get_NavigateUri() const noexcept { return ziel_; }
  void set_NavigateUri(std::u16string ziel);
  bool get_IsVisited() const noexcept { return besucht_; }
  void set_IsVisited(bool wert);
  bool get_IsEnabled() const noexcept { return aktiv_; }
  void set_IsEnabled(bool wert);
  // Unset: always underlined.
  const std::optional<Unterstreichung>& get_Unterstreichung() const noexcept { return unterstreichung_; }
  void set_Unterstreichung(std::optional<Unterstreichung> u);
  // The link's own brushes; null falls back to the theme's link colours.
  const graphics::BrushPtr& get_Pinsel() const noexcept { return pinsel_; }
  const graphics::BrushPtr& get_GedruecktPinsel() const noexcept { return gedruecktPinsel_; }
  const graphics::BrushPtr& get_BesuchtPinsel() const noexcept { return besuchtPinsel_; }
  const graphics::BrushPtr& get_AusPinsel() const noexcept { return ausPinsel_; }
  void set_Pinsel(graphics::BrushPtr p);
  void set_GedruecktPinsel(graphics::BrushPtr p);
  void set_BesuchtPinsel(graphics::BrushPtr p);
  void set_AusPinsel(graphics::BrushPtr p);
  // A Foreground set locally on the link (TextElement::ForegroundProperty) wins over all.
  graphics::BrushPtr get_EigenerVordergrund() const;

  // Written by the link area.
  bool get_ZeigerUeber() const noexcept { return zeigerUeber_; }
  bool get_Gedrueckt() const noexcept { return gedrueckt_; }
  void set_ZeigerUeber(bool wert) noexcept { zeigerUeber_ = wert; }
  void set_Gedrueckt(bool wert) noexcept { gedrueckt_ = wert; }

  // True while the link belongs to a text block and may be activated.
  bool get_Lebt() const noexcept { return get_Besitzer() != nullptr; }
  // Raises Click (handlers may remove the link or its block) and marks it visited.
  void Ausloesen();
  Ereignis<Hyperlink&> Click;

  void SammleText(std::u16string& text, std::vector<InlineLauf>& laeufe, std::int32_t& zaehler) const override;

 private:
  std::u16string text_, ziel_;
  bool besucht_ = false, aktiv_ = true, zeigerUeber_ = false, gedrueckt_ = false;
  std::optional<Unterstreichung> unterstreichung_;
  graphics::BrushPtr pinsel_, gedruecktPinsel_, besuchtPinsel_, ausPinsel_;
};

// The inline content of one text block: owned by it, never replaced, in order.
class InlineCollection {
 public:
  explicit InlineCollection(TextBlock& besitzer) : besitzer_(besitzer) {}
  InlineCollection(const InlineCollection&) = delete;
  InlineCollection& operator=(const InlineCollection&) = delete;
  ~InlineCollection();

  std::int32_t get_Count() const noexcept { return static_cast<std::int32_t>(liste_.size()); }
  bool empty() const noexcept { return liste_.empty(); }
  const InlinePtr& operator[](std::int32_t i) const;
  auto begin() const noexcept { return liste_.begin(); }
  auto end() const noexcept { return liste_.end(); }
  // A null inline: NullArgumentFehler "element"; one that belongs to a block already:
  // UngueltigeOperation.
  void Add(InlinePtr element);
  void Insert(std::int32_t index, InlinePtr element);
  void RemoveAt(std::int32_t index);
  bool Remove(const Inline* element);
  void Clear();
  TextBlock& get_Besitzer() const noexcept { return besitzer_; }

 private:
  TextBlock& besitzer_;
  std::vector<InlinePtr> liste_;
};

class TextBlock : public FrameworkElement {
  OSTREL_KLASSE(TextBlock, FrameworkElement)

 public:
  static constexpr char16_t Auslassung = u'\u2026';
  static constexpr std::int32_t HoechsteBeitraege = 100'000;
  static constexpr int HoechsteKuerzungsrunden = 32;

  static OstrelProperty<std::u16string>* const TextProperty;
  static OstrelProperty<TextWrapping>* const TextWrappingProperty;
  static OstrelProperty<TextTrimming>* const TextTrimmingProperty;
  static OstrelProperty<text::TextAusrichtung>* const TextAlignmentProperty;
  // TextElement's own property objects, offered under TextBlock.
  static OstrelProperty<graphics::BrushPtr>* const ForegroundProperty;
  static OstrelProperty<std::u16string>* const FontFamilyProperty;
  static OstrelProperty<double>* const FontSizeProperty;
  static OstrelProperty<std::int32_t>* const FontWeightProperty;
  static OstrelProperty<FontStyle>* const FontStyleProperty;
  static OstrelProperty<std::int32_t>* const FontStretchProperty;
  static OstrelProperty<std::u16string>* const FontVariationsProperty;

  class Verweisflaeche;

  using Pinselschluessel = std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>;
  // The theme's keys the links read ("Theme.Verweis", "Theme.VerweisUeber",
  // "Theme.VerweisGedrueckt", "Theme.VerweisBesucht", "Fluent.TextAus",
  // "Fluent.FokusAussen", "Theme.FokusDicke"); resources match by key object.
  static const Pinselschluessel& VerweisSchluessel();
  static const Pinselschluessel& VerweisUeberSchluessel();
  static const Pinselschluessel& VerweisGedruecktSchluessel();
  static const Pinselschluessel& VerweisBesuchtSchluessel();
  static const Pinselschluessel& TextAusSchluessel();
  static const Pinselschluessel& FokusAussenSchluessel();
  static const std::shared_ptr<const RessourcenSchluessel<double>>& FokusDickeSchluessel();

  TextBlock();
  ~TextBlock() override;

  const std::u16string& get_Text() const noexcept { return text_; }
  void set_Text(std::u16string text) { SetValue(TextProperty, std::move(text)); }
  InlineCollection& get_Inlines() noexcept { return inlines_; }
  const InlineCollection& get_Inlines() const noexcept { return inlines_; }

  // The text shown: after shortening the shortened string with its "…"; with inlines
  // their combined text.
  std::u16string Inhalt() const;
  // The layout of the last formatting (null before, or without a font).
  const text::TextLayout* get_Layout() const noexcept { return layout_ ? &*layout_ : nullptr; }
  // How often the text engine formatted for this block (tests watch the cache).
  std::int32_t get_Formatierungen() const noexcept { return formatiert_; }
  std::uint64_t get_InlineVersion() const noexcept { return inlineVersion_; }
  const std::vector<InlineLauf>& get_Laeufe() const noexcept;
  const std::vector<std::shared_ptr<Verweisflaeche>>& get_Verweise() const noexcept;

  // Whether an alignment keeps the text's position independent of the width.
  bool LinksBuendig(text::TextAusrichtung a) const;

  // The character method: the longest prefix (trailing spaces dropped) with "…" that
  // fits w, or "…" alone; a surrogate pair is never split.
  // `ganz`, the text's own layout at infinite width, narrows the search: on one
  // left-to-right line its carets bound which prefixes can fit, and only those are
  // formatted (the result is the same).
  std::u16string Kuerze(std::u16string_view text, const text::SchriftPtr& schrift, double groesse, double w,
                        std::optional<text::TextLayout>* layout, const text::TextLayout* ganz = nullptr);
  // The path method, measuring each candidate once through a dictionary of this call.
  // `ganz` as above: the whole text's width is taken from it, and a candidate whose
  // pieces alone are too wide is not formatted.
  std::u16string KuerzePfad(std::u16string_view text, const text::SchriftPtr& schrift, double groesse, double w,
                            std::optional<text::TextLayout>* layout, const text::TextLayout* ganz = nullptr);

  // Link areas (kept in step on every arrange).
  void AktualisiereVerweise(double breite, double hoehe);
  void BaueVerweise(double breite, double hoehe);
  void EntferneVerweis(std::size_t index);
  void FokusWeiter(std::int64_t generation);
  graphics::BrushPtr VerweisFarbe(const Hyperlink& link) const;
  void ZeichneUnterstreichungen(DrawingContext& kontext);

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  bool get_BleibtUngespiegelt() const override { return true; }
  void SchreibrichtungGeaendert() override;

 protected:
  // After every change of Text.
  virtual void InhaltGeaendert() {}

 private:
  friend class Inline;
  friend class InlineCollection;
  friend class Verweisflaeche;
  friend class SelectableTextBlock;
  friend class TextElement;
  void InlinesGeaendert();
  const text::TextLayout* Setze(double w);
  const text::TextLayout* SetzeInlines(double w);
  bool FormatGleich() const;
  // TextElement::LoeseSchrift through a cache of its inputs, so that an unchanged block
  // resolves without allocating.
  text::SchriftPtr Schrift() const;
  text::TextFormatierer Formatierer() const;
  text::TextLayout Formatiere(std::u16string_view text, const text::SchriftPtr& schrift, text::TextAusrichtung a,
                              double groesse, double w);
  void VerwirfLayout();
  void BehalteLayout(text::TextLayout&& layout);
  double Auslassungsbreite(const text::SchriftPtr& schrift, double groesse);

  std::u16string text_;  // kept by the change callback
  InlineCollection inlines_;
  // Beside the block: most of its size, and none before the first measure.
  std::unique_ptr<text::TextLayout> layout_;
  std::u16string anzeige_;         // what the layout shows
  bool anzeigeIstText_ = false;    // the display text is the source text (no shortening)
  std::optional<std::u16string> quelle_;  // the Text the layout was made from; none with inlines
  text::SchriftPtr schrift_;
  double groesse_ = 0;
  double breite_ = std::numeric_limits<double>::quiet_NaN();
  text::TextAusrichtung ausrichtung_ = text::TextAusrichtung::Anfang;
  TextWrapping umbruch_ = TextWrapping::NoWrap;
  TextTrimming kuerzung_ = TextTrimming::None;
  // The runs of a block with inlines, their formats and the brushes drawing reuses
  // (never shrunk): made with the first inline layout.
  struct Inlineteil {
    std::vector<InlineLauf> laeufe;
    std::vector<text::TextAbschnitt> abschnitte;
    std::vector<graphics::BrushPtr> pinsel;
  };
  std::unique_ptr<Inlineteil> inlineteil_;
  // Dropped by TextElement::Neumessen, which every change of a text property runs on
  // the element whose value changed (inherited changes too); the library and the
  // theme's family are compared by object.
  struct Schriftwahl {
    SchriftbibliothekPtr bibliothek;
    std::shared_ptr<const std::u16string> thema;
    text::SchriftPtr schrift;
    bool gueltig = false;
  };
  mutable Schriftwahl schriftwahl_;
  SchriftbibliothekPtr bibliothek_;
  std::uint64_t inlineVersion_ = 0;
  std::int64_t layoutVersion_ = -1;
  // Width of "…" alone in a font and size: only a trimming block measures it, so it
  // lives beside the block, made at the first trim.
  struct Auslassungsmass {
    double breite = 0;
    text::SchriftPtr schrift;
    double groesse = 0;
  };
  std::unique_ptr<Auslassungsmass> auslassung_;
  std::int32_t formatiert_ = 0;
  std::uint64_t layoutStand_ = 0;  // raised with every new layout

  // Link areas: few blocks hold a link, so their state is made with the first.
  struct Verweise {
    std::vector<std::shared_ptr<Verweisflaeche>> flaechen, neue;
    std::int64_t generation = 0;
    const text::TextLayout* layout = nullptr;
    std::uint64_t stand = 0;  // layout stamp of the last rebuild
    double breite = std::numeric_limits<double>::quiet_NaN();
    double hoehe = std::numeric_limits<double>::quiet_NaN();
    std::vector<graphics::Rect> auswahlPuffer;
  };
  std::unique_ptr<Verweise> verweise_;
};

// The invisible child that covers one link's text: it takes the pointer over the
// text (half-open rectangles), the focus and Enter, draws the focus rectangle and
// carries the link's accessibility data.
class TextBlock::Verweisflaeche : public FrameworkElement {
  OSTREL_KLASSE(Verweisflaeche, FrameworkElement)

 public:
  Verweisflaeche();

  static std::shared_ptr<Verweisflaeche> Bereit(TextBlock& block, Hyperlink& link, std::int32_t anfang,
                                                std::int32_t ende, const text::TextLayout& layout,
                                                std::int64_t generation, double breite, double hoehe);
  void Berechne(const text::TextLayout& layout, double breite, double hoehe);
  static graphics::Rect Schneide(const graphics::Rect& r, const graphics::Rect& clip);
  void Aktualisiere();
  void Ordne();
  void Aufraeumen();
  // Hit in the text block's coordinates: (hit, index of the rectangle).
  std::pair<bool, std::int32_t> Trifft(graphics::Point p) const;
  bool Enthaelt(const PointerEventArgs& e) const;
  void Ausloesen();
  bool get_Lebt() const;

  Hyperlink* get_Link() const noexcept { return link_.get(); }
  std::int32_t get_Anfang() const noexcept { return anfang_; }
  std::int32_t get_Ende() const noexcept { return ende_; }
  std::int64_t get_Generation() const noexcept { return generation_; }
  const std::vector<graphics::Rect>& get_Trefferrechtecke() const noexcept { return treffer_; }
  const std::vector<graphics::Rect>& get_Unterstreichungen() const noexcept { return linien_; }
  const graphics::Rect& get_Grenzen() const noexcept { return grenzen_; }
  bool get_Fokusrahmen() const noexcept { return fokusrahmen_; }

  void OnRender(DrawingContext& kontext) override;
  bool HitTestCore(double x, double y) override;
  graphics::Size MeasureOverride(double width, double height) override;
  bool get_IsEnabledCore() const override;

 private:
  friend class TextBlock;
  static void Gedrueckt(Verweisflaeche& v, PointerEventArgs& e);
  static void Bewegt(Verweisflaeche& v, PointerEventArgs& e);
  static void Losgelassen(Verweisflaeche& v, PointerEventArgs& e);
  static void Taste(Verweisflaeche& v, KeyEventArgs& e);
  static void Fokus(Verweisflaeche& v, RoutedEventArgs& e);
  void SetzeGedrueckt(bool wert);

  TextBlock* besitzer_ = nullptr;
  std::shared_ptr<Hyperlink> link_;
  std::optional<std::u16string> hilfeFuer_;  // the target the help text was made from
  std::int32_t anfang_ = 0, ende_ = 0;
  std::int64_t generation_ = -1;
  std::vector<graphics::Rect> treffer_, linien_;
  graphics::Rect grenzen_{};
  bool gedrueckt_ = false;
  std::uint32_t zeiger_ = 0;
  bool fokusrahmen_ = false;
};

// A text block whose shown text the user selects with mouse or keyboard and copies.
// The selection is two properties over Inhalt(): SelectionStart the anchor,
// SelectionEnd the moving end, both coerced onto cluster boundaries inside the
// content. The menu ("Kopieren", "Alles auswählen") is two entries that the
// context-menu service turns into a real menu when one is first asked for.
class SelectableTextBlock : public TextBlock {
  OSTREL_KLASSE(SelectableTextBlock, TextBlock)

 public:
  static constexpr std::int32_t HoechsteMeldetiefe = 16;
  static constexpr std::int64_t Mehrfachklickzeit = 500;  // ms
  static constexpr double Mehrfachklickabstand = 4;     // px on each axis

  static OstrelProperty<std::int32_t>* const SelectionStartProperty;
  static OstrelProperty<std::int32_t>* const SelectionEndProperty;
  static OstrelProperty<graphics::BrushPtr>* const SelectionBrushProperty;
  static OstrelProperty<graphics::BrushPtr>* const SelectionForegroundBrushProperty;
  static RoutedEvent<RoutedEventArgs>* const CopyingToClipboardEvent;
  // Opaque #0078D4, the text boxes' selection too.
  static const graphics::BrushPtr& get_StandardAuswahlPinsel();
  // "Theme.TextauswahlFlaeche", "Theme.TextauswahlFlaecheOhneFokus", "Theme.TextauswahlText".
  static const Pinselschluessel& AuswahlFlaecheSchluessel();
  static const Pinselschluessel& AuswahlFlaecheOhneFokusSchluessel();
  static const Pinselschluessel& AuswahlTextSchluessel();

  // One entry of the menu: what the popup library shows and runs.
  struct MenueEintrag {
    std::u16string Header;
    bool IsEnabled = true;
    std::function<void()> Click;
  };
  SelectableTextBlock();

  std::int32_t get_SelectionStart() const { return GetValue(SelectionStartProperty); }
  std::int32_t get_SelectionEnd() const { return GetValue(SelectionEndProperty); }
  void Select(std::int32_t start, std::int32_t laenge);
  void ClearSelection();
  bool Copy();
  bool get_CanCopy() const { return get_SelectionStart() != get_SelectionEnd(); }
  graphics::Rect ZeichenRechteck(std::int32_t index) const;
  std::pair<std::int32_t, std::int32_t> Bereich() const;
  std::pair<std::int32_t, std::int32_t> WortBei(std::int32_t index) const;
  void Waehle(std::int32_t start, std::int32_t ende);
  using TextBlock::Waehle;  // the visual's choice of animation frame keeps its name
  std::int32_t Begrenze(std::int32_t wert, bool ende) const;
  const std::u16string& get_Inhalt() const noexcept { return inhalt_; }

  Ereignis<SelectableTextBlock&> SelectionChanged;

  // The menu.
  MenueEintrag& get_KopierenEintrag() noexcept { return kopieren_; }
  MenueEintrag& get_AllesEintrag() noexcept { return alles_; }
  void BeschrifteMenue();
  void MenueOffen();
  bool get_MenueIstOffen() const noexcept { return menueOffen_; }
  void set_MenueIstOffen(bool offen);

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 protected:
  void InhaltGeaendert() override;

 private:
  static void AuswahlGeaendert(SelectableTextBlock& t);
  void MeldeAuswahl();
  void AbgleichNachSetzen();
  void AlleWaehlen();
  std::int32_t IndexBei(graphics::Point p) const;
  static void Gedrueckt(SelectableTextBlock& t, PointerEventArgs& e);
  static void Bewegt(SelectableTextBlock& t, PointerEventArgs& e);
  static void Losgelassen(SelectableTextBlock& t, PointerEventArgs& e);
  static void Taste(SelectableTextBlock& t, KeyEventArgs& e);

  std::u16string inhalt_;
  std::vector<graphics::Rect> rechtecke_;
  const text::TextLayout* rechteckLayout_ = nullptr;
  std::uint64_t rechteckStand_ = 0;
  std::pair<std::int32_t, std::int32_t> rechteckBereich_{-1, -1};
  MenueEintrag kopieren_, alles_;
  bool menueOffen_ = false;
  int klicks_ = 0;
  std::int64_t klickZeit_ = 0;
  graphics::Point klickOrt_{};
  bool hatKlick_ = false;
  bool wortModus_ = false;
  std::pair<std::int32_t, std::int32_t> ankerWort_{0, 0};
  bool ziehen_ = false;
  std::uint32_t zeiger_ = 0;
  std::optional<graphics::Point> beruehrung_;
  bool imUpdate_ = false, geaendert_ = false;
  std::int32_t meldetiefe_ = 0;
};

}  // namespace ostrel::ui
