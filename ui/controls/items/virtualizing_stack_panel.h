#pragma once
// The items host of list-like controls. It stacks one row per item, each as wide as
// the panel, but realises containers only for the rows in and near the viewport (at
// most 1000 from the first visible one, plus `Puffer` above and below), estimates the
// rest through its row-height store, and scrolls itself: its scroll viewer reads and
// sets `Offset` and the panel places its rows relative to it. Containers of rows
// that leave are collapsed and pooled (at most 2 × `Puffer` + 4) for the next rows.
// It belongs to the items control whose `ItemsOwner` it is and makes, prepares and
// clears containers only through that control.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/items/zeilenhoehen.h"
#include "ui/layout/panel.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

class ItemsControl;
struct SammlungsAenderung;

// The pool and the four container operations.
class VirtualizingPanel : public Panel {
  OSTREL_KLASSE(VirtualizingPanel, Panel)

 public:
  static constexpr const char* OhneBesitzer = "Das Panel gehört zu keinem ItemsControl.";

  // The container for the item at the index: the item itself when it is its own
  // container, else one from the pool or a new one; a visible child, prepared.
  std::shared_ptr<UIElement> Realisiere(std::int32_t index);
  // Clears the container through the owner, then pools it collapsed, or removes it
  // when it is its own item.
  void Gib(UIElement* container);
  void LeereVorrat();
  void BeschneideVorrat(std::int32_t hoechstens);
  const std::vector<std::shared_ptr<UIElement>>& get_Vorrat() const noexcept { return vorrat_; }

 protected:
  VirtualizingPanel() = default;
  ItemsControl* get_Besitzer() const;

 private:
  void Hinaus(const std::shared_ptr<UIElement>& c);
  std::vector<std::shared_ptr<UIElement>> vorrat_;
};

class VirtualizingStackPanel : public VirtualizingPanel, public IVerschiebendeKinder {
  OSTREL_KLASSE(VirtualizingStackPanel, VirtualizingPanel)

 public:
  static constexpr std::int32_t HoechsteZeilen = 1000;
  static constexpr std::int32_t HoechsteDurchgaenge = 3;
  static constexpr double Schiebegenauigkeit = 1e-6;

  static OstrelProperty<double>* const ZeilenhoeheProperty;
  static OstrelProperty<std::int32_t>* const PufferProperty;

  struct Eintrag {
    std::int32_t Index = -1;
    std::shared_ptr<UIElement> Container;
    friend bool operator==(const Eintrag&, const Eintrag&) = default;
    std::string ToString() const;
  };

  VirtualizingStackPanel();
  ~VirtualizingStackPanel() override;

  // ----- the owner's
  void OnItemsChanged(const SammlungsAenderung& aenderung);
  void BringIndexIntoView(std::int32_t index);
  UIElement* ContainerFuerIndex(std::int32_t index) const;
  std::int32_t IndexVonContainer(const UIElement* container) const;
  void HostVerloren();
  double get_WirksameZeilenhoehe() const noexcept { return std::isnan(wirksam_) ? 0 : wirksam_; }

  // ----- the scroll viewer's
  graphics::Point get_Offset() const override { return {0, offset_}; }
  void set_Offset(graphics::Point offset) override;
  graphics::Size get_Extent() const override { return inhalt_; }
  graphics::Point get_KinderVersatz() const override;
  bool get_EbeneMoeglich() const override;
  const graphics::Size& get_Inhaltsgroesse() const noexcept { return inhalt_; }

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;

  // ----- what tests and the tree's seam look at
  const std::vector<Eintrag>& get_Aktive() const noexcept { return aktive_; }
  Zeilenhoehen& Karte() noexcept { return karte_; }
  double get_Sichthoehe() const noexcept { return sicht_; }
  std::int32_t get_Zielindex() const noexcept { return ziel_; }
  double get_Gesamthoehe();
  // The element tree's question during arrange: is this move of a child the pending
  // shift? Marks the child moved either way.
  bool Verschoben(const graphics::Rect& alt, const graphics::Rect& neu, bool groesseGleich);
  bool get_Schiebt() const noexcept { return verschiebung_; }
  void set_KindVerschoben(bool wert) noexcept { kindVerschoben_ = wert; }

 private:
  void Synchronisiere();
  void ErneuereAktive(std::int32_t n);
  double MissErsteZeile(double breite);
  void Zeige(std::int32_t index, std::int32_t n);
  void Bereich(std::int32_t n, std::int32_t& erster, std::int32_t& ende);
  void Stapele(std::int32_t erster, std::int32_t ende, double breite, double hoehe, bool variabel, double& breitest);
  void Begrenze(std::int32_t n);

  std::vector<Eintrag> aktive_;
  std::vector<Eintrag> folge_;
  Zeilenhoehen karte_;
  double offset_ = 0;
  double sicht_ = 0;
  double wirksam_ = std::numeric_limits<double>::quiet_NaN();
  std::int32_t ziel_ = -1;
  bool veraltet_ = false;
  bool inMessung_ = false;
  bool kindVerschoben_ = false;
  bool offen_ = false;  // the last measure's passes did not settle
  graphics::Size inhalt_;
  graphics::Point versatz_;
  bool verschiebung_ = false;
  graphics::Point schiebe_;
};

}  // namespace ostrel::ui
