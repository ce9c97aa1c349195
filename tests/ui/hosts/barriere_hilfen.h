#pragma once
// A window of test elements for the accessibility tree: a probe element whose peer offers
// the patterns a case asks for, answers from fields the case sets, and can be told to
// fail a read; the window bank around it, the tree and a recorder of its batches.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/automation/automation_peer.h"
#include "ui/core/anwendung.h"
#include "ui/hosts/barrierebaum.h"

namespace ostrel::ui::test {

class Probe;

class ProbePeer final : public UIElementAutomationPeer,
                        public IValueProvider,
                        public IInvokeProvider,
                        public IToggleProvider,
                        public IExpandCollapseProvider,
                        public IScrollProvider,
                        public ITextProvider,
                        public ITextAttributeProvider,
                        public ISelectionProvider,
                        public ISelectionItemProvider,
                        public IGridProvider,
                        public IGridItemProvider {
 public:
  explicit ProbePeer(Probe* p);
  Probe& P() const;

  AutomationRolle GetRolle() const override;
  std::u16string GetName() const override;
  AutomationOrientation GetOrientation() const override;
  std::int32_t GetPositionInSet() const override;
  AutomationPeer* GetFokusNachfahre() const override;
  IMuster* GetPattern(PatternInterface art) override;

  std::u16string get_Value() const override;
  bool get_IsReadOnly() const override { return false; }
  void SetValue(const std::u16string& wert) override;
  // The range pattern answers apart: its value has another type than the text's.
  class Bereich final : public IRangeValueProvider {
   public:
    explicit Bereich(ProbePeer& p) : p_(p) {}
    double get_Value() const override;
    double get_Minimum() const override;
    double get_Maximum() const override;
    double get_SmallChange() const override;
    double get_LargeChange() const override { return 10; }
    bool get_IsReadOnly() const override { return false; }
    void SetValue(double wert) override;

   private:
    ProbePeer& p_;
  };
  Bereich bereich_{*this};
  void Invoke() override;
  ToggleState get_ToggleState() const override;
  void Toggle() override;
  ExpandCollapseState get_ExpandCollapseState() const override { return ExpandCollapseState::Collapsed; }
  void Expand() override;
  void Collapse() override;
  double get_HorizontalScrollPercent() const override { return -1; }
  double get_VerticalScrollPercent() const override { return 150; }
  double get_HorizontalViewSize() const override { return 100; }
  double get_VerticalViewSize() const override { return 40; }
  bool get_HorizontallyScrollable() const override { return false; }
  bool get_VerticallyScrollable() const override { return true; }
  void Scroll(ScrollAmount h, ScrollAmount v) override;
  void SetScrollPercent(double h, double v) override;
  std::int32_t get_TextLength() const override;
  std::int32_t get_SelectionStart() const override { return 1; }
  std::int32_t get_SelectionLength() const override { return 2; }
  void Select(std::int32_t start, std::int32_t length) override;
  Textattribute Attribute(std::int32_t index, std::int32_t& anfang, std::int32_t& ende) const override;
  void Zeile(std::int32_t index, std::int32_t& anfang, std::int32_t& ende) const override;
  bool get_CanSelectMultiple() const override { return true; }
  bool get_IsSelectionRequired() const override { return false; }
  std::vector<UIElement*> GetSelection() const override;
  UIElement* get_SelectionContainer() const override;
  void Select() override;
  void AddToSelection() override;
  void RemoveFromSelection() override;
  std::int32_t get_RowCount() const override { return 3; }
  std::int32_t get_ColumnCount() const override { return -2; }
  std::int32_t get_Row() const override;
  std::int32_t get_Column() const override;
  UIElement* get_ContainingGrid() const override { return nullptr; }
};

// An element whose peer answers from these fields; its children are placed at `lagen`.
class Probe : public Feld {
  OSTREL_KLASSE(Probe, Feld)

 public:
  explicit Probe(std::string name = "probe", double w = 0, double h = 0) : Feld(std::move(name), w, h) {}
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override { return std::make_shared<ProbePeer>(this); }

  std::set<PatternInterface> muster;
  AutomationRolle rolle = AutomationRolle::Gruppe;
  std::optional<std::u16string> name;  // else the automation data's
  std::u16string wert;
  double bereich = 0, minimum = 0, maximum = 10, klein = 1;
  std::int32_t position = 0;
  std::int32_t zeile = -1, spalte = -1;
  AutomationOrientation ausrichtung = AutomationOrientation::None;
  ToggleState umschalten = ToggleState::Off;
  std::function<void()> beimNamen;         // runs inside GetName (may throw, may change the tree)
  std::function<void(const char*)> aktion;  // runs inside every action (may throw)
  std::vector<std::string> protokoll;       // the actions carried out, with their arguments
  std::vector<UIElement*> gewaehlt;
  UIElement* behaelter = nullptr;
  AutomationPeer* fokusNachfahre = nullptr;

  void Tue(std::string was) {
    if (aktion) aktion(was.c_str());
    protokoll.push_back(std::move(was));
  }
};

inline std::shared_ptr<Probe> NeueProbe(std::string name, AutomationRolle rolle, double w = 10, double h = 10) {
  auto p = std::make_shared<Probe>(std::move(name), w, h);
  p->rolle = rolle;
  return p;
}

// The bank and its tree; every batch copied as it arrived, every report counted.
struct Baumbank {
  std::shared_ptr<Feld> inhalt;
  Fensterbank bank;
  std::shared_ptr<Barrierebaum> baum;
  std::vector<std::vector<BarriereEreignis>> stapel;
  std::vector<BarriereStandPtr> staende;
  std::vector<std::string> meldungen;
  int anforderungen = 0;
  bool behandeln = true;
  Abo abo1, abo2, abo3;

  explicit Baumbank(std::shared_ptr<Feld> i, double w = 400, double h = 300)
      : inhalt(i), bank(i, w, h), baum(std::make_shared<Barrierebaum>(bank.wurzel)) {
    abo1 = baum->add_Ereignisse([this](const BarriereStandPtr& s, std::span<const BarriereEreignis> e) {
      stapel.emplace_back(e.begin(), e.end());
      staende.push_back(s);
    });
    abo2 = baum->add_AktualisierungAngefordert([this] { ++anforderungen; });
    abo3 = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
      try {
        std::rethrow_exception(e.Exception);
      } catch (const std::exception& f) {
        meldungen.push_back(f.what());
      }
      e.Handled = behandeln;
    });
  }
  ~Baumbank() {
    if (baum->get_Aktiv()) baum->Deaktiviere();
  }
  const BarriereStand& Stand() const { return *baum->get_Stand(); }
  // Layout, mark and update, as the binding does after a frame that drew.
  bool Neu() {
    bank.Layout();
    baum->set_Veraendert(true);
    return baum->Aktualisiere();
  }
  static std::int32_t Id(const UIElement& e) { return e.get_AutomationPeer() ? e.get_AutomationPeer()->get_Id() : 0; }
  const BarriereKnoten* Knoten(const UIElement& e) const { return Stand().Finde(Id(e)); }
};

}  // namespace ostrel::ui::test
