#pragma once
// The menu family: HeaderedItemsControl, Separator, MenuBase (the per-thread list of
// open menus and the window-wide press that closes them), MenuItem (header with its
// access key, check mark, gesture text, submenu in a Popup, pointer and keys) and
// ContextMenu with ContextMenuService (right-button release, Apps, Shift+F10). UI
// thread only; the registries are per thread and hold menus weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ereignis.h"
#include "ui/controls/border.h"
#include "ui/controls/items/items_control.h"
#include "ui/controls/popup.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/input/menuequelle.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/systemmenue.h"

namespace ostrel::ui {

class EingabeVerwaltung;
class TextBoxBase;

class HeaderedItemsControl : public ItemsControl {
  OSTREL_KLASSE(HeaderedItemsControl, ItemsControl)

 public:
  static OstrelProperty<Wert>* const HeaderProperty;
  static OstrelProperty<DataTemplatePtr>* const HeaderTemplateProperty;
  static OstrelProperty<std::optional<std::u16string>>* const HeaderStringFormatProperty;

  Wert get_Header() const { return GetValue(HeaderProperty); }
  void set_Header(Wert kopf) { SetValue(HeaderProperty, std::move(kopf)); }
  // A text header becomes the accessible name.
  virtual void OnHeaderChanged(const Wert& neu);
};

class Separator : public Control, public IMenuepunkt {
  OSTREL_KLASSE(Separator, Control)

 public:
  Separator();
  ControlTemplatePtr get_StandardVorlage() const override;

  Menuepunktart get_Art() const override { return Menuepunktart::Separator; }
  bool get_Sichtbar() const override;
  std::optional<std::u16string> get_Kopftext() const override { return std::nullopt; }
  std::u16string get_Druckform() const override { return u"Separator"; }
};

enum class MenuItemRole : std::uint8_t { TopLevelItem = 0, TopLevelHeader = 1, SubmenuItem = 2, SubmenuHeader = 3 };
std::string_view NameVon(MenuItemRole r) noexcept;

class MenuItem;

class MenuBase : public ItemsControl, public IMenue {
  OSTREL_KLASSE(MenuBase, ItemsControl)

 public:
  // Read by native menus: the containers, or the items themselves.
  std::int32_t get_Anzahl() const override;
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t i) const override;
  static std::shared_ptr<IMenuepunkt> PunktVon(const ItemsControl& c, std::int32_t i);

  static constexpr std::int32_t HoechsteKette = 1024;

  MenuBase();
  // Closes every submenu, leaves the open list, gives focus back when asked and held.
  virtual void SchliesseAlle(bool fokusZurueck);
  bool get_HatFokus() const;

  static void Angemeldet(MenuBase& menue);
  static void Abmelden(MenuBase& menue);
  static void PruefeAnmeldung(MenuBase& menue);
  static bool Enthaelt(const MenuBase& menue, const Visual* element) noexcept;
  static void DruckIrgendwo(UIElement& wurzel, PointerEventArgs& e);
  // The thread's open menus, oldest first (for the checks of tests).
  static std::vector<MenuBase*> Offene();

  bool IsItemItsOwnContainerOverride(const Wert& item) override;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override;
  void PrepareContainerForItemOverride(UIElement& container, const Wert& item) override;

  // The window-wide press and move handlers (done by the first menu or item made).
  static void RegistriereWurzel();
};

class ContextMenu;

class MenuItem : public HeaderedItemsControl, public IMenuepunkt, public IMenue {
  OSTREL_KLASSE(MenuItem, HeaderedItemsControl)

 public:
  // ----- what native menus read
  Menuepunktart get_Art() const override { return Menuepunktart::MenuItem; }
  bool get_Sichtbar() const override;
  std::optional<std::u16string> get_Kopftext() const override;
  std::u16string get_Druckform() const override;
  std::u16string get_InputGestureText() const override { return GetValue(InputGestureTextProperty); }
  bool get_IsEnabled() const override { return GetValue(UIElement::IsEnabledProperty); }
  bool get_IsCheckable() const override { return GetValue(IsCheckableProperty); }
  bool get_IsChecked() const override { return GetValue(IsCheckedProperty); }
  bool get_HasItems() const override { return ItemsControl::get_HasItems(); }
  const IMenue* get_Untermenue() const override { return get_HasItems() ? this : nullptr; }
  void Betaetige() override { OnClick(*this); }
  std::int32_t get_Anzahl() const override;
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t i) const override;

  static constexpr std::int32_t HoechsteTiefe = 32;
  static constexpr std::int32_t HoechsteKette = 1024;
  static constexpr const char* ZuTief = "Untermenüs sind höchstens 32 Ebenen tief.";
  static constexpr double Ziehschwelle = 4;

  static OstrelProperty<bool>* const IsCheckableProperty;
  static OstrelProperty<bool>* const IsCheckedProperty;
  static OstrelProperty<graphics::GeometryPtr>* const IconProperty;
  static OstrelProperty<std::u16string>* const InputGestureTextProperty;
  static const OstrelPropertyKey<std::u16string>* const AngezeigteGestePropertyKey;
  static const OstrelProperty<std::u16string>* const AngezeigteGesteProperty;
  static OstrelProperty<bool>* const IsSubmenuOpenProperty;
  static const OstrelPropertyKey<MenuItemRole>* const RolePropertyKey;
  static const OstrelProperty<MenuItemRole>* const RoleProperty;
  static const OstrelPropertyKey<Wert>* const AnzeigeKopfPropertyKey;
  static const OstrelProperty<Wert>* const AnzeigeKopfProperty;
  static RoutedEvent<RoutedEventArgs>* const ClickEvent;

  // The shown text and the access key of a header text ("_Datei" → "Datei", 'D').
  struct Kopfzeile {
    std::u16string Text;
    std::optional<char32_t> Zugriffstaste;
  };
  static Kopfzeile ZerlegeKopf(std::u16string_view kopf);

  MenuItem();
  // An item showing the text as it is (an underscore in it is no access-key marker),
  // enabled as given, whose Click runs the action (nothing when it is empty).
  static std::shared_ptr<MenuItem> MitText(std::u16string_view text, bool aktiv, std::function<void()> aktion);

  bool get_IsSubmenuOpen() const { return GetValue(IsSubmenuOpenProperty); }
  void set_IsSubmenuOpen(bool offen) { SetValue(IsSubmenuOpenProperty, offen); }
  MenuItemRole get_Role() const { return GetValue(RoleProperty); }
  std::optional<char32_t> get_Zugriffstaste() const noexcept { return zugriff_; }
  Popup* get_PopupTeil() const noexcept { return popup_.get(); }

  static void Betaetige(MenuItem& item, bool erstenFokussieren);
  static void OnClick(MenuItem& item);
  static std::optional<char32_t> Zeichen(Key taste) noexcept;
  static std::optional<char32_t> ZeichenAusText(std::int32_t codepunkt);
  static bool HatZugriffstaste(const MenuItem& item, char32_t zeichen);
  static bool ZugriffstasteDruecken(ItemsControl& itemsControl, char32_t zeichen);
  static ContextMenu* Wurzel(const MenuItem& item);
  static std::int32_t Tiefe(const MenuItem& item);
  static MenuItem* Nachbar(ItemsControl& itemsControl, std::int32_t richtung, const MenuItem* jetzt);
  static void WechsleLeiste(MenuItem& item, std::int32_t richtung);
  static MenuItem* ObersterKopf(MenuItem& item);
  static bool FokussiereErsten(MenuItem& item);
  static void PopupZu(MenuItem& item);
  static void Vorbereiten(UIElement& container, const Wert& item, const DataTemplatePtr& vorlage);
  static MenuItem* Kopf(const Visual* element);
  static void Zeile(VorlagenKontext* k, Border* flaeche, std::shared_ptr<FrameworkElement> haken,
                    std::shared_ptr<FrameworkElement> pfeil);
  static void Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche);
  // The menu items among the containers of a control, in item order.
  template <class F>
  static void JedesKind(ItemsControl& c, F&& f);

  void AktualisiereRolle();
  void AutomationNeu();
  void NeueGeste();

  void OnHeaderChanged(const Wert& neu) override;
  graphics::Size MeasureOverride(double breite, double hoehe) override;
  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;
  void OnItemsChanged(const SammlungsAenderung& aenderung) override;

 private:
  static void UntermenueGeaendert(MenuItem& item, bool offen);
  static void Gedrueckt(MenuItem& item, PointerEventArgs& e);
  static void Losgelassen(MenuItem& item, PointerEventArgs& e);
  static void Betreten(MenuItem& item, PointerEventArgs& e);
  static void Bewegt(MenuItem& item, PointerEventArgs& e);
  static void BetretenWirkt(MenuItem& item);
  static void TasteRunter(MenuItem& item, KeyEventArgs& e);
  static void TextRunter(MenuItem& item, TextInputEventArgs& e);
  friend class MenuBase;
  static void DruckBeginnt(PointerEventArgs& e);
  static void ZeigerBewegt(UIElement& wurzel, PointerEventArgs& e);

  std::optional<char32_t> zugriff_;
  bool obenInLeiste_ = false;
  std::shared_ptr<Popup> popup_;
  Abo popupZu_;
};

template <class F>
void MenuItem::JedesKind(ItemsControl& c, F&& f) {
  const std::int32_t n = c.get_Items().get_Count();
  for (std::int32_t i = 0; i < n; ++i)
    if (auto* m = dynamic_cast<MenuItem*>(c.get_ItemContainerGenerator().ContainerFromIndex(i))) f(*m);
}

// The element a context menu is placed at, held weakly: the target usually holds its
// menu (attached, or as its text or window menu), so a strong reference both ways
// would keep both alive for ever. Equal when both name the same element.
struct Platzierungsziel {
  std::weak_ptr<UIElement> Ziel;
  friend bool operator==(const Platzierungsziel& a, const Platzierungsziel& b) noexcept {
    return !a.Ziel.owner_before(b.Ziel) && !b.Ziel.owner_before(a.Ziel);
  }
  std::string ToString() const;
};

class ContextMenu : public MenuBase {
  OSTREL_KLASSE(ContextMenu, MenuBase)

 public:
  static constexpr const char* OhneZiel = "Das Kontextmenü braucht ein PlacementTarget in einem Fenster.";

  static OstrelProperty<bool>* const IsOpenProperty;
  static OstrelProperty<Platzierungsziel>* const PlacementTargetProperty;
  static OstrelProperty<PlacementMode>* const PlacementProperty;
  static OstrelProperty<double>* const HorizontalOffsetProperty;
  static OstrelProperty<double>* const VerticalOffsetProperty;

  class KontextEintrag : public OverlayEintrag {
    OSTREL_KLASSE(KontextEintrag, OverlayEintrag)

   public:
    KontextEintrag(UIElement* besitzer, ContextMenu* menue) : OverlayEintrag(besitzer), menue_(menue) {}
    graphics::Point Platziere(double breite, double hoehe, double kindBreite, double kindHoehe) override;
    void OnSchliessenVerlangt() override;
    void OnBesitzerVerloren() override;

   private:
    friend class ContextMenu;
    ContextMenu* menue_;
  };

  ContextMenu();
  ~ContextMenu() override;

  bool get_IsOpen() const { return GetValue(IsOpenProperty); }
  void set_IsOpen(bool offen) { SetValue(IsOpenProperty, offen); }
  // The target while it lives; null once it is gone or never set.
  std::shared_ptr<UIElement> get_PlacementTarget() const { return GetValue(PlacementTargetProperty).Ziel.lock(); }
  void set_PlacementTarget(const std::shared_ptr<UIElement>& ziel) {
    SetValue(PlacementTargetProperty, Platzierungsziel{ziel});
  }
  const std::shared_ptr<KontextEintrag>& get_Eintrag() const noexcept { return eintrag_; }
  [[nodiscard]] Abo add_Opened(std::function<void(ContextMenu&)> h) { return opened_.Abonniere(std::move(h)); }
  [[nodiscard]] Abo add_Closed(std::function<void(ContextMenu&)> h) { return closed_.Abonniere(std::move(h)); }

  void SchliesseAlle(bool fokusZurueck) override;
  // Where the entry goes in a layer of breite × hoehe for a menu of w × h; a menu
  // kind with placements of its own (the menu flyout's) overrides it.
  virtual graphics::Point Lage(double breite, double hoehe, double w, double h);
  ControlTemplatePtr get_StandardVorlage() const override;

 private:
  void Zeige();
  void Verberge();
  friend class ContextMenuService;
  std::shared_ptr<KontextEintrag> eintrag_;
  bool zielVomDienst_ = false;
  Ereignis<ContextMenu&> opened_;
  Ereignis<ContextMenu&> closed_;
};

// A menu bar. Items directly in it take the roles TopLevelItem and TopLevelHeader;
// the window's main menu and its system menu bar are the first visible bars under the
// window's content (breadth first) with IsMainMenu and Systemleiste set.
class Menu : public MenuBase, public ISystemmenue {
  OSTREL_KLASSE(Menu, MenuBase)

 public:
  static constexpr std::int32_t HoechsteSuche = 100'000;
  static OstrelProperty<bool>* const IsMainMenuProperty;
  static OstrelProperty<bool>* const SystemleisteProperty;

  Menu();
  ControlTemplatePtr get_StandardVorlage() const override;
  std::int32_t get_Anzahl() const override { return MenuBase::get_Anzahl(); }
  std::shared_ptr<IMenuepunkt> Punkt(std::int32_t i) const override { return MenuBase::Punkt(i); }
  void set_NativGezeigt(bool gezeigt) override;
  bool get_NativGezeigt() const noexcept { return nativ_; }

  static Menu* Hauptmenue(const Fensterwurzel& wurzel);
  static Menu* Systemmenue(const Fensterwurzel& wurzel);

  // Alt released alone or F10: leaves menu mode when the main menu holds focus (true),
  // else enters it (false; nothing to enter without a main menu).
  static bool UmschaltenMenuemodus(Fensterwurzel& wurzel);
  // Menu mode: the first enabled, visible top-level item takes focus; false when none.
  bool BetrittMenuemodus();
  // The window root's keys and text: the per-thread flag of Alt pressed alone, F10,
  // Alt with a letter or digit as an access key of the main menu.
  static void TasteImFenster(UIElement& wurzel, KeyEventArgs& e);
  static void TasteLosImFenster(UIElement& wurzel, KeyEventArgs& e);
  static void TextImFenster(UIElement& wurzel, TextInputEventArgs& e);
  // The thread's flag (for the checks of tests).
  static bool get_AltAllein() noexcept;

 private:
  bool nativ_ = false;
};

class ContextMenuService {
  OSTREL_WURZELKLASSE(ContextMenuService)

 public:
  static constexpr std::int32_t HoechsteKette = 1024;
  static OstrelProperty<std::shared_ptr<ContextMenu>>* const ContextMenuProperty;

  struct Fund {
    UIElement* Element = nullptr;
    std::shared_ptr<ContextMenu> Menue;
  };

  // Press and hold of a touch or pen contact on a window root: the menu opens after
  // HalteZeit at the contact point, unless the contact moved more than 8 pixels, another
  // contact came down or someone else took the capture. Elements are held weakly.
  class Halten final : public ITaktTeilnehmer, public std::enable_shared_from_this<Halten> {
   public:
    static constexpr std::int64_t HalteZeit = 500;
    static constexpr double Spielraum = 8;

    static void Beginne(UIElement& wurzel, PointerEventArgs& e);
    void Bewegt(PointerEventArgs& e);
    void Losgelassen(PointerEventArgs& e);
    bool Takt(std::int64_t jetzt) override;
    void Beende();
    bool get_Aktiv() const noexcept { return aktiv_; }

   private:
    void Oeffnen(EingabeVerwaltung& ev);
    EingabeVerwaltung* ev_ = nullptr;
    std::weak_ptr<Visual> ziel_;
    std::weak_ptr<Visual> menue_;
    std::weak_ptr<Visual> fang_;
    std::int64_t start_ = 0;
    std::uint32_t zeiger_ = 0;
    bool aktiv_ = false;
    bool schlucke_ = false;
    bool fangGemerkt_ = false;
    bool angemeldet_ = false;
    graphics::Point lage_;
  };
  static OstrelProperty<std::shared_ptr<Halten>>* const HaltenProperty;

  virtual ~ContextMenuService() = default;
  // NullArgumentFehler "element".
  static void SetContextMenu(UIElement* element, std::shared_ptr<ContextMenu> menue);
  // The element's own menu, else the text menu of a box of exactly the type TextBox.
  static std::optional<Fund> Finde(const Visual* element);
  // The context menu that shows a box's text menu, made on first use.
  static std::shared_ptr<ContextMenu> Textmenue(TextBoxBase& box);
  static void Oeffne(ContextMenu& menue, const std::shared_ptr<UIElement>& ziel, PlacementMode lage, double x, double y);
  // Installs the window-wide triggers (done by the first menu made; idempotent).
  static void Registriere();
};

}  // namespace ostrel::ui
