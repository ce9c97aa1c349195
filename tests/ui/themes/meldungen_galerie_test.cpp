// The cards and boxes that carry text drawn: message cards of the four symbols with their
// buttons, a data grid with sorted headers, a selected row and one under the pointer,
// the suggestion and the search box with their drop-downs open and one suggestion
// highlighted, notification cards of the four types and a snackbar, each with its texts.
// One sheet per theme and one under the contrast colours, where every text stands out
// from its fill and the selection from the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/sollbild.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/themes/bogen.h"
#include "tests/ui/themes/kontrast.h"
#include "ui/controls/benachrichtigung.h"
#include "ui/controls/border.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/items/data_grid.h"
#include "ui/controls/items/item_collection.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_gitter.h"
#include "ui/themes/fluent_karten.h"
#include "ui/themes/fluent_vorschlag.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {
namespace {

class FluentMeldungenGalerie : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

template <class C>
std::shared_ptr<C> Schrift(std::shared_ptr<C> c) {
  c->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  c->SetValue(Control::FontSizeProperty, 13.0);
  return c;
}

template <class C>
std::shared_ptr<C> Mit(std::shared_ptr<C> c, const StylePtr& stil) {
  c->SetValue(FrameworkElement::StyleProperty, stil);
  return c;
}

struct Zelle {
  std::string was;
  std::function<std::shared_ptr<Control>()> mache;
  double w, h;                                       // the control's own size
  std::function<void(Control&)> danach = nullptr;  // after the first frame
  // A field below the control, which its drop-down covers.
  std::function<std::shared_ptr<Control>()> darunter = nullptr;
};

// ----- the data grid
//
// The grid has no layout of its own yet, and its rows no template: the sheet lays out a
// header row of the theme's column headers above rows of the theme's row style. The
// rows' surface is the sheet's: the list rows' surfaces (selected, under the pointer)
// and the grid's alternate surface, so the grid's selection can be looked at. The headers
// carry their titles as content, the first sorted ascending.

struct Gitterzeile {
  const char16_t* spalten[3];
  bool gewaehlt, ueber;
};

const Gitterzeile kZeilen[] = {
    {{u"Ostrel Studio", u"1,2 GB", u"Installiert"}, false, false},
    {{u"Werkzeugkette", u"640 MB", u"Veraltet"}, true, false},
    {{u"Dokumentation", u"85 MB", u"Fehlt"}, false, true},
    {{u"Beispiele", u"120 MB", u"Installiert"}, false, false},
};
constexpr double kSpalten[3] = {128, 72, 98};

void Spalten(Grid& g) {
  for (const double b : kSpalten) {
    auto s = std::make_shared<ColumnDefinition>();
    s->set_Length(GridLength::Pixel(b));
    g.get_ColumnDefinitions().Add(s);
  }
}

graphics::BrushPtr Suche(const Control& c, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  return c.TryFindResource(k, p) ? p : Border::Trefferpinsel();
}

const ControlTemplatePtr& Zeilenvorlage() {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<DataGridRow>([](DataGridRow&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto flaeche = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(
            flaeche.get(), Border::BackgroundProperty,
            [](Control& c) {
              const ThemeFarben& T = ThemeFarben::Alle();
              if (c.GetValue(DataGridRow::IsSelectedPropertyKey->get_Property())) return Suche(c, T.ZeileGewaehlt);
              if (c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property())) return Suche(c, T.ZeileUeber);
              if (c.GetValue(DataGridRow::AlternationIndexPropertyKey->get_Property()) % 2)
                return Suche(c, T.GitterZeileAbwechselnd);
              return Border::Trefferpinsel();
            },
            nullptr,
            {DataGridRow::IsSelectedPropertyKey->get_Property(), UIElement::IsPointerOverPropertyKey->get_Property(),
             DataGridRow::AlternationIndexPropertyKey->get_Property()});
        auto zellen = std::make_shared<Grid>();
        Spalten(*zellen);
        flaeche->set_Child(zellen);
        return flaeche;
      });
  return v;
}

std::shared_ptr<Control> Datengitter() {
  auto g = Schrift(Mit(std::make_shared<DataGrid>(), FluentGitter::Tabelle().DataGridStil));
  g->SetValue(Control::TemplateProperty,
              ControlTemplate::Fuer<DataGrid>([](DataGrid&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                auto rand = std::make_shared<Border>();
                k.Binde(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
                k.Binde(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
                k.Binde(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
                k.Binde(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
                auto stapel = std::make_shared<StackPanel>();
                auto kopfzeile = std::make_shared<Grid>();
                Spalten(*kopfzeile);
                const std::optional<ListSortDirection> sortierung[3] = {ListSortDirection::Ascending, std::nullopt,
                                                                         std::nullopt};
                const char16_t* const titel[3] = {u"Name", u"Größe", u"Zustand"};
                for (int i = 0; i < 3; ++i) {
                  auto h = Mit(std::make_shared<DataGridColumnHeader>(), FluentGitter::Tabelle().DataGridColumnHeaderStil);
                  h->SetValue(Control::PaddingProperty, Thickness(12, 0, 12, 0));
                  h->SetValue(DataGridColumnHeader::SortDirectionPropertyKey, sortierung[i]);
                  h->set_Content(titel[i]);
                  h->SetValue(Grid::ColumnProperty, i);
                  kopfzeile->get_Children().Add(h.get());
                }
                stapel->get_Children().Add(kopfzeile.get());
                for (std::size_t z = 0; z < std::size(kZeilen); ++z) {
                  auto r = Mit(std::make_shared<DataGridRow>(), FluentGitter::Tabelle().DataGridRowStil);
                  r->SetValue(Control::TemplateProperty, Zeilenvorlage());
                  r->SetValue(FrameworkElement::HeightProperty, 32.0);
                  r->SetValue(DataGridRow::AlternationIndexPropertyKey, static_cast<std::int32_t>(z % 2));
                  r->SetValue(DataGridRow::IsSelectedPropertyKey, kZeilen[z].gewaehlt);
                  r->SetValue(UIElement::IsPointerOverPropertyKey, kZeilen[z].ueber);
                  stapel->get_Children().Add(r.get());
                }
                rand->set_Child(stapel);
                return rand;
              }));
  return g;
}

// The cells go in once the rows' templates exist: the row template is the sheet's.
void FuelleZeilen(Control& gitter) {
  std::vector<DataGridRow*> zeilen;
  std::function<void(Visual&)> sammle = [&](Visual& v) {
    if (auto* r = dynamic_cast<DataGridRow*>(&v)) zeilen.push_back(r);
    for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
      if (Visual* k = v.GetVisualChild(i)) sammle(*k);
  };
  sammle(gitter);
  ASSERT_EQ(zeilen.size(), std::size(kZeilen));
  for (std::size_t z = 0; z < zeilen.size(); ++z) {
    auto* flaeche = dynamic_cast<Border*>(zeilen[z]->GetVisualChild(0));
    ASSERT_NE(flaeche, nullptr);
    auto* zellen = dynamic_cast<Grid*>(flaeche->get_Child().get());
    ASSERT_NE(zellen, nullptr);
    for (int i = 0; i < 3; ++i) {
      auto t = std::make_shared<Zelltext>();
      t->SetzeText(kZeilen[z].spalten[i]);
      t->SetValue(FrameworkElement::MarginProperty, Thickness(12, 0, 8, 0));
      t->SetValue(Grid::ColumnProperty, i);
      zellen->get_Children().Add(t.get());
    }
  }
}

// ----- the suggestion boxes

std::vector<Wert> Vorschlaege() {
  return {Wert(u"Ostrel Studio"), Wert(u"Ostrel Werkzeugkette"), Wert(u"Ostrel Beispiele"), Wert(u"Oberfläche")};
}

template <class B>
std::shared_ptr<Control> Vorschlagsbox(const StylePtr& stil) {
  auto b = Schrift(Mit(std::make_shared<B>(), stil));
  b->SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne(0));
  if constexpr (std::is_same_v<B, SearchBox>) b->SetValue(SearchBox::SearchDelayProperty, 0);
  b->SetValue(AutoCompleteBox::ItemsSourceProperty,
              ElementQuellePtr(std::make_shared<BeobachtbareListe>(Vorschlaege())));
  return b;
}

std::shared_ptr<Control> Darunter() {
  auto f = Schrift(Mit(std::make_shared<TextBox>(), FluentEingabe::Tabelle().FeldStil));
  f->set_Text(u"C:\\Programme\\Ostrel Studio\\Werkzeuge");
  return f;
}

// Typed into the focused field, then the second suggestion walked to by the keys.
void Tippe(Control& c, test::Fensterbank& bank) {
  auto& b = static_cast<AutoCompleteBox&>(c);
  ASSERT_NE(b.get_Textfeld(), nullptr);
  b.get_Textfeld()->Focus();
  b.get_Textfeld()->set_Text(u"Ostrel");
  bank.Layout();
  ASSERT_TRUE(b.get_IsDropDownOpen());
  bank.Taste(Key::Down);
  bank.Taste(Key::Down);
  bank.Layout();
}

std::shared_ptr<ResourceDictionary> TitelImInhalt(std::shared_ptr<ResourceDictionary> d) {
  d->Setze(ThemeMasse::Alle().DialogTitelImInhalt, true);
  return d;
}

std::vector<Zelle> Zellen() {
  std::vector<Zelle> z;
  const struct {
    MessageBoxImage symbol;
    const char16_t *titel, *text;
    std::vector<MessageBoxResult> knoepfe;
    MessageBoxResult standard, abbruch;
  } meldungen[] = {
      {MessageBoxImage::Information, u"Installation abgeschlossen", u"Ostrel Studio ist jetzt installiert.",
       {MessageBoxResult::OK}, MessageBoxResult::OK, MessageBoxResult::OK},
      {MessageBoxImage::Question, u"Ostrel Studio entfernen?", u"Ihre Projekte bleiben erhalten.",
       {MessageBoxResult::Yes, MessageBoxResult::No}, MessageBoxResult::Yes, MessageBoxResult::No},
      {MessageBoxImage::Warning, u"Speicherplatz knapp", u"Auf dem Ziellaufwerk sind nur 2 GB frei.",
       {MessageBoxResult::OK, MessageBoxResult::Cancel}, MessageBoxResult::OK, MessageBoxResult::Cancel},
      {MessageBoxImage::Error, u"Download fehlgeschlagen", u"Der Server antwortet nicht.",
       {MessageBoxResult::Retry, MessageBoxResult::Cancel}, MessageBoxResult::Retry, MessageBoxResult::Cancel},
  };
  for (const auto& m : meldungen)
    z.push_back({"meldung",
                 [m] {
                   auto k = Schrift(std::make_shared<Meldungskarte>(m.titel, m.text, m.symbol, m.knoepfe, m.standard,
                                                                    m.abbruch));
                   k->SetValue(Dialogkarte::SchwebendProperty, true);
                   // The theme shows the title in the window's caption; the sheet has none.
                   k->set_Resources(TitelImInhalt(ResourceDictionary::Neu()));
                   return Mit(k, FluentKarten::Tabelle().MeldungskarteStil);
                 },
                 300, 200});
  z.push_back({"gitter", Datengitter, 300, 162, FuelleZeilen});
  z.push_back({"vorschlag offen",
               [] { return Vorschlagsbox<AutoCompleteBox>(FluentVorschlag::Tabelle().AutoCompleteBoxStil); }, 240, 32,
               nullptr, Darunter});
  z.push_back({"suche offen", [] { return Vorschlagsbox<SearchBox>(FluentVorschlag::Tabelle().SearchBoxStil); }, 240,
               32, nullptr, Darunter});
  const struct {
    NotificationType art;
    const char16_t *titel, *text;
  } karten[] = {
      {NotificationType::Information, u"Neue Version", u"Ostrel Studio 4.2 ist verfügbar."},
      {NotificationType::Success, u"Installiert", u"Alle Komponenten sind bereit."},
      {NotificationType::Warning, u"Neustart nötig", u"Einige Dateien sind in Gebrauch."},
      {NotificationType::Error, u"Fehlgeschlagen", u"Die Prüfsumme stimmt nicht."},
  };
  for (const auto& k : karten)
    z.push_back({"benachrichtigung",
                 [k] {
                   auto n = Schrift(std::make_shared<NotificationCard>());
                   n->SetValue(NotificationCard::NotificationTypeProperty, k.art);
                   n->set_Title(k.titel);
                   n->set_Message(k.text);
                   n->SetValue(FrameworkElement::MinWidthProperty, 0.0);
                   return Mit(n, FluentKarten::Tabelle().NotificationCardStil);
                 },
                 300, 84});
  z.push_back({"hinweisleiste",
               [] {
                 auto s = Schrift(std::make_shared<Snackbar>());
                 s->set_Message(u"Komponente entfernt.");
                 s->SetValue(Snackbar::ActionTextProperty, std::u16string(u"Rückgängig"));
                 s->SetValue(FrameworkElement::MinWidthProperty, 0.0);
                 return Mit(s, FluentKarten::Tabelle().SnackbarStil);
               },
               300, 44});
  return z;
}

constexpr int FeldB = 320;
constexpr int FeldH = 240;
constexpr int Spaltenzahl = 3;

// What the sheet shows besides its pixels: every text with its box, and each selected
// grid row and highlighted suggestion with the box of the surface it lies on.
struct Inhalt {
  std::vector<test::Textfeld> texte;
  std::vector<test::Markfeld> auswahl;
  std::vector<test::Markfeld> symbole;  // the search box's symbol and clear button
};

graphics::Rect Lage(const Visual& v, double dx, double dy) {
  const graphics::Rect r = Visual::Transformiere(v.get_LokalZuWurzel(), {0, 0, v.get_Lage().Width, v.get_Lage().Height});
  return {r.X + dx, r.Y + dy, r.Width, r.Height};
}

void SammleAuswahl(Visual& v, double dx, double dy, Inhalt& aus, graphics::Rect umgebung = {}) {
  if (dynamic_cast<const DataGrid*>(&v) || dynamic_cast<const Selector*>(&v)) umgebung = Lage(v, dx, dy);
  if (const auto* r = dynamic_cast<const DataGridRow*>(&v); r && r->GetValue(DataGridRow::IsSelectedPropertyKey->get_Property()))
    aus.auswahl.push_back({"zeile", Lage(v, dx, dy), umgebung});
  if (const auto* i = dynamic_cast<const ListBoxItem*>(&v); i && i->GetValue(Selector::IsSelectedProperty))
    aus.auswahl.push_back({"vorschlag", Lage(v, dx, dy), umgebung});
  if (auto* b = dynamic_cast<SearchBox*>(&v))
    for (const char16_t* teil : {u"PART_Suchsymbol", u"PART_Loeschknopf"})
      if (auto t = b->GetTemplateChild<FrameworkElement>(teil))
        aus.symbole.push_back({Utf16ZuUtf8(teil), Lage(*t, dx, dy), Lage(v, dx, dy)});
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (Visual* k = v.GetVisualChild(i)) SammleAuswahl(*k, dx, dy, aus, umgebung);
}

std::vector<std::uint32_t> Bogen(const ThemePtr& theme, int& breite, int& hoehe,
                                 const std::shared_ptr<ResourceDictionary>& wurzel = nullptr, Inhalt* inhalt = nullptr) {
  const auto zellen = Zellen();
  const int zeilen = static_cast<int>((zellen.size() + Spaltenzahl - 1) / Spaltenzahl);
  breite = Spaltenzahl * FeldB;
  hoehe = zeilen * FeldH;
  raster::PixelFlaeche bild(breite, hoehe);
  test::Grundiere(bild, theme, wurzel);
  for (std::size_t i = 0; i < zellen.size(); ++i) {
    SCOPED_TRACE(zellen[i].was);
    auto c = zellen[i].mache();
    if (wurzel) test::UnterWurzel(*c, wurzel);
    c->SetValue(FrameworkElement::ThemeProperty, theme);
    c->SetValue(FrameworkElement::WidthProperty, zellen[i].w);
    c->SetValue(FrameworkElement::HeightProperty, zellen[i].h);
    c->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    c->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    c->SetValue(FrameworkElement::MarginProperty, Thickness(10));
    std::shared_ptr<UIElement> zellinhalt = c;
    if (zellen[i].darunter) {
      auto d = zellen[i].darunter();
      if (wurzel) test::UnterWurzel(*d, wurzel);
      d->SetValue(FrameworkElement::ThemeProperty, theme);
      // Wider than the drop-down, so its end shows beside it.
      d->SetValue(FrameworkElement::WidthProperty, 300.0);
      d->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
      d->SetValue(FrameworkElement::MarginProperty, Thickness(10, 0, 10, 0));
      auto stapel = std::make_shared<StackPanel>();
      stapel->get_Children().Add(c.get());
      stapel->get_Children().Add(d.get());
      zellinhalt = stapel;
    }
    // The window root draws the overlay too, so an open drop-down shows over what lies below.
    test::Fensterbank bank(zellinhalt, FeldB, FeldH);
    bank.Rahmen(1000);
    if (zellen[i].danach) zellen[i].danach(*c);
    if (dynamic_cast<AutoCompleteBox*>(c.get())) Tippe(*c, bank);
    for (std::int64_t t = 1050; t < 1400; t += 50) bank.Rahmen(t);
    const double dx = static_cast<double>(i % Spaltenzahl) * FeldB, dy = static_cast<double>(i / Spaltenzahl) * FeldH;
    test::Lege(*bank.wurzel, dx, dy, bild);
    if (inhalt) {
      test::SammleTexte(*bank.wurzel, dx, dy, inhalt->texte);
      SammleAuswahl(*bank.wurzel, dx, dy, *inhalt);
    }
  }
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

TEST_F(FluentMeldungenGalerie, CardsGridAndOpenBoxesOnALightAndADarkSheet) {
  for (const bool dunkel : {false, true}) {
    int b = 0, h = 0;
    const auto pixel = Bogen(Fluent::Standardtheme(dunkel), b, h);
    EXPECT_TRUE(graphics::test::GleichSollbild(dunkel ? "ui/themes/meldungen_dunkel" : "ui/themes/meldungen_hell", b, h, pixel));
  }
}

// Under the contrast colours the sheet keeps to the eight, every text the cards, the grid
// and the boxes were given is there and stands out from its fill, and the selected row
// and the highlighted suggestion stand out from the surface they lie on.
TEST_F(FluentMeldungenGalerie, ContrastSheetHoldsOnlyTheEightColours) {
  const Systemfarben& s = test::Kontrastfarben();
  int b = 0, h = 0;
  Inhalt inhalt;
  // The contrast colours replace the cards' own resources: the title flag goes with them.
  const auto pixel = Bogen(Fluent::Standardtheme(false), b, h, TitelImInhalt(test::Kontrastwoerterbuch(s)), &inhalt);
  EXPECT_TRUE(graphics::test::GleichSollbild("ui/themes/meldungen_kontrast", b, h, pixel));
  EXPECT_EQ(test::FremdePixel(pixel, b, h, s), 0);
  EXPECT_EQ(test::UnsichtbareTexte(pixel, b, h, inhalt.texte), std::vector<std::string>{});
  for (const std::u16string_view soll :
       {u"Installation abgeschlossen", u"Ostrel Studio ist jetzt installiert.", u"Ostrel Studio entfernen?",
        u"Speicherplatz knapp", u"Download fehlgeschlagen", u"Der Server antwortet nicht.",
        u"Werkzeugkette", u"Dokumentation", u"Veraltet", u"Ostrel Werkzeugkette", u"Ostrel Beispiele", u"Neue Version",
        u"Ostrel Studio 4.2 ist verfügbar.", u"Installiert", u"Neustart nötig", u"Die Prüfsumme stimmt nicht.",
        u"Komponente entfernt.", u"Rückgängig"})
    EXPECT_TRUE(std::any_of(inhalt.texte.begin(), inhalt.texte.end(),
                            [soll](const test::Textfeld& t) { return t.text == soll; }))
        << Utf16ZuUtf8(soll);
  EXPECT_EQ(inhalt.auswahl.size(), 3u);  // the grid's row and one suggestion in each box
  EXPECT_EQ(test::UnsichtbareMarken(pixel, b, h, inhalt.auswahl), std::vector<std::string>{});
  // The search symbol and the clear cross are drawn in the window's text colour, the one
  // that shows on the field: their strokes are thin, so some of their pixels lie at least
  // half way from the field's colour towards it in every channel.
  ASSERT_EQ(inhalt.symbole.size(), 2u);
  const std::uint32_t tinte = raster::PixelFlaeche::Vormultipliziert(s.FensterText);
  for (const test::Markfeld& m : inhalt.symbole) {
    const std::uint32_t feld = test::FlaecheUndAbweichung(pixel, b, h, m.r).first;
    int n = 0;
    for (int y = static_cast<int>(m.r.Top()); y < static_cast<int>(m.r.Bottom()); ++y)
      for (int x = static_cast<int>(m.r.Left()); x < static_cast<int>(m.r.Right()); ++x) {
        const std::uint32_t p = pixel[static_cast<std::size_t>(y * b + x)];
        bool nah = true;
        for (const int k : {0, 8, 16}) {
          const int f = int(feld >> k & 0xFF), t = int(tinte >> k & 0xFF), q = int(p >> k & 0xFF);
          nah = nah && 2 * (q - f) * (t > f ? 1 : -1) >= std::abs(t - f);
        }
        n += nah;
      }
    EXPECT_GT(n, 0) << m.was;
  }
}

TEST_F(FluentMeldungenGalerie, NoKeyTheSheetsReadIsMissing) {
  const auto namen = test::Fehlgriffe([] {
    for (const bool dunkel : {false, true}) {
      int b = 0, h = 0;
      (void)Bogen(Fluent::Standardtheme(dunkel), b, h);
    }
  });
  EXPECT_EQ(namen, std::vector<std::string>{});
}

}  // namespace
}  // namespace ostrel::ui
