#pragma once
// The editable text controls: TextBoxBase (the edit buffer, typing, keys, pointer
// selection, input-method composition, clipboard, caret blink, spell checking, the
// input state reported to the host) and TextBox with its two-way Text property, and the
// text menu every box gets when no other context menu is found. The box owns the
// TextAnsicht that draws its text and answers what that view reads of it.
//
// Every change goes through one notification: TextChanged before SelectionChanged,
// both raised with one kept argument object each (fresh ones while a raise of the same
// event is still running further out), so warm typing allocates nothing here.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/pinsel.h"
#include "text/rechtschreibung.h"
#include "text/text_formatierer.h"
#include "ui/controls/control.h"
#include "ui/controls/text/text_ansicht.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_puffer.h"
#include "ui/core/ereignis_args.h"
#include "ui/input/texteingabe_zustand.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::graphics {
class DrawingContext;
}

namespace ostrel::ui {

class TextBoxBase;
class TextBox;

class EingabeaktionEventArgs : public RoutedEventArgs {
  OSTREL_KLASSE(EingabeaktionEventArgs, RoutedEventArgs)

 public:
  using RoutedEventArgs::RoutedEventArgs;
  Eingabeaktion Aktion = Eingabeaktion::Standard;
};

// What the text menu needs of its target.
class ITextmenueZiel {
 public:
  struct Fund {
    bool Gefunden = false;
    std::u16string Wort;
    std::int32_t Start = 0;
    std::int32_t Laenge = 0;
  };
  virtual ~ITextmenueZiel() = default;
  virtual bool KannAusschneiden() const = 0;
  virtual bool KannKopieren() const = 0;
  virtual bool KannEinfuegen() const = 0;
  virtual Fund FehlerAmCaret() = 0;
  virtual bool Cut() = 0;
  virtual bool Copy() = 0;
  virtual bool Paste() = 0;
  virtual void SelectAll() = 0;
};

// The text menu of one box: its entries, rebuilt on every opening (Baue), and the
// context menu that shows them. That menu belongs to the menu library above this one,
// which fills MenueNaht; without it the entries exist unshown.
class Textmenue {
 public:
  static constexpr std::size_t HoechsteVorschlaege = 5;

  struct Eintrag {
    std::u16string Header;
    bool IsEnabled = true;
    bool Trenner = false;
    std::function<void()> Click;
  };
  // Set by the menu library: makes the context menu that shows the entries (it calls
  // Baue whenever that menu opens) and hands it to set_Menue.
  static inline std::function<void(TextBoxBase&, Textmenue&)> MenueNaht;

  explicit Textmenue(TextBoxBase& ziel) : ziel_(ziel) {}
  // The box's menu, made on first use.
  static Textmenue& Von(TextBoxBase& box);
  // Fills the entries anew: the moment of opening decides states and suggestions.
  void Baue();
  const std::vector<Eintrag>& get_Eintraege() const noexcept { return eintraege_; }
  // Runs an entry's action when it is enabled; false otherwise.
  bool Waehle(std::size_t index);
  // The context menu showing the entries (a ContextMenu), null until the seam made it.
  const std::shared_ptr<Control>& get_Menue() const noexcept { return menue_; }
  void set_Menue(std::shared_ptr<Control> menue) { menue_ = std::move(menue); }

 private:
  void Eintrag_(std::u16string header, bool an, std::function<void()> aktion);
  void Trenner();
  TextBoxBase& ziel_;
  std::vector<Eintrag> eintraege_;
  std::shared_ptr<Control> menue_;
};

class TextBoxBase : public Control, public ITextmenueZiel, public ITextAnsichtBesitzer {
  OSTREL_KLASSE(TextBoxBase, Control)

 public:
  static constexpr std::int32_t HoechsteBlinkzeit = 10'000;
  static constexpr std::int64_t Blinkdauer = 5'000;  // ms, then the caret stays on
  static constexpr std::int32_t HoechstePruefLaenge = 200'000;
  static constexpr std::int32_t HoechsteFehler = 10'000;
  static constexpr std::int32_t HoechsteBesuche = 10'000;
  static constexpr std::int32_t HoechsteTransformTiefe = 1024;
  static constexpr std::int64_t Mehrfachklickzeit = 500;
  static constexpr double Mehrfachklickabstand = 4;
  static constexpr std::int32_t FreigabeAb = 4'096;

  static OstrelProperty<Tastaturart>* const TastaturProperty;
  static OstrelProperty<Eingabeaktion>* const EingabeaktionProperty;
  static OstrelProperty<bool>* const IsReadOnlyProperty;
  static OstrelProperty<std::int32_t>* const MaxLengthProperty;
  static OstrelProperty<std::int32_t>* const CaretBlinkzeitProperty;
  static OstrelProperty<std::int32_t>* const UndoLimitProperty;
  static OstrelProperty<bool>* const AcceptsReturnProperty;
  static OstrelProperty<bool>* const AcceptsTabProperty;
  static OstrelProperty<TextWrapping>* const TextWrappingProperty;
  static OstrelProperty<std::optional<ScrollBarVisibility>>* const HorizontalScrollBarVisibilityProperty;
  static OstrelProperty<std::optional<ScrollBarVisibility>>* const VerticalScrollBarVisibilityProperty;
  static OstrelProperty<text::TextAusrichtung>* const TextAlignmentProperty;
  static OstrelProperty<graphics::BrushPtr>* const SelectionBrushProperty;
  static OstrelProperty<graphics::BrushPtr>* const CaretBrushProperty;
  static OstrelProperty<std::optional<std::u16string>>* const PlaceholderTextProperty;
  static const OstrelPropertyKey<bool>* const PlatzhalterSichtbarPropertyKey;
  static const OstrelProperty<bool>* const PlatzhalterSichtbarProperty;
  static OstrelProperty<bool>* const IsSpellCheckEnabledProperty;
  static OstrelProperty<RechtschreibprueferPtr>* const SpellCheckDictionaryProperty;

  static RoutedEvent<RoutedEventArgs>* const TextChangedEvent;
  static RoutedEvent<RoutedEventArgs>* const SelectionChangedEvent;
  static RoutedEvent<EingabeaktionEventArgs>* const EingabeaktionAusgeloestEvent;

  // Resource keys of the three brushes and the placeholder's theme colour.
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& AuswahlSchluessel();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& AuswahlTextSchluessel();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& CaretSchluessel();
  // Opaque #0078D4 and opaque white, when the resources are missing.
  static const graphics::BrushPtr& get_StandardAuswahl();
  static const graphics::BrushPtr& get_StandardAuswahlText();
  static ControlTemplatePtr get_PlatzhalterVorlage();

  TextBoxBase();
  ~TextBoxBase() override;

  // ----- public operations
  void Select(std::int32_t start, std::int32_t laenge);
  void SelectAll() override;
  std::int32_t get_SelectionStart() const noexcept { return puffer_.get_AuswahlAnfang(); }
  std::int32_t get_SelectionLength() const noexcept { return puffer_.get_AuswahlEnde() - puffer_.get_AuswahlAnfang(); }
  bool Undo();
  bool Redo();
  bool Copy() override;
  bool Cut() override;
  bool Paste() override;
  bool get_IstMehrzeilig() const;
  graphics::Rect ZeichenRechteck(std::int32_t index);
  std::pair<std::int32_t, std::int32_t> get_KompositionsBereich() const noexcept;
  bool PruefeWert(const std::u16string&) const noexcept { return true; }

  // ----- what the other text parts use
  bool Ersetze(std::u16string_view text, TextPuffer::Schrittart art);
  // The visuals' picture choice keeps its name beside the selection's.
  using Visual::Waehle;
  void Waehle(std::int32_t anker, std::int32_t caret);
  bool Loesche(bool rueckwaerts, bool wort);
  void SetzeTextVonAussen(std::u16string_view text);
  std::pair<std::int32_t, std::int32_t> ZeileBei(std::int32_t index) const;
  std::pair<std::int32_t, std::int32_t> WortBei(std::int32_t index) const;
  bool LoeseEingabeaktionAus();
  virtual void GleicheEigenschaftAb() {}

  // ----- composition
  void UebernimmKomposition();
  void VerwerfeKomposition();
  bool get_Komponiert() const noexcept { return komponiert_; }

  // ----- spelling
  const std::vector<rechtschreibung::Rechtschreibfehler>& PruefeAlles();
  void RechtschreibungNeu();
  Fund FehlerAmCaret() override;
  bool CorrectSpellingError(std::u16string_view wort, std::int32_t start, std::int32_t laenge,
                            const std::optional<std::u16string>& ersatz);
  RechtschreibprueferPtr get_Pruefer() const;

  // ----- the text menu's target
  bool KannAusschneiden() const override;
  bool KannKopieren() const override;
  bool KannEinfuegen() const override;
  Textmenue* get_Textmenue() const noexcept { return menue_.get(); }

  // ----- keys (the class handler calls Taste_2)
  bool Taste_2(Key taste, bool strg, bool umschalt);
  bool ZeileVonRechts() const;
  std::int32_t ZeilenRand(std::int32_t caret, bool ende) const;
  void Zeilenwechsel(std::int32_t schritt, bool erweitern);
  void Seitenwechsel(std::int32_t schritt, bool erweitern);

  // ----- caret
  bool Schritt(std::int64_t zeit);
  void BelebeCaret();

  // ----- class handlers (public for the tests)
  static void Taste(TextBoxBase& b, KeyEventArgs& e);
  static void Tippen(TextBoxBase& b, TextInputEventArgs& e);
  static void Komposition(TextBoxBase& b, TextCompositionEventArgs& e);
  static void Gedrueckt(TextBoxBase& b, PointerEventArgs& e);
  static void Bewegt(TextBoxBase& b, PointerEventArgs& e);
  static void Losgelassen(TextBoxBase& b, PointerEventArgs& e);
  static void FangVerloren(TextBoxBase& b, PointerEventArgs& e);
  static void FokusGewonnen(TextBoxBase& b);
  static void FokusVerloren(TextBoxBase& b);

  const TextPuffer& get_Puffer() const noexcept { return puffer_; }
  TextPuffer& get_PufferZumSchreiben() noexcept { return puffer_; }
  TextAnsicht& get_Ansicht() const noexcept { return *ansicht_; }
  ScrollViewer* get_Inhaltstraeger() const noexcept { return traeger_.get(); }
  double get_GewuenschteSpalte() const noexcept { return spalte_; }
  bool get_Zieht() const noexcept { return zieht_; }
  std::int32_t get_Klickzahl() const noexcept { return klicks_; }
  bool get_Fokussiert() const;

  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;
  graphics::Size ArrangeOverride(double width, double height) override;

  void MeldeEingabezustand();
  void SchiebeEinstellungen();
  void AktualisierePlatzhalter();
  void SchreibschutzGeaendert();

 protected:
  // The text the view shows (the TextBox's Text equals it).
  TextPuffer puffer_;

 private:
  class Taktgeber;
  struct Stand {
    std::uint64_t Version;
    std::int32_t Anker, Caret;
  };
  Stand Merke() const noexcept { return {puffer_.Version, puffer_.Anker, puffer_.Caret}; }

  // What the view reads (ITextAnsichtBesitzer); the box's own code calls the members
  // these answer from, without the virtual call.
  const FrameworkElement& get_BesitzerElement() const override { return *this; }
  graphics::BrushPtr get_AuswahlPinsel() const override;
  graphics::BrushPtr get_CaretPinsel(const graphics::BrushPtr& sonst) const override;
  graphics::BrushPtr get_AuswahltextPinsel() const override;
  bool get_RechtschreibungAn() const override { return GetValue(IsSpellCheckEnabledProperty); }
  text::TextAusrichtung get_Ausrichtung() const override { return GetValue(TextAlignmentProperty); }
  bool get_BrichtUm() const override { return GetValue(TextWrappingProperty) == TextWrapping::Wrap; }
  bool get_HatFokus() const override { return get_Fokussiert(); }
  std::pair<std::int32_t, std::int32_t> get_Komposition() const override { return get_KompositionsBereich(); }
  std::pair<std::int32_t, std::int32_t> get_Auswahl() const override {
    return {get_SelectionStart(), get_SelectionLength()};
  }
  const TextPuffer& get_Lesepuffer() const override { return puffer_; }
  TextPuffer& get_Schreibpuffer() override { return puffer_; }
  const std::vector<rechtschreibung::Rechtschreibfehler>& Fehlstellen() override { return PruefeAlles(); }

  void Melde(const Stand& vorher);
  void Loese(RoutedEvent<RoutedEventArgs>* ereignis, std::unique_ptr<RoutedEventArgs>& kept, bool& inBenutzung);
  std::int32_t IndexBei(const PointerEventArgs& e) const;
  void BeginneKomposition();
  bool PruefeKomposition();
  void StelleErsetztesHer();
  void LeereErsetzt();
  void NeuZeichnen();
  graphics::Point InBox(graphics::Point p) const;
  void Bewege(std::int32_t ziel, bool erweitern) { Waehle(erweitern ? puffer_.Anker : ziel, ziel); }

  std::shared_ptr<TextAnsicht> ansicht_;
  std::shared_ptr<ScrollViewer> traeger_;
  std::shared_ptr<Taktgeber> takt_;
  std::int64_t blinkStart_ = -1;
  double spalte_ = std::nan("");
  bool inSicht_ = false;
  std::unique_ptr<RoutedEventArgs> textArgs_, auswahlArgs_;
  bool textLaeuft_ = false, auswahlLaeuft_ = false;

  // pointer
  bool vorigerDruck_ = false;
  std::int64_t vorigeZeit_ = 0;
  graphics::Point vorigerOrt_;
  std::int32_t klicks_ = 1;
  bool wortModus_ = false, zeilenModus_ = false;
  std::int32_t ursprung_ = 0;
  bool zieht_ = false;
  std::uint32_t zeiger_ = 0;

  // composition
  bool komponiert_ = false;
  std::int32_t kompStart_ = 0, kompLaenge_ = 0;
  std::vector<char16_t> ersetzt_;
  std::int32_t ersetztLaenge_ = 0;
  std::uint64_t kompVersion_ = 0;
  std::vector<char16_t> notiz_;

  // spelling
  bool cacheGueltig_ = false;
  std::uint64_t cacheVersion_ = 0;
  const rechtschreibung::IRechtschreibpruefer* cachePruefer_ = nullptr;
  std::int32_t cacheStand_ = 0;
  std::vector<rechtschreibung::Rechtschreibfehler> fehler_;

  std::unique_ptr<Textmenue> menue_;
  friend class Textmenue;
};

class TextBox : public TextBoxBase {
  OSTREL_KLASSE(TextBox, TextBoxBase)

 public:
  static constexpr std::int32_t HoechsteTiefe = 15;
  static OstrelProperty<std::u16string>* const TextProperty;

  TextBox();
  // The buffer's text. Typing writes Text at once only while something watches it;
  // otherwise Text catches up when it is next read here, written or cleared, so a
  // keystroke does not copy the whole text.
  std::u16string get_Text() const;
  void set_Text(std::u16string text) { SetValue(TextProperty, std::move(text)); }

  bool PasstZumPuffer(const std::u16string& s) const noexcept { return puffer_.get_Text() == s; }
  void GleicheEigenschaftAb() override;
  void TextGesetzt(const std::u16string& neu);
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  // Writes the buffer's text into Text (the from-buffer write).
  void SchreibeAusPuffer();
  // Text left behind by typing catches up before any write or recomputation of Text.
  void HoleNach();
  // Typing may leave Text behind: it is held locally and nothing watches it.
  bool DarfNachhinken() const;

  std::int32_t tiefe_ = 0;
  // The buffer version Text was last seen equal to; Text lags behind while it differs.
  std::uint64_t gleichBei_ = ~std::uint64_t{0};
  bool ausPuffer_ = false;
  // Set while the buffer's own text is written into Text: the first change callback
  // carries that very text and needs no comparison.
  bool vomPuffer_ = false;
  bool zurueck_ = false;
};

}  // namespace ostrel::ui
