#pragma once
// The peers of the segment field: the field, whose focused descendant is its active
// part, and each part as a spin field with a number, a range and a text. Changes go
// through the field's own part operations, so a client edit behaves as typing does.

#include "ui/automation/automation_peer.h"

namespace ostrel::ui {

class Segmentfeld;
class Segmentzelle;

class SegmentfeldPeer : public UIElementAutomationPeer {
  OSTREL_KLASSE(SegmentfeldPeer, UIElementAutomationPeer)

 public:
  explicit SegmentfeldPeer(Segmentfeld* feld);
  // While the field has focus: the peer of its active part's cell.
  AutomationPeer* GetFokusNachfahre() const override;

 private:
  Segmentfeld* feld_;
};

class SegmentzellePeer : public UIElementAutomationPeer, public IValueProvider {
  OSTREL_KLASSE(SegmentzellePeer, UIElementAutomationPeer)

 public:
  static constexpr const char* Schreibgeschuetzt = "Wert setzen ist nicht möglich: Das Feld ist schreibgeschützt.";

  // The range pattern: the part's number, its range, steps of 1.
  class Zahlseite final : public IRangeValueProvider {
   public:
    explicit Zahlseite(SegmentzellePeer& peer) noexcept : peer_(peer) {}
    double get_Value() const override;
    double get_Minimum() const override;
    double get_Maximum() const override;
    double get_SmallChange() const override;
    double get_LargeChange() const override { return get_SmallChange(); }
    bool get_IsReadOnly() const override { return peer_.get_IsReadOnly(); }
    // Rounded half to even and clamped to 32 bits; not finite: nothing.
    void SetValue(double wert) override;

   private:
    SegmentzellePeer& peer_;
  };

  explicit SegmentzellePeer(Segmentzelle* zelle);
  AutomationRolle GetRolle() const override;
  std::u16string GetName() const override;
  std::int32_t GetPositionInSet() const override;
  std::int32_t GetSizeOfSet() const override;
  AutomationZustand GetZustand() const override;
  bool SetFocus() override;
  IMuster* GetPattern(PatternInterface art) override;

  // Both patterns: true without a field, for a read-only or disabled field.
  bool get_IsReadOnly() const override;
  std::u16string get_Value() const override;
  void SetValue(const std::u16string& wert) override;

  // The enabled and read-only check before every change.
  static void Pruefe(const Segmentfeld& feld);

 private:
  Segmentfeld* Feld() const;
  bool Bearbeitbar() const;
  Segmentzelle* zelle_;
  Zahlseite zahl_{*this};
};

}  // namespace ostrel::ui
