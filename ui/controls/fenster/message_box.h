#pragma once
// The modal message over an owner window: title, text, an optional symbol and one of
// seven button sets; the task completes with the button chosen. It runs in a window of
// its own (`Meldungsfenster`), whose surface centres and dims around a card
// (`Meldungskarte`) built from the symbol-beside-text panel and the button row.
// Ctrl+C in the message window copies the whole message as text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/aufgabe.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/fenster/dialogfenster.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

enum class MessageBoxButton : std::uint8_t {
  OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5, CancelTryContinue = 6,
};
enum class MessageBoxImage : std::uint8_t {
  None = 0, Hand = 16, Stop = 16, Error = 16, Question = 32, Exclamation = 48, Warning = 48, Asterisk = 64,
  Information = 64,
};
enum class MessageBoxResult : std::uint8_t {
  None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, TryAgain = 10, Continue = 11,
};

class Meldungskarte : public Dialogkarte {
  OSTREL_KLASSE(Meldungskarte, Dialogkarte)

 public:
  Meldungskarte(std::u16string titel, std::u16string text, MessageBoxImage symbol,
                std::vector<MessageBoxResult> knoepfe, MessageBoxResult standard, MessageBoxResult abbruch);

  static std::u16string Beschriftung(MessageBoxResult ergebnis);
  // The buttons in visual order (reversed when the theme confirms last).
  std::vector<MessageBoxResult> SichtbareFolge() const;

  const std::u16string& get_Titel() const noexcept { return titel_; }
  const std::u16string& get_Text() const noexcept { return text_; }
  MessageBoxImage get_Symbol() const noexcept { return symbol_; }
  const std::vector<MessageBoxResult>& get_Knoepfe() const noexcept { return knoepfe_; }
  MessageBoxResult get_Standard() const noexcept { return standard_; }
  MessageBoxResult get_Abbruch() const noexcept { return abbruch_; }
  Button* get_Standardknopf() const noexcept { return static_cast<Button*>(standardknopf_.lock().get()); }
  void set_Standardknopf(Button* knopf) { standardknopf_ = knopf ? knopf->weak_from_this() : std::weak_ptr<Visual>(); }

  [[nodiscard]] Abo add_Gewaehlt(std::function<void(MessageBoxResult)> h) { return gewaehlt_.Abonniere(std::move(h)); }
  // The visuals' picture choice keeps its name beside the card's.
  using Visual::Waehle;
  void Waehle(MessageBoxResult ergebnis) { gewaehlt_.Ausloesen(ergebnis); }
  // Makes a button of the card's template choose `ergebnis` when clicked. The choice may
  // close the window and let go of the card while the click is still routed through the
  // card's tree, so the card stays until the raise ends.
  void VerbindeKnopf(Button& knopf, MessageBoxResult ergebnis);

  // The card's template where no theme brings one (the Fluent theme does): exactly the
  // parts the card needs.
  ControlTemplatePtr get_StandardVorlage() const override;

 private:
  std::u16string titel_, text_;
  MessageBoxImage symbol_;
  std::vector<MessageBoxResult> knoepfe_;
  MessageBoxResult standard_, abbruch_;
  std::weak_ptr<Visual> standardknopf_;
  Ereignis<MessageBoxResult> gewaehlt_;
};

// Centres the card; dims around it when it floats.
class Meldungsflaeche : public FrameworkElement {
  OSTREL_KLASSE(Meldungsflaeche, FrameworkElement)

 public:
  explicit Meldungsflaeche(std::shared_ptr<Meldungskarte> karte);
  ~Meldungsflaeche() override;
  const std::shared_ptr<Meldungskarte>& get_Karte() const noexcept { return karte_; }
  bool get_Abgedunkelt() const noexcept { return abgedunkelt_; }

  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;
  void OnRender(DrawingContext& kontext) override;
  void OnThemeChanged(const Theme* alt, const Theme* neu) override;

 private:
  std::shared_ptr<Meldungskarte> karte_;
  bool abgedunkelt_ = false;
};

// The button row: a row, or a stack when it is too narrow or the theme stacks.
class Knopfreihe : public Panel {
  OSTREL_KLASSE(Knopfreihe, Panel)

 public:
  static constexpr double StandardAbstand = 8;
  bool get_Gestapelt() const noexcept { return gestapelt_; }
  double Abstand() const;
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;
  void OnThemeChanged(const Theme* alt, const Theme* neu) override;

 private:
  bool gestapelt_ = false;
};

// The symbol (second-to-last child) beside or above the text (last child).
class Meldungsinhalt : public Panel {
  OSTREL_KLASSE(Meldungsinhalt, Panel)

 public:
  static constexpr double Luecke = 16;
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;
  void OnThemeChanged(const Theme* alt, const Theme* neu) override;
};

class Meldungsfenster : public Dialogfenster {
  OSTREL_KLASSE(Meldungsfenster, Dialogfenster)

 public:
  static constexpr std::size_t HoechsteLaenge = 65'536;
  static constexpr const char16_t* Trenner = u"---------------------------";

  Meldungsfenster(std::optional<std::u16string> text, std::optional<std::u16string> titel, MessageBoxButton knoepfe,
                  MessageBoxImage symbol, MessageBoxResult standard);

  static std::u16string Kuerze(const std::optional<std::u16string>& text);
  static std::vector<MessageBoxResult> Knoepfe(MessageBoxButton knoepfe);
  static MessageBoxResult Abbruchknopf(MessageBoxButton knoepfe);

  const std::shared_ptr<Meldungskarte>& get_Karte() const noexcept { return karte_; }
  MessageBoxResult get_Gewaehlt() const noexcept { return gewaehlt_; }
  const std::u16string& get_Text() const noexcept { return text_; }

  void Gezeigt();
  using Visual::Waehle;
  void Waehle(MessageBoxResult ergebnis);
  void OnClosing(CancelEventArgs& e) override;
  void OnSchliessenAbgelehnt() override { gewaehlt_ = MessageBoxResult::None; }
  void TasteRunter(KeyEventArgs& e);
  // The seven-line frame Ctrl+C copies.
  std::u16string Kopie() const;

 private:
  std::shared_ptr<Meldungskarte> karte_;
  std::shared_ptr<Meldungsflaeche> flaeche_;
  std::u16string text_;
  MessageBoxResult abbruch_;
  MessageBoxResult gewaehlt_ = MessageBoxResult::None;
  Abo kartenAbo_;
  Abo ergebnisAbo_;
  friend class MessageBox;
};

class MessageBox {
 public:
  static constexpr const char* MeldungNichtGezeigt = "Der Besitzer der Meldung ist nicht gezeigt oder schon geschlossen.";

  // On the owner's thread. NullArgumentFehler "owner"; the argument errors of Pruefe;
  // UngueltigeOperation MeldungNichtGezeigt.
  static Aufgabe<MessageBoxResult> ZeigeAsync(Window* owner, std::optional<std::u16string> text,
                                              std::optional<std::u16string> titel,
                                              MessageBoxButton knoepfe = MessageBoxButton::OK,
                                              MessageBoxImage symbol = MessageBoxImage::None,
                                              MessageBoxResult standard = MessageBoxResult::None);
  static void Pruefe(MessageBoxButton knoepfe, MessageBoxImage symbol, MessageBoxResult standard);
  // The topmost open dialog above the window (the window itself when there is none).
  static Window* Oberster(Window& fenster);
  static Aufgabe<MessageBoxResult> Zeige(const std::shared_ptr<Meldungsfenster>& fenster, IOstrelHost* host);
};

}  // namespace ostrel::ui
