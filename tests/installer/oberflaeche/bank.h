#pragma once
// What the page tests share: a scratch home (HOME points there, so the window's own
// environment, cache and log lie inside it), the UI thread's dispatcher, a headless host,
// the main window shown on it, pumping until a condition holds, clicks and keys sent
// into the headless window, and finding elements by text.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "installer/befehlszeile.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "installer/oberflaeche/seiten.h"
#include "tests/installer/hilfen.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/themes/fluent.h"

namespace ostrel::installer::test {

// Every element below `wurzel` (the visual tree, templates included), depth first.
inline void Besuche(ui::Visual& wurzel, const std::function<void(ui::Visual&)>& tue) {
  tue(wurzel);
  for (std::int32_t i = 0; i < wurzel.get_Kinderzahl(); ++i)
    if (ui::Visual* k = wurzel.GetVisualChild(i)) Besuche(*k, tue);
}

// The text a button or check box shows, or a text block's text.
inline std::u16string TextVon(ui::Visual& v) {
  if (auto* t = dynamic_cast<ui::TextBlock*>(&v)) return t->GetValue(ui::TextBlock::TextProperty);
  if (auto* c = dynamic_cast<ui::ContentControl*>(&v)) {
    if (const auto* s = c->get_Content().Als<std::u16string>()) return *s;
  }
  return {};
}

template <class T>
T* Finde(ui::Visual& wurzel, const std::u16string& text) {
  T* gefunden = nullptr;
  Besuche(wurzel, [&](ui::Visual& v) {
    if (!gefunden)
      if (auto* t = dynamic_cast<T*>(&v); t && TextVon(v) == text) gefunden = t;
  });
  return gefunden;
}

// The texts of every button under `wurzel`, in tree order.
inline std::vector<std::u16string> Knopftexte(ui::Visual& wurzel) {
  std::vector<std::u16string> t;
  Besuche(wurzel, [&](ui::Visual& v) {
    if (dynamic_cast<ui::Button*>(&v)) t.push_back(TextVon(v));
  });
  return t;
}

// The texts of every text block under `wurzel`, in tree order (the texts that buttons
// and check boxes show through their presenters included).
inline std::vector<std::u16string> Texte(ui::Visual& wurzel) {
  std::vector<std::u16string> t;
  Besuche(wurzel, [&](ui::Visual& v) {
    if (dynamic_cast<ui::TextBlock*>(&v)) t.push_back(TextVon(v));
  });
  return t;
}

class Seitenbank : public ::testing::Test {
 protected:
  Seitenbank() {
    ::setenv("HOME", h.Pfad().c_str(), 1);
    ui::Fluent::Installiere();
  }
  ~Seitenbank() override {
    for (auto& f : fenster)
      if (!f->get_IstGeschlossen()) (void)f->Close();
    Laufe();
  }

  // The window's own environment, as App builds it, with these arguments.
  static Umgebung Eigene(const std::vector<std::string>& args) { return Umgebung::Eigene(Befehlszeile::Lies(args)); }

  std::shared_ptr<Hauptfenster> Oeffne(Umgebung u, bool aendern = false) {
    auto f = std::make_shared<Hauptfenster>(std::move(u), aendern);
    f->Show(&host);
    fenster.push_back(f);
    Laufe();
    return f;
  }
  static ui::HeadlessFenster& Nativ(ui::Window& f) {
    return static_cast<ui::HeadlessFenster&>(f.get_Verbindung()->get_Fenster());
  }
  void Laufe() {
    for (int i = 0; i < 16 && dispatcher->get_Anzahl() > 0; ++i) dispatcher->Abarbeiten();
  }
  // Pumps the UI thread until `bedingung` holds (60 s at most).
  bool Bis(const std::function<bool()>& bedingung) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!bedingung()) {
      if (std::chrono::steady_clock::now() > ende) return false;
      if (dispatcher->Abarbeiten() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  template <class T>
  T* Seite(Hauptfenster& f) {
    return dynamic_cast<T*>(f.get_Seite().get());
  }
  // Loads and waits for the page that follows the question.
  void Lade(Hauptfenster& f) {
    Hauptfenster::StarteFreiGemeldet(f.LadeAsync());
    ASSERT_TRUE(Bis([&] {
      return Seite<StartSeite>(f) || Seite<AuswahlSeite>(f) || Seite<FehlerSeite>(f);
    }));
    Bild(f);
  }
  // A laid-out, drawn frame.
  void Bild(ui::Window& f) {
    auto& n = Nativ(f);
    for (int i = 0; i < 8 && n.Takte(zeit += 16); ++i) Laufe();
  }
  // A left click at the middle of `element`, sent into the headless window.
  void Klicke(ui::Window& f, ui::Visual& element) {
    Bild(f);
    const auto& lage = element.get_Lage();
    const graphics::Point p = element.get_LokalZuWurzel().Transform(lage.Width / 2, lage.Height / 2);
    auto& n = Nativ(f);
    using ui::EingabeEreignis;
    n.SendeEingabe(EingabeEreignis::Zeiger(ui::EingabeArt::ZeigerGedrueckt, 1, ui::ZeigerArt::Maus,
                                           ui::ZeigerTasten::Links, ui::ZeigerTasten::Links, ui::ModifierKeys::None,
                                           zeit += 16, p.X, p.Y, 0.5f));
    n.SendeEingabe(EingabeEreignis::Zeiger(ui::EingabeArt::ZeigerLosgelassen, 1, ui::ZeigerArt::Maus,
                                           ui::ZeigerTasten::Keine, ui::ZeigerTasten::Links, ui::ModifierKeys::None,
                                           zeit += 16, p.X, p.Y, 0.5f));
    Laufe();
  }
  // Clicks the button with this text on the page now shown.
  void KlickeKnopf(ui::Window& f, const std::u16string& text) {
    Bild(f);
    ui::Button* k = Finde<ui::Button>(f, text);
    ASSERT_NE(k, nullptr) << Utf16ZuUtf8(text);
    Klicke(f, *k);
  }
  // Clicks the text block with this text (a tab's header, say).
  void KlickeText(ui::Window& f, const std::u16string& text) {
    Bild(f);
    ui::TextBlock* t = Finde<ui::TextBlock>(f, text);
    ASSERT_NE(t, nullptr) << Utf16ZuUtf8(text);
    Klicke(f, *t);
    Bild(f);
  }
  // One key pressed and released in the window `f` (a dialog's own window included).
  void Taste(ui::Window& f, ui::Key taste) {
    Bild(f);
    Nativ(f).SendeEingabe(ui::EingabeEreignis::Taste(true, taste, ui::ModifierKeys::None, false, zeit += 16, 0));
    // A key that closes the window (Enter in a dialog) leaves nobody for the release.
    if (f.get_IstVerbunden())
      Nativ(f).SendeEingabe(ui::EingabeEreignis::Taste(false, taste, ui::ModifierKeys::None, false, zeit += 16, 0));
    Laufe();
  }
  void Tippe(ui::Window& f, const std::u16string& text) {
    for (char16_t c : text) Nativ(f).SendeEingabe(ui::EingabeEreignis::Text(c, ui::ModifierKeys::None, zeit += 16));
    Laufe();
  }

  Heim h;  // its paths are the window's: HOME points at it
  std::shared_ptr<ui::Dispatcher> dispatcher = ui::Dispatcher::Erzeuge();
  ui::HeadlessHost host;
  std::vector<std::shared_ptr<Hauptfenster>> fenster;
  std::int64_t zeit = 1000;

  // Waits for the end of the operation behind the progress page now shown.
  FortschrittSeite* Ende(Hauptfenster& f) {
    FortschrittSeite* p = nullptr;
    EXPECT_TRUE(Bis([&] { return (p = Seite<FortschrittSeite>(f)) && p->get_Beendet(); }));
    if (p) Bild(f);
    return p;
  }
  static std::u16string Status(FortschrittSeite& p) { return p.get_Status().GetValue(ui::TextBlock::TextProperty); }
  // Waits until the starter's log holds `zeile` and the wait for the starter has ended
  // on this thread too (nothing of a started starter outlives the test).
  void WarteAufStarter(const std::string& zeile) {
    const std::string log = h.Basis() + "/protokoll/starter.log";
    ASSERT_TRUE(Bis([&] { return Da(log) && Lies(log).find(zeile) != std::string::npos; }));
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    Bis([&] { return std::chrono::steady_clock::now() > ende; });
  }
  // Installs silently through the real executable into the scratch home.
  void InstalliereStill(const std::string& quelle, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--still", "--quelle", quelle};
    args.insert(args.end(), extra.begin(), extra.end());
    const Lauf l = h.Installer(args);
    ASSERT_EQ(l.code, 0) << l.aus << l.fehler;
  }
};

}  // namespace ostrel::installer::test
