#pragma once
// The window both accessibility benchmarks read, made twice on the same shape: 1 + 10 +
// 100 + 1,000 groups without a role and 10,000 leaves, buttons and text blocks by turns
// (ours are elements of the toolkit, the anchor's Qt 5 widgets, offscreen).

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "bench/qt_offscreen.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::bank {

inline constexpr int BaumEbenen = 4;  // 1 + 10 + 100 + 1,000 + 10,000 = 11,111

inline std::shared_ptr<ui::UIElement> BaueGruppe(int ebene, std::vector<std::shared_ptr<ui::UIElement>>& alle,
                                                 int& nummer) {
  using namespace ostrel::ui;
  if (ebene == BaumEbenen) {
    const std::u16string text = u"Eintrag " + std::u16string(1, static_cast<char16_t>(u'0' + nummer % 10));
    std::shared_ptr<UIElement> blatt;
    if (nummer++ % 2) {
      auto b = std::make_shared<Button>();
      b->set_Content(Wert(text));
      blatt = b;
    } else {
      auto t = std::make_shared<TextBlock>();
      t->set_Text(text);
      blatt = t;
    }
    alle.push_back(blatt);
    return blatt;
  }
  auto g = std::make_shared<StackPanel>();
  alle.push_back(g);
  for (int i = 0; i < 10; ++i) g->get_Children().Add(BaueGruppe(ebene + 1, alle, nummer).get());
  return g;
}

// Ours, laid out at 800 × 600 in a window root.
struct OstrelBaum {
  std::vector<std::shared_ptr<ui::UIElement>> alle;
  std::shared_ptr<ui::Fensterwurzel> wurzel;
  OstrelBaum() {
    int nummer = 0;
    wurzel = std::make_shared<ui::Fensterwurzel>(BaueGruppe(0, alle, nummer));
    ui::LayoutManager::Aktualisiere(wurzel.get(), 800, 600);
  }
  ~OstrelBaum() { wurzel->LoeseInhalt(); }
  OstrelBaum(const OstrelBaum&) = delete;
  OstrelBaum& operator=(const OstrelBaum&) = delete;
};

inline QWidget* BaueQtGruppe(int ebene, int& nummer) {
  if (ebene == BaumEbenen) {
    const QString text = QString("Eintrag %1").arg(nummer % 10);
    if (nummer++ % 2) return new QPushButton(text);
    return new QLabel(text);
  }
  auto* gruppe = new QWidget;
  auto* layout = new QVBoxLayout(gruppe);
  for (int i = 0; i < 10; ++i) layout->addWidget(BaueQtGruppe(ebene + 1, nummer));
  return gruppe;
}

// The anchor's, laid out at 800 × 600.
inline std::unique_ptr<QWidget> QtBaum() {
  OffscreenQt();
  int nummer = 0;
  auto fenster = std::unique_ptr<QWidget>(BaueQtGruppe(0, nummer));
  fenster->resize(800, 600);
  fenster->layout()->activate();
  return fenster;
}

// What a client reads of the anchor's tree: role, name, description, state and
// rectangle of every interface, depth first.
inline double LiesQt(QAccessibleInterface* a) {
  if (!a) return 0;
  double summe = static_cast<double>(a->role()) + static_cast<double>(a->text(QAccessible::Name).size()) +
                 static_cast<double>(a->text(QAccessible::Description).size()) + (a->state().focusable ? 1 : 0);
  const QRect r = a->rect();
  summe += r.x() + r.width();
  const int n = a->childCount();
  for (int i = 0; i < n; ++i) summe += LiesQt(a->child(i));
  return summe;
}

}  // namespace ostrel::bank
