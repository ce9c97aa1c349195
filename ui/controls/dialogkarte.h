#pragma once
// The width-clamped card of dialog windows (between the theme's "Theme.DialogBreiteMin"
// and "Theme.DialogBreiteMax", 320 and 548 without them, never wider than the room),
// the task card with its symbols, the details view (an expander over a hidden text)
// and the flyout's registrations.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/pfad.h"
#include "ui/controls/control.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/wert.h"
#include "ui/input/standardtexte.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

class Dialogkarte : public Control {
  OSTREL_KLASSE(Dialogkarte, Control)

 public:
  static OstrelProperty<bool>* const SchwebendProperty;
  static constexpr double StandardMin = 320;
  static constexpr double StandardMax = 548;
  static const std::shared_ptr<const RessourcenSchluessel<double>>& BreiteMin();
  static const std::shared_ptr<const RessourcenSchluessel<double>>& BreiteMax();

  graphics::Size MeasureOverride(double width, double height) override;
};

class Button;
class CheckBox;
class DetailsAnsicht;
class Grid;
class PathIcon;
class ProgressBar;
class RadioButton;
class RoutedEventArgs;

// What a task card shows, as its template asks for it once per build. Options and
// buttons come as enumerations: an enumerator is owned by whoever asked, so it goes on
// every way out of the loop, an exception included. The reactions are told what the
// user did; they do nothing unless a task overrides them.
class IAufgabe {
 public:
  struct Eintrag {
    std::u16string Text;
    Wert Kennung;  // the task's own item, handed back with the element
  };
  class IAufzaehler {
   public:
    virtual ~IAufzaehler() = default;
    // The next entry, or null at the end.
    virtual const Eintrag* Naechster() = 0;
  };
  struct Details {
    std::int32_t Lage = 0;  // 0 in the content, 1 in the footer
    std::u16string Schluessel;
  };
  // Receives the grid its element lives in.
  struct Fusszeile {
    std::u16string Text;
    std::shared_ptr<Grid> Gitter;
  };

  virtual ~IAufgabe() = default;
  // Above 4: the banded layout.
  virtual std::int32_t Art() const = 0;
  virtual std::optional<Details> get_Details() const { return std::nullopt; }
  virtual bool HatFortschritt() const { return false; }
  virtual std::unique_ptr<IAufzaehler> Optionen() const = 0;
  virtual std::unique_ptr<IAufzaehler> Knoepfe() const = 0;
  virtual Wert Standardknopf() const { return {}; }
  virtual std::optional<std::u16string> Bestaetigung() const { return std::nullopt; }
  virtual std::shared_ptr<Fusszeile> get_Fusszeile() const { return nullptr; }

  virtual void OptionGewaehlt(const Wert& kennung, bool an);
  virtual void Bestaetigt(bool an);
  virtual void Geklickt(const Wert& kennung, RoutedEventArgs& e);
  virtual void DetailsOffen(const std::u16string& schluessel, bool offen);
};

class Aufgabenkarte : public Dialogkarte {
  OSTREL_KLASSE(Aufgabenkarte, Dialogkarte)

 public:
  struct Zeichen {
    graphics::GeometryPtr Symbol;  // null for kind 0
    std::u16string_view Pinsel;    // the theme brush key
    Standardtext Text;
  };
  // The heading and the text are the card's own: every build fills them into the text
  // blocks it hands back, and a change shows in the blocks of the build in place.
  static OstrelProperty<std::u16string>* const UeberschriftProperty;
  static OstrelProperty<std::u16string>* const TextProperty;

  // What a template handed back, replaced at every build.
  struct Teile {
    std::shared_ptr<SelectableTextBlock> Ueberschrift, Text;
    std::vector<std::pair<std::shared_ptr<RadioButton>, Wert>> Optionen;
    std::vector<std::pair<std::shared_ptr<Button>, Wert>> Knoepfe;
    std::shared_ptr<Button> Standardknopf;
    std::shared_ptr<ProgressBar> Fortschritt;
    std::shared_ptr<CheckBox> Bestaetigung;
    std::shared_ptr<PathIcon> Fusssymbol;
    std::shared_ptr<SelectableTextBlock> Fusstext;
    std::shared_ptr<Grid> Fussgitter;
    std::u16string DetailsSchluessel;
    std::shared_ptr<DetailsAnsicht> Details;
    bool Fertig = false;
  };
  Aufgabenkarte();
  // The symbol of a task-dialog kind (0 none, 1 information, 2 warning, 3 error, 4 shield).
  static Zeichen Symbol(std::int32_t art);

  // The task shown; without one the card shows a plain empty card of kind 0.
  const std::shared_ptr<IAufgabe>& get_Aufgabe() const noexcept { return aufgabe_; }
  void set_Aufgabe(std::shared_ptr<IAufgabe> aufgabe) { aufgabe_ = std::move(aufgabe); }
  std::u16string get_Ueberschrift() const { return GetValue(UeberschriftProperty); }
  void set_Ueberschrift(std::u16string t) { SetValue(UeberschriftProperty, std::move(t)); }
  std::u16string get_Text() const { return GetValue(TextProperty); }
  void set_Text(std::u16string t) { SetValue(TextProperty, std::move(t)); }

  // What the user and the caller left in a complete build's elements, taken when the
  // card lets them go and filled into the next complete build.
  struct Stand {
    std::optional<double> Fortschritt;
    bool Unbestimmt = false;
    std::optional<std::u16string> Details;
    std::optional<Wert> Option;  // the item of the checked option
    std::optional<bool> Bestaetigt;
  };

  Teile& get_Teile() noexcept { return teile_; }
  const Stand& get_Stand() const noexcept { return stand_; }
  // A template build starts: what the last one handed back goes, its state kept.
  void NeueTeile();
  // The template's final notice: its tree is complete, the card fills its texts and the
  // kept state in (telling the task nothing: it heard each choice when it was made).
  void TeileFertig();
  // From the details view: its expander opened (true) or closed.
  void DetailsOffen(const std::u16string& schluessel, bool offen) {
    if (aufgabe_) aufgabe_->DetailsOffen(schluessel, offen);
  }
  // From the build's option buttons and confirmation box: the task is told, except while
  // the card fills a build in.
  void OptionGeaendert(const Wert& kennung, bool an);
  void BestaetigungGeaendert(bool an);

  // A template that handed nothing back (another look) leaves no parts of an earlier build.
  void OnApplyTemplate() override;

 private:
  void Fuelle();
  void Merke();
  void FuelleStand();
  std::shared_ptr<IAufgabe> aufgabe_;
  Teile teile_;
  Stand stand_;
  bool gebaut_ = false;  // this build asked for new parts
  bool fuellt_ = false;  // the kept state goes into a build
};

class DetailsAnsicht : public StackPanel {
  OSTREL_KLASSE(DetailsAnsicht, StackPanel)

 public:
  DetailsAnsicht();
  const std::shared_ptr<Expander>& get_Expander() const noexcept { return expander_; }
  const std::shared_ptr<SelectableTextBlock>& get_Text() const noexcept { return text_; }

 private:
  std::shared_ptr<Expander> expander_;
  std::shared_ptr<SelectableTextBlock> text_;
};

enum class FlyoutPlacementMode : std::uint8_t { Auto = 0, Top = 1, Bottom = 2, Left = 3, Right = 4, Full = 5 };
std::string_view NameVon(FlyoutPlacementMode m) noexcept;

class FlyoutBase;
using FlyoutBasePtr = std::shared_ptr<FlyoutBase>;

// The flyout's registrations; the kind that shows is the menus' MenuFlyout.
class FlyoutBase : public OstrelObject {
  OSTREL_KLASSE(FlyoutBase, OstrelObject)

 public:
  static OstrelProperty<FlyoutPlacementMode>* const PlacementProperty;
  static const OstrelPropertyKey<bool>* const IsOpenPropertyKey;
  static const OstrelProperty<bool>* const IsOpenProperty;
  static OstrelProperty<FlyoutBasePtr>* const ContextFlyoutProperty;
};

}  // namespace ostrel::ui
