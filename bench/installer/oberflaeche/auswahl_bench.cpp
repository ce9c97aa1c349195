// The selection page beside Qt 5 in the same run (offscreen): a page of 200 plugins in
// 12 workloads built and presented through the headless host against a QWidget page of
// the same structure (QTabWidget, QScrollArea, QCheckBoxes, QLabels, a QLineEdit) up to
// grab(); and one tile tick to its presented frame against setting the same 200 check
// states, rebuilding the side labels and grab().

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "bench/qt_offscreen.h"
#include "installer/befehlszeile.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "installer/oberflaeche/seiten.h"
#include "text/schriftbibliothek.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/themes/fluent.h"

namespace {

using namespace ostrel;
using namespace ostrel::installer;

constexpr int Plugins = 200;
constexpr int Lasten = 12;

std::shared_ptr<setup::Quelleninhalt> Inhalt() {
  auto inhalt = std::make_shared<setup::Quelleninhalt>();
  inhalt->Fassung = "1.0.0.1";
  std::vector<setup::PluginEintrag> katalog;
  for (int i = 0; i < Plugins; ++i) {
    setup::PluginEintrag p;
    char id[32];
    std::snprintf(id, sizeof id, "ostrel.plugin%03d", i);
    p.Id = id;
    p.Name = "Plugin Nummer " + std::to_string(i);
    p.Beschreibung = "Beschreibung des Plugins " + std::to_string(i) + ".";
    p.Fassung = "1.0.0";
    std::vector<std::string> abh;
    if (i % 10 != 0) abh.push_back(katalog[static_cast<std::size_t>(i - i % 10)].Id);
    p.Abhaengigkeiten = std::make_shared<const std::vector<std::string>>(abh);
    katalog.push_back(p);
  }
  std::vector<setup::Arbeitslast> lasten;
  for (int l = 0; l < Lasten; ++l) {
    setup::Arbeitslast a;
    a.Id = l == 0 ? "grundausstattung" : "last" + std::to_string(l);
    a.Name = "Arbeitslast " + std::to_string(l);
    a.Beschreibung = "Was die Arbeitslast " + std::to_string(l) + " mitbringt.";
    a.Vorgewaehlt = l < 3;
    std::vector<std::string> ps;
    for (int i = l; i < Plugins; i += Lasten + 3) ps.push_back(katalog[static_cast<std::size_t>(i)].Id);
    a.Plugins = std::make_shared<const std::vector<std::string>>(ps);
    lasten.push_back(a);
  }
  inhalt->Katalog = std::make_shared<const std::vector<setup::PluginEintrag>>(katalog);
  inhalt->Lasten = std::make_shared<const std::vector<setup::Arbeitslast>>(lasten);
  return inhalt;
}

struct Bank {
  std::shared_ptr<ui::Dispatcher> dispatcher = ui::Dispatcher::Erzeuge();
  ui::HeadlessHost host;
  std::shared_ptr<const setup::Quelleninhalt> inhalt = Inhalt();
  std::shared_ptr<Hauptfenster> fenster;
  std::int64_t zeit = 0;
  Bank() {
    ui::Fluent::Installiere();
    fenster = std::make_shared<Hauptfenster>(Umgebung::Eigene(Befehlszeile::Lies({"--quelle", "/gibt/es/nicht"})), false);
    fenster->Show(&host);
  }
  ~Bank() { (void)fenster->Close(); }
  ui::HeadlessFenster& Nativ() { return static_cast<ui::HeadlessFenster&>(fenster->get_Verbindung()->get_Fenster()); }
  void Bild() {
    for (int i = 0; i < 8 && dispatcher->get_Anzahl() > 0; ++i) dispatcher->Abarbeiten();
    while (Nativ().Takte(zeit += 16)) {
    }
  }
  std::shared_ptr<AuswahlSeite> Seite() {
    auto wahl = setup::Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog);
    auto s = std::make_shared<AuswahlSeite>(fenster.get(), inhalt, std::move(wahl), false);
    fenster->get_Wirt().set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(s)));
    return s;
  }
};

void BM_Auswahlseite_AufbauUndBild(benchmark::State& state) {
  Bank b;
  for (auto _ : state) {
    auto s = b.Seite();
    b.Bild();
    benchmark::DoNotOptimize(b.Nativ().get_GezeigteFlaeche());
  }
  state.SetItemsProcessed(state.iterations() * Plugins);
}

// The same structure in Qt widgets.
struct QtSeite {
  QWidget seite;
  std::vector<QCheckBox*> kacheln, komponenten;
  QVBoxLayout* details = nullptr;
  QWidget* detailsFlaeche = nullptr;

  explicit QtSeite(const setup::Quelleninhalt& inhalt) {
    seite.resize(1100, 720);
    auto* haupt = new QVBoxLayout(&seite);
    haupt->addWidget(new QLabel("Ostrel Studio 1.0.0.1 installieren"));
    auto* mitte = new QHBoxLayout;
    auto* reiter = new QTabWidget;
    auto* kachelRolle = new QScrollArea;
    auto* kachelFlaeche = new QWidget;
    auto* raster = new QGridLayout(kachelFlaeche);
    int n = 0;
    for (const auto& l : *inhalt.Lasten) {
      auto* karte = new QWidget;
      auto* k = new QHBoxLayout(karte);
      auto* box = new QCheckBox;
      k->addWidget(box);
      auto* spalte = new QVBoxLayout;
      spalte->addWidget(new QLabel(QString::fromStdString(l.Name)));
      auto* b = new QLabel(QString::fromStdString(l.Beschreibung));
      b->setWordWrap(true);
      spalte->addWidget(b);
      spalte->addWidget(new QLabel("0,0 MB"));
      k->addLayout(spalte);
      raster->addWidget(karte, n / 2, n % 2);
      kacheln.push_back(box);
      ++n;
    }
    kachelRolle->setWidget(kachelFlaeche);
    reiter->addTab(kachelRolle, "Arbeitslasten");
    auto* komp = new QWidget;
    auto* kompLayout = new QVBoxLayout(komp);
    auto* suche = new QLineEdit;
    suche->setPlaceholderText("Komponenten suchen");
    kompLayout->addWidget(suche);
    auto* listenRolle = new QScrollArea;
    auto* liste = new QWidget;
    auto* listenLayout = new QVBoxLayout(liste);
    for (const auto& l : *inhalt.Lasten) listenLayout->addWidget(new QLabel(QString::fromStdString(l.Name)));
    for (const auto& p : *inhalt.Katalog) {
      auto* box = new QCheckBox(QString::fromStdString(p.Name + "  (0,0 MB)"));
      box->setToolTip(QString::fromStdString(p.Beschreibung));
      listenLayout->addWidget(box);
      komponenten.push_back(box);
    }
    listenRolle->setWidget(liste);
    kompLayout->addWidget(listenRolle);
    reiter->addTab(komp, "Einzelne Komponenten");
    mitte->addWidget(reiter, 1);
    auto* seitenteil = new QScrollArea;
    seitenteil->setFixedWidth(300);
    detailsFlaeche = new QWidget;
    details = new QVBoxLayout(detailsFlaeche);
    seitenteil->setWidget(detailsFlaeche);
    seitenteil->setWidgetResizable(true);
    mitte->addWidget(seitenteil);
    haupt->addLayout(mitte, 1);
    haupt->addWidget(new QLabel("Benötigt: 0,0 MB"));
  }
  void SeitenLabels(const setup::Quelleninhalt& inhalt, int runde) {
    while (QLayoutItem* e = details->takeAt(0)) {
      delete e->widget();
      delete e;
    }
    for (const auto& l : *inhalt.Lasten) {
      details->addWidget(new QLabel(QString::fromStdString("▾ " + l.Name)));
      for (const auto& p : *l.Plugins) details->addWidget(new QLabel(QString::fromStdString("    ✓ " + p)));
    }
    (void)runde;
  }
};

void BM_QWidgetSeite_AufbauUndGrab(benchmark::State& state) {
  OffscreenQt();
  const auto inhalt = Inhalt();
  for (auto _ : state) {
    QtSeite s(*inhalt);
    s.SeitenLabels(*inhalt, 0);
    QPixmap bild = s.seite.grab();
    benchmark::DoNotOptimize(bild.width());
  }
  state.SetItemsProcessed(state.iterations() * Plugins);
}

void BM_Auswahlseite_KachelZumBild(benchmark::State& state) {
  Bank b;
  auto s = b.Seite();
  b.Bild();
  auto& kasten = *s->get_KachelKaesten().at("last5");
  for (auto _ : state) {
    kasten.set_IsChecked(!(kasten.get_IsChecked() == true));
    b.Bild();
    benchmark::DoNotOptimize(b.Nativ().get_GezeigteFlaeche());
  }
}

void BM_QWidgetSeite_KachelZumGrab(benchmark::State& state) {
  OffscreenQt();
  const auto inhalt = Inhalt();
  QtSeite s(*inhalt);
  s.SeitenLabels(*inhalt, 0);
  (void)s.seite.grab();
  int runde = 0;
  for (auto _ : state) {
    ++runde;
    for (std::size_t i = 0; i < s.komponenten.size(); ++i) s.komponenten[i]->setChecked((i + runde) % 2 == 0);
    s.SeitenLabels(*inhalt, runde);
    QPixmap bild = s.seite.grab();
    benchmark::DoNotOptimize(bild.width());
  }
}

BENCHMARK(BM_Auswahlseite_AufbauUndBild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QWidgetSeite_AufbauUndGrab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Auswahlseite_KachelZumBild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QWidgetSeite_KachelZumGrab)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  OffscreenQt();
  // The font scan happens once per process in both toolkits; not inside the figures.
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  QLabel warm("warm");
  warm.adjustSize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
