#pragma once
// The toolkit's top-level element: a content control that is always the root of its own
// tree and is shown on one native window through a FensterVerbindung. It owns the life
// cycle around that link (show, the close query, owned windows, modal dialogs with a
// result, the owner chain, the first position, host size to Width/Height) and the
// window's keys: default and cancel buttons, access keys and the window menu.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/aufgabe.h"
#include "base/ereignis.h"
#include "base/zusage.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/fenster/fenstermenue.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/hosts/ostrel_app.h"
#include "ui/input/fensterwurzel.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

struct CancelEventArgs {
  bool Cancel = false;
};

class Window : public ContentControl,
               public IFensterQuelle,
               public IFensterInhalt,
               public IHauptfenster,
               public IBarriereFenster {
  OSTREL_KLASSE(Window, ContentControl)

 public:
  static constexpr double StandardBreite = 800;
  static constexpr double StandardHoehe = 600;
  static constexpr double HoechsteLage = 1'000'000;
  static constexpr std::int32_t HoechsteKette = 1024;
  static constexpr std::int32_t Suchbudget = 1'000'000;

  static constexpr const char* MeldungGeschlossen = "Ein geschlossenes Fenster lässt sich nicht wieder zeigen.";
  static constexpr const char* MeldungWurzel = "Ein Fenster ist immer eine Wurzel; es darf keinen Elternteil haben.";
  static constexpr const char* MeldungSchonOffen = "Das Fenster ist schon offen; ein Dialog muss neu gezeigt werden.";
  static constexpr const char* MeldungKeinDialog =
      "DialogResult gilt nur für ein Fenster, das mit ZeigeDialogAsync gezeigt wird.";
  static constexpr const char* MeldungDialogBesitzer = "Der Besitzer eines offenen Dialogs lässt sich nicht ändern.";
  static constexpr const char* MeldungGeschlossenerBesitzer = "Ein geschlossenes Fenster kann nicht Besitzer sein.";
  static constexpr const char* MeldungKetteZuTief = "Die Besitzerkette ist zu tief.";
  static constexpr const char* MeldungZyklus =
      "Ein Fenster kann nicht sich selbst oder einem seiner besessenen Fenster gehören.";

  static OstrelProperty<std::u16string>* const TitleProperty;
  static OstrelProperty<WindowState>* const WindowStateProperty;
  static const OstrelPropertyKey<bool>* const IsActivePropertyKey;
  static const OstrelProperty<bool>* const IsActiveProperty;
  static OstrelProperty<double>* const LeftProperty;
  static OstrelProperty<double>* const TopProperty;
  static OstrelProperty<bool>* const ShowInTaskbarProperty;
  static OstrelProperty<bool>* const TopmostProperty;
  static OstrelProperty<WindowStyle>* const WindowStyleProperty;
  static OstrelProperty<bool>* const ShowActivatedProperty;

  Window();
  ~Window() override;

  // Null: NullArgumentFehler "host".
  void Show(IOstrelHost* host);
  void Show(IOstrelHost& host) override { Show(&host); }
  bool Close();
  Aufgabe<std::optional<bool>> ZeigeDialogAsync(IOstrelHost* host);

  std::optional<bool> get_DialogResult() const noexcept { return dialogResult_; }
  void set_DialogResult(std::optional<bool> wert);

  const std::shared_ptr<Window>& get_Owner() const noexcept { return owner_; }
  void set_Owner(std::shared_ptr<Window> owner);
  std::vector<std::shared_ptr<Window>> get_OwnedWindows() const;

  bool get_IstGeschlossen() const noexcept { return geschlossen_; }
  bool get_IstVerbunden() const noexcept { return verbindung_ != nullptr; }
  bool get_IstDialog() const noexcept { return dialog_.has_value(); }
  bool get_FragtSchliessen() const noexcept { return frageLaeuft_; }
  FensterVerbindung* get_Verbindung() const noexcept { return verbindung_.get(); }
  IOstrelHost* get_Host() const noexcept { return host_; }
  // The message box's windows, which the window menu and copying treat as such.
  bool get_IstMeldung() const noexcept { return istMeldung_; }

  // The element itself or its nearest ancestor that is a window (1024 elements at most).
  static Window* FensterVon(Visual* element);

  [[nodiscard]] Abo add_Closing(std::function<void(CancelEventArgs&)> h) { return closing_.Abonniere(std::move(h)); }
  [[nodiscard]] Abo add_Closed(std::function<void()> h) { return closed_.Abonniere(std::move(h)); }
  [[nodiscard]] Abo add_LageGeaendert(std::function<void()> h) { return lageGeaendert_.Abonniere(std::move(h)); }

  // IFensterQuelle
  std::u16string get_Title() const override { return GetValue(TitleProperty); }
  bool get_ShowInTaskbar() const override { return GetValue(ShowInTaskbarProperty); }
  bool get_Topmost() const override { return GetValue(TopmostProperty); }
  WindowStyle get_WindowStyle() const override { return GetValue(WindowStyleProperty); }
  bool get_ShowActivated() const override { return GetValue(ShowActivatedProperty); }
  graphics::Size get_Wunschgroesse() const override;
  std::shared_ptr<UIElement> get_Element() override;

  // IBarriereFenster: the accessibility tree shows an open dialog as one.
  bool get_IstOffenerDialog() const noexcept override { return dialog_.has_value(); }
  bool get_IstMeldungsfenster() const noexcept override { return istMeldung_; }

  // IFensterInhalt
  void PasseAnFlaeche() override;
  void StandardTaste(KeyEventArgs& e) override { StandardTaste(*this, e); }
  void SystemTaste(KeyEventArgs& e) override { SystemTaste(*this, e); }

  // ----- keys
  static bool StandardTaste(Window& fenster, KeyEventArgs& e);
  static void AktualisiereStandard(Window& fenster);
  static void KeinStandardWirksam(Window& fenster);
  // The default (or, with abbruch, the cancel) button: enabled, visible, smallest
  // TabIndex, first in tree order among equals.
  static Button* Besuche(Visual& element, bool abbruch, Button* beste, std::int32_t& budget, std::int32_t tiefe);
  static void SetzeWirksam(Visual& element, Button* beste, bool aktiv, std::int32_t& budget, std::int32_t tiefe);
  static bool NimmtEnterSelbst(Visual* element);
  static void SystemTaste(Window& fenster, KeyEventArgs& e);
  static bool OeffneFenstermenue(Window& fenster);
  static ContextMenu& Systemmenue(Window& fenster);
  // A new item with the text as it is, enabled as given, whose Click runs the action.
  static std::shared_ptr<MenuItem> Eintrag(Standardtext text, bool aktiv, std::function<void()> aktion);
  // The window's own entries (any items a context menu shows), made empty on first read.
  BeobachtbareListe& get_SystemMenuItems();
  Button* get_StandardKnopf() const noexcept { return static_cast<Button*>(standardKnopf_.lock().get()); }

  // ----- slots
  virtual void OnClosing(CancelEventArgs& e);
  virtual void OnSchliessenAbgelehnt() {}

  void OnThemeChanged(const Theme* alt, const Theme* neu) override;
  void SchreibrichtungGeaendert() override;
  ControlTemplatePtr get_StandardVorlage() const override;
  bool get_HaeltEigeneNamen() const noexcept override { return true; }

 protected:
  void set_IstMeldung(bool ja) noexcept { istMeldung_ = ja; }
  // True when refused.
  bool FrageSchliessen();

 private:
  friend class MessageBox;
  void VomHostGroesse(double w, double h);
  void VomHostZustand(WindowState zustand);
  void VomHostAktiv(bool aktiv);
  void VomHostSchliessen(SchliessenArgs& e);
  void VomHostGeschlossen();
  void VomHostLage(double x, double y);
  template <class F>
  void VomHost(F&& aktion);

  void Beende();
  void BeendeBesessene();
  void BeendeDialog();
  bool BesesseneBrechenAb();
  void LageVorDemZeigen();
  void TrenneAbos();
  void LegeVerbindungAb(std::unique_ptr<FensterVerbindung> v);

  void TitelGeaendert();
  void ZustandGesetzt();
  void LageGesetzt();
  void GroesseGesetzt();
  void MindestgroesseGesetzt();
  void EntferneBesessenes(Window* w);

  IOstrelHost* host_ = nullptr;
  std::unique_ptr<FensterVerbindung> verbindung_;
  std::vector<std::shared_ptr<FensterVerbindung>> abgelegt_;
  std::vector<Abo> abos_;
  std::vector<Abmeldung> eigeneAbos_;
  std::shared_ptr<Window> owner_;
  std::unique_ptr<std::vector<std::weak_ptr<Window>>> besessene_;
  std::optional<Zusage<std::optional<bool>>> dialog_;
  std::optional<bool> dialogResult_;
  bool geschlossen_ = false;
  bool frageLaeuft_ = false;
  bool vomHost_ = false;
  bool istMeldung_ = false;
  bool groesseBekannt_ = false, lageBekannt_ = false;
  double hostBreite_ = 0, hostHoehe_ = 0, hostX_ = 0, hostY_ = 0;

  std::weak_ptr<Visual> standardKnopf_;
  std::shared_ptr<BeobachtbareListe> systemMenuItems_;
  std::shared_ptr<ContextMenu> menue_;

  Ereignis<CancelEventArgs&> closing_;
  Ereignis<> closed_;
  Ereignis<> lageGeaendert_;
};

}  // namespace ostrel::ui
