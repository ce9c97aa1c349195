// Which face a text element resolves to: the family from its own value, else from the
// "Schriftfamilie" resource, else the library's fallback; italic asks for an italic
// face; variation settings make an instance only of a font with axes. A library of its
// own, filled from the system's DejaVu and Inter files, keeps the answers independent of
// what else the machine has installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/ui/input/fensterbank.h"
#include "text/schriftbibliothek.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/resource_dictionary.h"
#include "ui/core/theme.h"

namespace ostrel::ui {
namespace {

using test::NeuesFeld;

constexpr const char* Ordner = "/usr/share/fonts/truetype/";

std::shared_ptr<text::Schriftbibliothek> Bibliothek() {
  auto b = std::make_shared<text::Schriftbibliothek>(128 << 20, 10'000, 20'000, 8 << 20, 1 << 30);
  for (const char* datei : {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf", "dejavu/DejaVuSans-Oblique.ttf",
                            "dejavu/DejaVuSerif.ttf", "dejavu/DejaVuSerif-Italic.ttf", "inter-vf/Inter-roman.var.ttf"})
    EXPECT_EQ(b->HinzufuegenDatei(std::string(Ordner) + datei, 1), 1) << datei;
  return b;
}

TEST(TextElementSchrift, FamilieAusWertRessourceOderRueckfall) {
  const auto b = Bibliothek();
  auto fenster = NeuesFeld("fenster");
  auto e = NeuesFeld("e");
  fenster->AddVisualChild(e.get());
  fenster->SetValue(TextElement::SchriftbibliothekProperty, b);
  ASSERT_EQ(TextElement::WirksameBibliothek(e.get()), b);  // inherited

  // No value, no resource: the library's fallback for regular, normal width, upright.
  EXPECT_EQ(TextElement::LoeseSchrift(e.get()), b->Rueckfall(400, 5, false));

  // A resource on an ancestor names the family.
  auto d = ResourceDictionary::Neu();
  d->Setze<const std::u16string>(Theme::Schriftfamilie(), std::make_shared<const std::u16string>(u"DejaVu Serif"));
  fenster->set_Resources(d);
  auto s = TextElement::LoeseSchrift(e.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->get_Familie(), "DejaVu Serif");
  EXPECT_FALSE(s->get_Kursiv());

  // Its own value wins over the resource; italic and bold are asked for.
  struct Fall {
    std::u16string familie;
    std::int32_t gewicht;
    FontStyle stil;
    std::string erwartet;
    bool kursiv;
    std::int32_t erwartetesGewicht;
  };
  for (const auto& f : {Fall{u"DejaVu Sans", 400, FontStyle::Normal, "DejaVu Sans", false, 400},
                        Fall{u"DejaVu Sans", 700, FontStyle::Normal, "DejaVu Sans", false, 700},
                        Fall{u"DejaVu Sans", 400, FontStyle::Italic, "DejaVu Sans", true, 400},
                        Fall{u"DejaVu Serif", 400, FontStyle::Italic, "DejaVu Serif", true, 400}}) {
    e->SetValue(TextElement::FontFamilyProperty, f.familie);
    e->SetValue(TextElement::FontWeightProperty, f.gewicht);
    e->SetValue(TextElement::FontStyleProperty, f.stil);
    const auto r = TextElement::LoeseSchrift(e.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->get_Familie(), f.erwartet) << f.erwartet << " " << f.gewicht;
    EXPECT_EQ(r->get_Kursiv(), f.kursiv) << f.erwartet << " " << f.gewicht;
    EXPECT_EQ(r->get_Gewicht(), f.erwartetesGewicht) << f.erwartet << " " << f.gewicht;
  }

  // A family the library does not hold falls back, keeping weight and slant.
  e->SetValue(TextElement::FontFamilyProperty, std::u16string(u"Keine solche Schrift"));
  EXPECT_EQ(TextElement::LoeseSchrift(e.get()), b->Rueckfall(400, 5, true));
}

TEST(TextElementSchrift, VariationenNurBeiAchsen) {
  const auto b = Bibliothek();
  auto e = NeuesFeld("e");
  e->SetValue(TextElement::SchriftbibliothekProperty, b);

  // DejaVu has no axes: the settings are ignored and the face itself comes back.
  e->SetValue(TextElement::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  const auto ohne = TextElement::LoeseSchrift(e.get());
  e->SetValue(TextElement::FontVariationsProperty, std::u16string(u"'wght' 650"));
  EXPECT_EQ(TextElement::LoeseSchrift(e.get()), ohne);

  // Inter has a weight axis: the same settings give its instance at 650.
  e->SetValue(TextElement::FontFamilyProperty, std::u16string(u"Inter"));
  const auto inter = TextElement::LoeseSchrift(e.get());
  ASSERT_NE(inter, nullptr);
  ASSERT_FALSE(inter->get_Basis() == nullptr && inter->get_Achsen().empty());
  const auto basis = inter->get_Basis() ? inter->get_Basis() : inter;
  EXPECT_NE(inter, basis);
  EXPECT_EQ(text::Schrift::Instanzschluessel(inter->get_Achswerte()), "wght=650");
  // Empty settings: the font itself, no instance.
  e->SetValue(TextElement::FontVariationsProperty, std::u16string());
  EXPECT_EQ(TextElement::LoeseSchrift(e.get())->get_Basis(), nullptr);
}

}  // namespace
}  // namespace ostrel::ui
