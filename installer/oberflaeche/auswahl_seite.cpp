#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/fehler.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/kultur_intern.h"
#include "installer/oberflaeche/seiten.h"
#include "installer/oberflaeche/seiten_intern.h"
#include "ui/controls/card.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/tool_tip.h"
#include "ui/core/automation_daten.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/wrap_panel.h"

namespace ostrel::installer {

using seite::Haenge;
using seite::Stapel;

namespace {

constexpr std::size_t OhneLast = 99;

std::shared_ptr<ui::ColumnDefinition> Spalte(ui::GridLength laenge) {
  auto s = std::make_shared<ui::ColumnDefinition>();
  s->set_Length(laenge);
  return s;
}

std::shared_ptr<ui::ScrollViewer> Rollbar(const std::shared_ptr<ui::UIElement>& inhalt) {
  auto s = std::make_shared<ui::ScrollViewer>();
  s->set_Content(inhalt.get());
  return s;
}

std::shared_ptr<ui::TextBlock> Kopfzeile(std::u16string text) {
  auto t = seite::Text(std::move(text));
  t->SetValue(ui::TextBlock::FontWeightProperty, 600);
  t->SetValue(ui::FrameworkElement::MarginProperty, ui::Thickness(0, 6, 0, 0));
  // A workload's name comes from the source and may be longer than the column is wide.
  t->SetValue(ui::TextBlock::TextWrappingProperty, ui::TextWrapping::Wrap);
  return t;
}

// A line of the details column: the column is 300 wide and does not scroll sideways, and
// its "(für …)" lines name every plugin that needs a component, which an ellipsis would
// hide with no way to read them: a long line wraps.
std::shared_ptr<ui::TextBlock> Detailzeile(std::u16string text) {
  auto t = seite::Text(std::move(text));
  t->SetValue(ui::TextBlock::TextWrappingProperty, ui::TextWrapping::Wrap);
  return t;
}

}  // namespace

AuswahlSeite::AuswahlSeite(Hauptfenster* f, std::shared_ptr<const setup::Quelleninhalt> inhalt,
                           std::shared_ptr<setup::Komponentenwahl> wahl, bool aendern)
    : details_(Stapel(2)), gesamt_(seite::Text(u"")), desktop_(std::make_shared<ui::CheckBox>()) {
  gesamt_->SetValue(ui::TextBlock::FontWeightProperty, 600);
  desktop_->set_Content(ui::Wert(std::u16string(TextDesktop)));
  desktop_->set_IsChecked(true);
  if (!f) throw NullArgumentFehler("f");
  if (!inhalt) throw NullArgumentFehler("inhalt");
  if (!wahl) throw NullArgumentFehler("wahl");
  f_ = f;
  inhalt_ = std::move(inhalt);
  wahl_ = std::move(wahl);
  aendern_ = aendern;
  bedarf_ = setup::Platzbedarf::Je(inhalt_->Manifest, f_->get_Umgebung().Ort.Rid);

  auto reiter = std::make_shared<ui::TabControl>();
  auto lasten = std::make_shared<ui::TabItem>();
  lasten->set_Header(ui::Wert(std::u16string(u"Arbeitslasten")));
  lasten->set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(Rollbar(Kacheln()))));
  auto einzeln = std::make_shared<ui::TabItem>();
  einzeln->set_Header(ui::Wert(std::u16string(u"Einzelne Komponenten")));
  einzeln->set_Content(ui::Wert(Komponenten()));
  reiter->get_Items().Add(ui::Wert(lasten));
  reiter->get_Items().Add(ui::Wert(einzeln));

  // The heading above, the details below in the height that is left: a stack would let
  // the details grow to their full height, over the bottom bar of a low window, instead
  // of scrolling.
  auto seitenteil = std::make_shared<ui::DockPanel>();
  seitenteil->SetValue(MarginProperty, ui::Thickness(16, 0, 0, 0));
  seitenteil->SetValue(ui::Grid::ColumnProperty, 1);
  auto ueberschrift = Bausteine::Ueberschrift(u"Installationsdetails");
  ui::DockPanel::SetDock(ueberschrift.get(), ui::Dock::Top);
  seitenteil->get_Children().Add(ueberschrift.get());
  auto detailsRolle = Rollbar(details_);
  detailsRolle->SetValue(MaxHeightProperty, DetailsHoehe);
  detailsRolle->SetValue(VerticalAlignmentProperty, ui::VerticalAlignment::Top);
  detailsRolle->SetValue(MarginProperty, ui::Thickness(0, 4, 0, 0));
  seitenteil->get_Children().Add(detailsRolle.get());

  auto mitte = std::make_shared<ui::Grid>();
  mitte->get_ColumnDefinitions().Add(Spalte(ui::GridLength::Star(1)));
  mitte->get_ColumnDefinitions().Add(Spalte(ui::GridLength::Pixel(SeitenBreite)));
  mitte->get_Children().Add(reiter.get());
  mitte->get_Children().Add(seitenteil.get());

  auto unten = std::make_shared<ui::Grid>();
  unten->SetValue(MarginProperty, ui::Thickness(0, 12, 0, 0));
  unten->get_ColumnDefinitions().Add(Spalte(ui::GridLength::Star(1)));
  unten->get_ColumnDefinitions().Add(Spalte(ui::GridLength::Auto));
  auto angaben = Stapel(4);
  Haenge(*angaben, Bausteine::Hinweis(UiText("Ort: " + f_->get_Umgebung().Ort.get_Ort())));
  if (!aendern_) Haenge(*angaben, desktop_);
  Haenge(*angaben, gesamt_);
  unten->get_Children().Add(angaben.get());
  Hauptfenster* fenster = f_;
  auto ausfuehren = [this] {
    Hauptfenster::StarteFreiGemeldet(seite::Verwirf(AusfuehrenAsync()));
  };
  auto knoepfe = aendern_ ? Bausteine::Reihe({Bausteine::Knopf(u"Zurück", [fenster] { fenster->ZeigeStart(); }),
                                              Bausteine::Knopf(u"Ändern", ausfuehren)})
                          : Bausteine::Reihe({Bausteine::Knopf(u"Abbrechen", [fenster] { (void)fenster->Close(); }),
                                              Bausteine::Knopf(u"Installieren", ausfuehren)});
  knoepfe->SetValue(VerticalAlignmentProperty, ui::VerticalAlignment::Bottom);
  knoepfe->SetValue(ui::Grid::ColumnProperty, 1);
  unten->get_Children().Add(knoepfe.get());

  auto titel = Bausteine::Titel(aendern_ ? u"Ändern – Ostrel Studio " + UiText(inhalt_->Fassung)
                                         : u"Ostrel Studio " + UiText(inhalt_->Fassung) + u" installieren");
  // Rows in the order the eye reads them, since the tab order and a reader's walk follow
  // the children: title, the choice, then the bottom bar.
  auto seite = std::make_shared<ui::Grid>();
  seite->SetValue(MarginProperty, ui::Thickness(24));
  for (const ui::GridLength hoehe : {ui::GridLength::Auto, ui::GridLength::Star(1), ui::GridLength::Auto}) {
    auto z = std::make_shared<ui::RowDefinition>();
    z->set_Length(hoehe);
    seite->get_RowDefinitions().Add(z);
  }
  mitte->SetValue(ui::Grid::RowProperty, 1);
  unten->SetValue(ui::Grid::RowProperty, 2);
  seite->get_Children().Add(titel.get());
  seite->get_Children().Add(mitte.get());
  seite->get_Children().Add(unten.get());
  set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(seite)));

  // A tab changed by a reader or a click leaves its old content, and the focus in it,
  // behind: the focus moves to the header of the tab now shown.
  std::weak_ptr<ui::TabControl> reiterSchwach = reiter;
  reiter->AddHandler<ui::SelectionChangedEventArgs>(
      ui::Selector::SelectionChangedEvent, [reiterSchwach](ui::UIElement&, ui::SelectionChangedEventArgs&) {
        auto r = reiterSchwach.lock();
        ui::EingabeVerwaltung* v = r ? ui::EingabeVerwaltung::Von(r.get()) : nullptr;
        if (!v) return;
        ui::UIElement* fokus = v->get_Fokus();
        if (fokus && (!ui::FocusManager::LiegtUnter(fokus, r.get()) || dynamic_cast<ui::TabItem*>(fokus))) return;
        const std::int32_t i = r->get_SelectedIndex();
        if (ui::UIElement* kopf = i >= 0 ? r->get_ItemContainerGenerator().ContainerFromIndex(i) : nullptr) (void)v->Fokussiere(kopf);
      });

  abo_ = wahl_->add_Geaendert([this](const setup::Komponentenwahl&) { Zeige(); });
  Zeige();
}

std::int64_t AuswahlSeite::BytesVon(const std::string& id) const {
  if (!bedarf_.JePlugin) return 0;
  // Sorted by id in ordinal order.
  const auto& je = *bedarf_.JePlugin;
  const auto it = std::lower_bound(je.begin(), je.end(), id, [](const auto& paar, const std::string& gesucht) {
    return OrdinalKleiner{}(paar.first, gesucht);
  });
  return it != je.end() && it->first == id ? it->second : 0;
}

std::string AuswahlSeite::PluginName(const std::string& id) const {
  // The first entry of an id names it; the index is made at the first asking.
  if (eintragVon_.empty())
    for (const auto& p : *wahl_->get_Katalog()) eintragVon_.try_emplace(p.Id, &p);
  const auto it = eintragVon_.find(id);
  if (it == eintragVon_.end()) return id;
  return it->second->Name.empty() ? id : it->second->Name;
}

std::shared_ptr<ui::UIElement> AuswahlSeite::Kacheln() {
  auto flaeche = std::make_shared<ui::WrapPanel>();
  flaeche->SetValue(MarginProperty, ui::Thickness(0, 8, 0, 0));
  for (const setup::Arbeitslast& last : *wahl_->get_Lasten()) {
    const std::string id = last.Id;
    auto kasten = std::make_shared<ui::CheckBox>();
    kasten->SetValue(VerticalAlignmentProperty, ui::VerticalAlignment::Top);
    kasten->SetValue(IsEnabledProperty, !wahl_->IstFest(id));
    kasten->AddHandler<ui::RoutedEventArgs>(ui::ToggleButton::CheckedEvent, [this, id](ui::UIElement&, ui::RoutedEventArgs&) {
      if (!aktualisiert_) wahl_->Waehle(id, true);
    });
    kasten->AddHandler<ui::RoutedEventArgs>(ui::ToggleButton::UncheckedEvent,
                                            [this, id](ui::UIElement&, ui::RoutedEventArgs&) {
                                              if (!aktualisiert_) wahl_->Waehle(id, false);
                                            });

    auto spalte = Stapel(2);
    auto name = seite::Text(UiText(last.Name));
    name->SetValue(ui::TextBlock::FontWeightProperty, 600);
    auto beschreibung = seite::Text(UiText(last.Beschreibung));
    beschreibung->SetValue(ui::TextBlock::TextWrappingProperty, ui::TextWrapping::Wrap);
    beschreibung->SetValue(OpacityProperty, 0.8);
    auto groesse = seite::Text(u"");
    groesse->SetValue(OpacityProperty, 0.7);
    groesse->SetValue(ui::TextBlock::FontSizeProperty, 12.0);
    Haenge(*spalte, name);
    Haenge(*spalte, beschreibung);
    Haenge(*spalte, groesse);
    spalte->SetValue(ui::Grid::ColumnProperty, 1);

    auto raster = std::make_shared<ui::Grid>();
    raster->get_ColumnDefinitions().Add(Spalte(ui::GridLength::Auto));
    raster->get_ColumnDefinitions().Add(Spalte(ui::GridLength::Star(1)));
    raster->get_Children().Add(kasten.get());
    raster->get_Children().Add(spalte.get());

    auto karte = std::make_shared<ui::Card>();
    karte->SetValue(WidthProperty, KachelBreite);
    karte->SetValue(MinHeightProperty, KachelMindesthoehe);
    karte->SetValue(MarginProperty, ui::Thickness(0, 0, 10, 10));
    karte->SetValue(ui::Control::PaddingProperty, ui::Thickness(12));
    karte->SetValue(ui::Card::IsClickableProperty, true);
    karte->set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(raster)));
    std::weak_ptr<ui::CheckBox> schwach = kasten;
    karte->AddHandler<ui::RoutedEventArgs>(ui::Card::ClickEvent, [schwach](ui::UIElement&, ui::RoutedEventArgs&) {
      auto k = schwach.lock();
      if (!k || !k->GetValue(IsEnabledProperty)) return;
      k->set_IsChecked(!(k->get_IsChecked() == true));
    });
    flaeche->get_Children().Add(karte.get());
    // The tile and its box both answer a reader by the workload's name with the
    // description as help; without them the reader said only "Schaltfläche".
    for (ui::UIElement* e : {static_cast<ui::UIElement*>(karte.get()), static_cast<ui::UIElement*>(kasten.get())}) {
      auto& d = ui::AutomationDaten::Von(e);
      d.set_Name(UiText(last.Name));
      d.set_Hilfetext(UiText(last.Beschreibung));
    }

    kachelKaesten_[id] = kasten;
    kachelGroessen_[id] = groesse;
    karten_[id] = karte;
  }
  return flaeche;
}

std::shared_ptr<ui::UIElement> AuswahlSeite::Komponenten() {
  liste_ = Stapel(2);
  liste_->SetValue(MarginProperty, ui::Thickness(0, 8, 0, 0));
  const auto& lasten = *wahl_->get_Lasten();

  struct Gruppe {
    std::string name;
    std::size_t rang;
    std::vector<const setup::PluginEintrag*> eintraege;
  };
  std::vector<Gruppe> gruppen;
  for (const setup::PluginEintrag& p : *wahl_->get_Katalog()) {
    std::string name = GruppeWeitere;
    for (const auto& l : lasten) {
      if (std::find(l.Plugins->begin(), l.Plugins->end(), p.Id) != l.Plugins->end()) {
        name = l.Name;
        break;
      }
    }
    auto it = std::find_if(gruppen.begin(), gruppen.end(), [&](const Gruppe& g) { return g.name == name; });
    if (it == gruppen.end()) {
      std::size_t rang = OhneLast;
      for (std::size_t i = 0; i < lasten.size(); ++i) {
        if (lasten[i].Name == name) {
          rang = i;
          break;
        }
      }
      gruppen.push_back({name, rang, {}});
      it = gruppen.end() - 1;
    }
    it->eintraege.push_back(&p);
  }
  std::stable_sort(gruppen.begin(), gruppen.end(), [](const Gruppe& a, const Gruppe& b) { return a.rang < b.rang; });

  for (Gruppe& g : gruppen) {
    Haenge(*liste_, Bausteine::Ueberschrift(UiText(g.name)));
    std::vector<std::pair<std::u16string, const setup::PluginEintrag*>> sortiert;
    for (const auto* p : g.eintraege) sortiert.emplace_back(UiText(p->Name), p);
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const auto& a, const auto& b) { return kultur::Vergleiche(a.first, b.first) < 0; });
    for (const auto& [name, p] : sortiert) {
      const std::string id = p->Id;
      auto kasten = std::make_shared<ui::CheckBox>();
      kasten->set_Content(ui::Wert(name + u"  (" + UiText(Umgebung::Groesse(BytesVon(id))) + u")"));
      kasten->SetValue(ui::ToolTipService::ToolTipProperty, ui::Wert(UiText(p->Beschreibung)));
      ui::CheckBox* roh = kasten.get();
      kasten->AddHandler<ui::RoutedEventArgs>(ui::ToggleButton::CheckedEvent,
                                              [this, id, roh](ui::UIElement&, ui::RoutedEventArgs&) {
                                                if (aktualisiert_) return;
                                                beruehrt_ = roh;
                                                wahl_->SetzePlugin(id, true);
                                              });
      kasten->AddHandler<ui::RoutedEventArgs>(ui::ToggleButton::UncheckedEvent,
                                              [this, id, roh](ui::UIElement&, ui::RoutedEventArgs&) {
                                                if (aktualisiert_) return;
                                                beruehrt_ = roh;
                                                wahl_->SetzePlugin(id, false);
                                              });
      Haenge(*liste_, kasten);
      komponentenKaesten_[id] = kasten;
      paare_.emplace_back(p, kasten);
    }
  }

  suchfeld_ = std::make_shared<ui::TextBox>();
  suchfeld_->SetValue(ui::TextBoxBase::PlaceholderTextProperty, std::optional<std::u16string>(TextSuche));
  suchfeld_->SetValue(MarginProperty, ui::Thickness(0, 8, 0, 0));
  std::weak_ptr<ui::TextBox> feld = suchfeld_;
  suchfeld_->AddHandler<ui::RoutedEventArgs>(ui::TextBoxBase::TextChangedEvent,
                                             [this, feld](ui::UIElement&, ui::RoutedEventArgs&) {
                                               if (auto f = feld.lock()) Suche(f->get_Text());
                                             });
  auto dock = std::make_shared<ui::DockPanel>();
  ui::DockPanel::SetDock(suchfeld_.get(), ui::Dock::Top);
  dock->get_Children().Add(suchfeld_.get());
  auto rolle = Rollbar(liste_);
  dock->get_Children().Add(rolle.get());
  return dock;
}

void AuswahlSeite::Suche(const std::u16string& text) {
  const std::u16string gross = GrossInvariant(text);
  for (const auto& [p, kasten] : paare_) {
    const bool sichtbar = text.empty() || kultur::Enthaelt(UiText(p->Name), text) ||
                          GrossInvariant(UiText(p->Id)).find(gross) != std::u16string::npos;
    // A box that disappears keeps no focus: the search field, above the list, takes it.
    if (!sichtbar && kasten->GetValue(IsFocusedPropertyKey->get_Property()) && suchfeld_) (void)suchfeld_->Focus();
    kasten->SetValue(VisibilityProperty, sichtbar ? ui::Visibility::Visible : ui::Visibility::Collapsed);
  }
}

namespace {

bool GleicheListe(const Liste<std::string>& a, const Liste<std::string>& b) {
  if (a == b) return true;
  const std::size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
  return na == nb && (na == 0 || *a == *b);
}

// Whether a lock state reads the same: the choice may hand out a new list of equal ids.
bool GleicherStand(const setup::PluginStand& a, const setup::PluginStand& b) {
  return a.Installiert == b.Installiert && a.Gesperrt == b.Gesperrt && GleicheListe(a.GebrauchtVon, b.GebrauchtVon);
}

}  // namespace

// Rows of the details column in the order the column shows them: workloads in list order,
// each heading before its plugins in the workload's order, then the single components'
// heading and their ids in ordinal order.
bool AuswahlSeite::ZeileVor(std::size_t gruppe, std::size_t pos, std::string_view id, std::size_t gruppe2,
                            std::size_t pos2, std::string_view id2) {
  if (gruppe != gruppe2) return gruppe < gruppe2;
  if (pos != pos2) return pos < pos2;
  return OrdinalKleiner{}(id, id2);
}

void AuswahlSeite::Zeige() {
  const setup::Komponentenwahl& wahl = *wahl_;
  const auto& lasten = *wahl.get_Lasten();
  const setup::IdMenge& gewaehlt = wahl.get_GewaehlteLasten();
  auto namen = [this](const Liste<std::string>& ids) {
    std::vector<std::string> n;
    if (ids)
      for (const auto& id : *ids) n.push_back(PluginName(id));
    return Verkette(n, ", ");
  };

  // A tick changes a few marks and rows: each is compared with what it shows and only a
  // difference is written, so a frame after a tick lays out and draws what changed
  // instead of a rebuilt column.
  if (komponenten_.size() != komponentenKaesten_.size()) {
    std::map<std::string_view, const setup::PluginEintrag*> erste;
    for (const auto& p : *inhalt_->Katalog) erste.try_emplace(p.Id, &p);
    komponenten_.clear();
    komponenteVon_.clear();
    for (const auto& [id, kasten] : komponentenKaesten_) {
      const auto it = erste.find(id);
      komponenteVon_.emplace(id, komponenten_.size());
      komponenten_.push_back({&id, kasten.get(), it != erste.end() ? it->second : nullptr, std::nullopt});
    }
    komponentenGezeigt_ = false;
  }

  aktualisiert_ = true;
  try {
    for (const auto& [id, kasten] : kachelKaesten_) {
      const bool an = gewaehlt.count(id) > 0;
      if (kasten->get_IsChecked() != std::optional<bool>(an)) kasten->set_IsChecked(an);
      // A structured binding is not captured by every compiler the project builds with.
      const auto& kennung = id;
      const auto last =
          std::find_if(lasten.begin(), lasten.end(), [&](const setup::Arbeitslast& l) { return l.Id == kennung; });
      if (last == lasten.end()) throw UngueltigeOperation("Die Kachel " + id + " nennt keine Arbeitslast der Wahl.");
      std::int64_t bytes = 0;
      for (const auto& p : *last->Plugins) bytes += BytesVon(p);
      auto [gezeigt, neu] = kachelBytes_.try_emplace(id, bytes);
      if (neu || gezeigt->second != bytes) {
        gezeigt->second = bytes;
        kachelGroessen_.at(id)->SetValue(ui::TextBlock::TextProperty, UiText(Umgebung::Groesse(bytes)));
      }
    }
    auto zeigeKomponente = [&](Komponente& k) {
      setup::PluginStand stand = wahl.Stand(*k.id);
      // The mark is compared with the box, not with what was last written: a box ticked
      // against the choice (a refused untick of a needed component) is set back.
      if (k.kasten->get_IsChecked() != std::optional<bool>(stand.Installiert)) k.kasten->set_IsChecked(stand.Installiert);
      if (k.kasten->GetValue(IsEnabledProperty) != !stand.Gesperrt) k.kasten->SetValue(IsEnabledProperty, !stand.Gesperrt);
      if (k.gezeigt && GleicherStand(*k.gezeigt, stand)) return;
      const std::string tipp =
          stand.Gesperrt ? "Gebraucht von " + namen(stand.GebrauchtVon) : k.eintrag ? k.eintrag->Beschreibung : "";
      k.kasten->SetValue(ui::ToolTipService::ToolTipProperty, ui::Wert(UiText(tipp)));
      k.gezeigt = std::move(stand);
    };
    if (!komponentenGezeigt_) {
      for (Komponente& k : komponenten_) zeigeKomponente(k);
    } else {
      for (const std::string* id : wahl.get_Geaenderte())
        if (const auto it = komponenteVon_.find(*id); it != komponenteVon_.end()) zeigeKomponente(komponenten_[it->second]);
      if (beruehrt_)
        for (Komponente& k : komponenten_)
          if (k.kasten == beruehrt_) zeigeKomponente(k);
    }
    komponentenGezeigt_ = true;
    beruehrt_ = nullptr;
  } catch (...) {
    aktualisiert_ = false;
    throw;
  }
  aktualisiert_ = false;

  // The rows the column must show, in order; ids point into the choice's lists, which
  // live as long as this pass.
  soll_.clear();
  einzelne_.clear();
  for (std::size_t i = 0; i < lasten.size(); ++i) {
    const setup::Arbeitslast& l = lasten[i];
    if (!gewaehlt.count(l.Id)) continue;
    soll_.push_back({i, 0, nullptr});
    for (std::size_t j = 0; j < l.Plugins->size(); ++j)
      if (wahl.IstWirksam((*l.Plugins)[j])) soll_.push_back({i, j + 1, &(*l.Plugins)[j]});
  }
  if (lastenVon_.empty())
    for (std::size_t i = 0; i < lasten.size(); ++i)
      for (const auto& p : *lasten[i].Plugins) lastenVon_[p].push_back(i);
  for (const std::string* p : wahl.get_Wirksam()) {
    const auto von = lastenVon_.find(*p);
    const bool vonLast = von != lastenVon_.end() && std::any_of(von->second.begin(), von->second.end(), [&](std::size_t i) {
                           return gewaehlt.count(lasten[i].Id) > 0;
                         });
    if (!vonLast) einzelne_.push_back(p);
  }
  std::sort(einzelne_.begin(), einzelne_.end(), [](const std::string* x, const std::string* y) { return OrdinalKleiner{}(*x, *y); });
  const std::size_t einzelGruppe = lasten.size();
  if (!einzelne_.empty()) {
    soll_.push_back({einzelGruppe, 0, nullptr});
    for (const std::string* p : einzelne_) soll_.push_back({einzelGruppe, 1, p});
  }

  auto& kinder = details_->get_Children();
  auto entferne = [&](std::size_t a) {
    kinder.RemoveAt(static_cast<std::int32_t>(a));
    Zeile z = std::move(zeilen_[a]);
    zeilen_.erase(zeilen_.begin() + static_cast<std::ptrdiff_t>(a));
    vorrat_.emplace(std::make_tuple(z.gruppe, z.pos, std::move(z.id)), Vorrat{std::move(z.text), std::move(z.stand)});
  };
  auto einzeltext = [&](const std::string& p, const setup::PluginStand& stand) {
    std::string zeile = "    ✓ " + PluginName(p);
    if (stand.Gesperrt) zeile += " (für " + namen(stand.GebrauchtVon) + ")";
    return UiText(zeile);
  };
  static const std::string ohneId;
  std::size_t a = 0;
  for (const Soll& z : soll_) {
    const std::string& id = z.id ? *z.id : ohneId;
    while (a < zeilen_.size() && ZeileVor(zeilen_[a].gruppe, zeilen_[a].pos, zeilen_[a].id, z.gruppe, z.pos, id))
      entferne(a);
    const bool da = a < zeilen_.size() && zeilen_[a].gruppe == z.gruppe && zeilen_[a].pos == z.pos && zeilen_[a].id == id;
    const bool einzeln = z.gruppe == einzelGruppe && z.pos > 0;
    std::optional<setup::PluginStand> stand;
    if (einzeln) stand = wahl.Stand(id);
    bool frisch = false;
    if (!da) {
      Zeile neu{z.gruppe, z.pos, id, nullptr, std::nullopt};
      const auto alt = vorrat_.find(std::make_tuple(z.gruppe, z.pos, neu.id));
      if (alt != vorrat_.end()) {
        neu.text = std::move(alt->second.text);
        neu.stand = std::move(alt->second.stand);
        vorrat_.erase(alt);
      } else {
        frisch = true;
        if (z.pos == 0)
          neu.text = Kopfzeile(z.gruppe == einzelGruppe ? std::u16string(u"▾ Einzelne Komponenten")
                                                        : u"▾ " + UiText(lasten[z.gruppe].Name));
        else
          neu.text = Detailzeile(einzeln ? einzeltext(id, *stand) : u"    ✓ " + UiText(PluginName(id)));
        neu.stand = stand;
      }
      kinder.Insert(static_cast<std::int32_t>(a), neu.text.get());
      zeilen_.insert(zeilen_.begin() + static_cast<std::ptrdiff_t>(a), std::move(neu));
    }
    // A single component's "(für …)" follows who needs it; a workload's rows never change.
    if (!frisch && einzeln && !(zeilen_[a].stand && GleicherStand(*zeilen_[a].stand, *stand))) {
      std::u16string text = einzeltext(id, *stand);
      if (zeilen_[a].text->GetValue(ui::TextBlock::TextProperty) != text)
        zeilen_[a].text->SetValue(ui::TextBlock::TextProperty, std::move(text));
      zeilen_[a].stand = std::move(stand);
    }
    ++a;
  }
  while (zeilen_.size() > a) entferne(zeilen_.size() - 1);

  std::int64_t bedarf = bedarf_.Schale;
  for (const std::string* p : wahl.get_Wirksam()) bedarf += BytesVon(*p);
  if (gezeigterBedarf_ == bedarf) return;
  gezeigterBedarf_ = bedarf;
  const std::optional<setup::Zustand>& zustand = f_->get_Zustand();
  std::string text;
  if (aendern_ && zustand) {
    // What is installed does not change while the page lives: a finished operation
    // navigates to a new page.
    if (!vorher_) {
      setup::IdMenge bisher;
      for (const auto& p : *inhalt_->Katalog)
        if (!zustand->Auswahl.Ausgeschlossen("erweiterungen/" + p.Id)) bisher.insert(p.Id);
      vorher_ = bedarf_.Fuer(bisher);
    }
    const std::int64_t vorher = *vorher_;
    text = "Gesamt: " + Umgebung::Groesse(bedarf) + "  (" + (bedarf < vorher ? "\u2212" : "+") +
           Umgebung::Groesse(bedarf < vorher ? vorher - bedarf : bedarf - vorher) + ")";
  } else {
    text = "Benötigt: " + Umgebung::Groesse(bedarf);
  }
  gesamt_->SetValue(ui::TextBlock::TextProperty, UiText(text));
}

Aufgabe<setup::Ergebnis> AuswahlSeite::AusfuehrenAsync() {
  // The set as it is at the click; the page may be gone before the operation starts.
  const setup::IdMenge plugins = wahl_->get_Plugins();
  std::shared_ptr<const setup::Quelleninhalt> inhalt = inhalt_;
  if (aendern_) {
    return f_->FuehreAusAsync(
        "Ändern", [inhalt, plugins](setup::Vorgaenge& v, IFortschritt<setup::Fortschritt>* p, std::stop_token t) {
          return v.AnwendenAsync(inhalt, v.Plan(*inhalt, plugins), false, p, "geändert", std::move(t));
        });
  }
  const bool desktop = desktop_->get_IsChecked() == true;
  return f_->FuehreAusAsync(
      "Ostrel Studio " + inhalt->Fassung + " installieren",
      [inhalt, plugins, desktop](setup::Vorgaenge& v, IFortschritt<setup::Fortschritt>* p, std::stop_token t) {
        return v.AnwendenAsync(inhalt, v.Plan(*inhalt, plugins), desktop, p, "installiert", std::move(t));
      });
}

}  // namespace ostrel::installer
