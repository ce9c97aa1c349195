/*
 * Builds made-up source data and lays out a plain Qt page from it, to be measured beside the
 * installer's page. Inhalt makes the data first; the QtSeite constructor turns it into tabs and
 * check boxes but leaves the side panel empty; SeitenLabels then fills that panel and can be
 * called again to rebuild it. Texts are copied into the widgets, so the page keeps no reference to
 * the data. A QApplication must exist before a QtSeite is made.
 */
#pragma once
// The selection page's Qt 5 anchor, shared by the offscreen benchmark and the xcb window
// program: a source content of `anzahlPlugins` plugins in `anzahlLasten` workloads (every tenth plugin
// the dependency of the nine after it, the first three workloads preselected), and a
// QWidget page of the selection page's structure (QTabWidget, QScrollArea, QCheckBoxes,
// QLabels, a QLineEdit).

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "setup/quelleninhalt.h"

namespace ostrel::bank {

inline std::shared_ptr<setup::Quelleninhalt> Inhalt(int anzahlPlugins, int anzahlLasten) {
  auto inhalt = std::make_shared<setup::Quelleninhalt>();
  inhalt->Fassung = "1.0.0.1";
  std::vector<setup::PluginEintrag> katalog;
  for (int i = 0; i < anzahlPlugins; ++i) {
    setup::PluginEintrag p;
    char id[32];
    std::snprintf(id, sizeof id, "ostrel.plugin%03d", i);
    p.Id = id;
    p.Name = "Plugin Nummer " + std::to_string(i);
    p.Beschreibung = "Beschreibung des Plugins " + std::to_string(i) + ".";
    p.Fassung = "1.0.0";
    std::vector<std::string> abh;
    // Plugin 23 depends on katalog[20], which is already there because entries are added in order;
    // 0, 10 and 20 depend on nothing.
    if (i % 10 != 0) abh.push_back(katalog[static_cast<std::size_t>(i - i % 10)].Id);
    p.Abhaengigkeiten = std::make_shared<const std::vector<std::string>>(abh);
    katalog.push_back(p);
  }
  std::vector<setup::Arbeitslast> lasten;
  for (int l = 0; l < anzahlLasten; ++l) {
    setup::Arbeitslast a;
    a.Id = l == 0 ? "grundausstattung" : "last" + std::to_string(l);
    a.Name = "Arbeitslast " + std::to_string(l);
    a.Beschreibung = "Was die Arbeitslast " + std::to_string(l) + " mitbringt.";
    a.Vorgewaehlt = l < 3;
    std::vector<std::string> ps;
    // The step exceeds the number of workloads, so no plugin lands in two of them and some land in
    // none. With 12 plugins and 4 workloads the step is 7: workload 0 gets 0 and 7, workload 3
    // gets 3 and 10, while 4, 5, 6 and 11 are only in the catalogue.
    for (int i = l; i < anzahlPlugins; i += anzahlLasten + 3) ps.push_back(katalog[static_cast<std::size_t>(i)].Id);
    a.Plugins = std::make_shared<const std::vector<std::string>>(ps);
    lasten.push_back(a);
  }
  inhalt->Katalog = std::make_shared<const std::vector<setup::PluginEintrag>>(katalog);
  inhalt->Lasten = std::make_shared<const std::vector<setup::Arbeitslast>>(lasten);
  return inhalt;
}

// The same structure in Qt widgets.
struct QtSeite {
  QWidget seite;
  // Borrowed pointers, in the order of Lasten and Katalog; the boxes belong to seite through Qt's
  // parent tree and die with it.
  std::vector<QCheckBox*> kacheln, komponenten;
  QVBoxLayout* details = nullptr;
  QWidget* detailsFlaeche = nullptr;

  explicit QtSeite(const setup::Quelleninhalt& inhalt) {
    // The window benchmark reads back 1100 by 720 pixels (SeiteB, SeiteH), so the two sizes must
    // change together.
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
      // Two columns, filled row by row: tile 5 goes to row 2, column 1.
      raster->addWidget(karte, n / 2, n % 2);
      kacheln.push_back(box);
      ++n;
    }
    // Set only once the tiles are in: this scroll area does not resize its widget, which takes its
    // size from the layout's hint here.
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
    // The panel is still empty at this point, so it has to be resized with its layout when
    // SeitenLabels adds the labels later.
    seitenteil->setWidgetResizable(true);
    mitte->addWidget(seitenteil);
    haupt->addLayout(mitte, 1);
    haupt->addWidget(new QLabel("Benötigt: 0,0 MB"));
  }
  void SeitenLabels(const setup::Quelleninhalt& inhalt, int runde) {
    // takeAt hands over the layout item but not its widget, so both are deleted; it returns null
    // once the layout is empty, which ends the loop.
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

}  // namespace ostrel::bank
