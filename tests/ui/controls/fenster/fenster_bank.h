/*
 * Plays both sides of a window in the tests. A window shown on a HeadlessHost is driven through
 * Nativ, and Erwarte starts the Sammle coroutine on its dialog task and returns a shared Ergebnis
 * that fills in later. Completions are posted, so a test calls Laufe before it reads that result.
 * Doppelhost hands out Doppelfenster objects instead, whose Protokoll gives the order of calls and
 * whose WirftBei picks the call that fails.
 */
#pragma once
// What the window tests share: a dispatcher for the posted dialog completions, a
// headless host, windows made on it, a host window double that records and can fail,
// and a way to collect an awaited dialog result.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/aufgabe.h"
#include "ui/controls/fenster/window.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui::test {

inline std::shared_ptr<Window> NeuesFenster(double breite = 400, double hoehe = 300) {
  auto w = std::make_shared<Window>();
  w->SetValue(FrameworkElement::WidthProperty, breite);
  w->SetValue(FrameworkElement::HeightProperty, hoehe);
  return w;
}

// The casts are unchecked: the window must be connected, and to a HeadlessHost, not to a
// Doppelhost.
inline HeadlessFenster& Nativ(Window& w) { return static_cast<HeadlessFenster&>(w.get_Verbindung()->get_Fenster()); }

// Keeps the result of an awaited dialog; `Fertig` counts completions.
struct Ergebnis {
  // The outer optional is empty until the dialog ends; the inner one is the dialog's own answer,
  // which can be empty too.
  std::optional<std::optional<bool>> Wert;
  int Fertig = 0;
};

// Both parameters are taken by value, so the coroutine frame owns them after Erwarte has returned.
inline Aufgabe<void> Sammle(Aufgabe<std::optional<bool>> a, std::shared_ptr<Ergebnis> ziel) {
  std::optional<bool> w = co_await std::move(a);
  ziel->Wert = w;
  ++ziel->Fertig;
}

inline std::shared_ptr<Ergebnis> Erwarte(Aufgabe<std::optional<bool>> a) {
  auto e = std::make_shared<Ergebnis>();
  // An exception from the dialog is dropped here and shows only as `Fertig` staying 0.
  StarteFrei(Sammle(std::move(a), e), [](std::exception_ptr) {});
  return e;
}

// A host window that records the calls and, when told, throws from one of them.
class Doppelfenster final : public IHostWindow, public IHostSystemmenue {
 public:
  std::vector<std::string> Protokoll;
  std::string WirftBei;
  bool Entsorgt = false;
  int SystemmenueGesetzt = 0;
  std::function<std::shared_ptr<const IMenue>()> BaueSystemmenue;

  // Records before it throws, so the refused call is in the log too. The whole string is compared:
  // a state change matches only with its number, as in "SetzeZustand 2".
  void Ruf(const std::string& was) {
    Protokoll.push_back(was);
    if (was == WirftBei) throw UngueltigeOperation("Das Doppel verweigert " + was + ".");
  }
  void Zeige() override { Ruf("Zeige"); }
  void FordereBildAn() override {}
  void ZeigeBereiche(std::span<const raster::PixelRechteck>, std::shared_ptr<const raster::PixelFlaeche>) override {}
  void SetzeTitel(std::u16string) override { Ruf("SetzeTitel"); }
  void SetzeGroesse(double, double) override { Ruf("SetzeGroesse"); }
  void SetzeZustand(WindowState z) override { Ruf("SetzeZustand " + std::to_string(static_cast<int>(z))); }
  void SetzeBesitzer(IHostWindow*) override { Ruf("SetzeBesitzer"); }
  void Aktiviere() override { Ruf("Aktiviere"); }
  graphics::Size get_Groesse() const override { return {0, 0}; }
  double get_Skalierung() const override { return 1; }
  void Dispose() override {
    if (Entsorgt) return;
    // Set before the event is raised, so a handler that disposes again returns at once and
    // Geschlossen is reported a single time.
    Entsorgt = true;
    Protokoll.push_back("Dispose");
    Geaendert.Ausloesen(FensterAenderung{FensterAenderungsArt::Geschlossen, {0, 0}, 1});
  }
  void SetzeSystemmenue(std::function<std::shared_ptr<const IMenue>()> baue) override {
    ++SystemmenueGesetzt;
    BaueSystemmenue = std::move(baue);
  }
};

class Doppelhost final : public IOstrelHost {
 public:
  std::vector<std::shared_ptr<Doppelfenster>> Fenster;
  std::string WirftBei;
  std::shared_ptr<IHostWindow> ErzeugeFenster(const FensterOptionen&) override {
    auto f = std::make_shared<Doppelfenster>();
    // Copied at creation: a later change to the host's WirftBei reaches only windows made after
    // it.
    f->WirftBei = WirftBei;
    Fenster.push_back(f);
    return f;
  }
  void Starte(std::function<void()> start) override { start(); }
};

struct Fensterbank {
  std::shared_ptr<Dispatcher> dispatcher =
      Dispatcher::get_Aktuell() ? Dispatcher::get_Aktuell()->get_Geteilt() : Dispatcher::Erzeuge();
  HeadlessHost host;
  ~Fensterbank() {
    // A completion may post further work, hence several rounds; the limit of 8 keeps work that
    // reposts itself from hanging the test.
    for (int i = 0; i < 8 && dispatcher->get_Anzahl() > 0; ++i) dispatcher->Abarbeiten();
  }
  void Laufe() {
    for (int i = 0; i < 8 && dispatcher->get_Anzahl() > 0; ++i) dispatcher->Abarbeiten();
  }
};

}  // namespace ostrel::ui::test
