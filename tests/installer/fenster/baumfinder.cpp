/*
 * Finds shown controls and texts by walking the element tree, and lets another thread ask for
 * them. The free functions all walk through Besuche and touch elements directly; the question
 * methods of Baumfinder wrap them in AufUi, which posts the work and waits for it. AufUi also
 * subscribes to the frame beats that raise takte_, the counter WarteAufAenderung watches, so no
 * frame counts until a first question has run with the window connected.
 */
#include "tests/installer/fenster/baumfinder.h"

#include <future>

#include "ui/controls/button.h"
#include "ui/controls/card.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/hosts/macos/mac_fenster.h"

namespace ostrel::installer::test {

namespace {

// What is shown: collapsed and hidden parts are skipped with everything below them.
void Besuche(ui::Visual& v, const std::function<void(ui::Visual&)>& tue) {
  if (v.GetValue(ui::Visual::VisibilityProperty) != ui::Visibility::Visible) return;
  // A parent comes before its children, and children go by index. Which match ElementIn finds
  // first, and the order of the text lists, follow from this.
  tue(v);
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (ui::Visual* k = v.GetVisualChild(i)) Besuche(*k, tue);
}

std::u16string TextVon(ui::Visual& v) {
  if (auto* t = dynamic_cast<ui::TextBlock*>(&v)) return t->GetValue(ui::TextBlock::TextProperty);
  if (auto* c = dynamic_cast<ui::ContentControl*>(&v)) {
    // Only content that is itself a string counts as a label. A button built from nested elements
    // gives an empty text, and KnoepfeIn still lists it.
    if (const auto* s = c->get_Content().Als<std::u16string>()) return *s;
  }
  return {};
}

bool Enthaelt(ui::Visual& v, const std::u16string& text) {
  bool da = false;
  // The walk can't be stopped early, so da latches the first hit and skips the later comparisons.
  Besuche(v, [&](ui::Visual& k) { da = da || (dynamic_cast<ui::TextBlock*>(&k) && TextVon(k) == text); });
  return da;
}

bool Passt(ui::Visual& v, Rolle rolle, const std::u16string& b) {
  switch (rolle) {
    case Rolle::Knopf: return dynamic_cast<ui::Button*>(&v) && TextVon(v) == b;
    case Rolle::Kasten: {
      if (!dynamic_cast<ui::CheckBox*>(&v)) return false;
      // A component's box is labelled "name  (size)": its name names it.
      const std::u16string t = TextVon(v);
      // The two blanks and the bracket belong to the match: "Git" finds "Git  (2 MB)" but not "Git
      // Extras  (2 MB)".
      return t == b || t.starts_with(b + u"  (");
    }
    case Rolle::Text: return dynamic_cast<ui::TextBlock*>(&v) && TextVon(v) == b;
    case Rolle::Feld:
      // A box without a placeholder counts as one with an empty placeholder.
      if (auto* f = dynamic_cast<ui::TextBox*>(&v))
        return f->GetValue(ui::TextBoxBase::PlaceholderTextProperty).value_or(u"") == b;
      return false;
    // A card has no label of its own here: any shown text block inside it with exactly this text
    // identifies it.
    case Rolle::Karte: return dynamic_cast<ui::Card*>(&v) && Enthaelt(v, b);
  }
  return false;
}

}  // namespace

ui::UIElement* ElementIn(ui::Visual& wurzel, Rolle rolle, const std::u16string& b) {
  ui::UIElement* gefunden = nullptr;
  Besuche(wurzel, [&](ui::Visual& v) {
    if (gefunden || !Passt(v, rolle, b)) return;
    auto* e = dynamic_cast<ui::UIElement*>(&v);
    // A match without an area is passed over, so a later one that has a size can still be found.
    if (e && e->get_Lage().Width > 0 && e->get_Lage().Height > 0) gefunden = e;
  });
  return gefunden;
}

std::optional<Rechteck> FindeIn(ui::Visual& wurzel, Rolle rolle, const std::u16string& b) {
  ui::UIElement* e = ElementIn(wurzel, rolle, b);
  if (!e) return std::nullopt;
  const auto& lage = e->get_Lage();
  // Only the top left corner goes through the transform; width and height are the layout's own.
  const graphics::Point p = e->get_LokalZuWurzel().Transform(0, 0);
  return Rechteck{p.X, p.Y, lage.Width, lage.Height};
}

std::vector<std::u16string> TexteIn(ui::Visual& wurzel) {
  std::vector<std::u16string> t;
  Besuche(wurzel, [&](ui::Visual& v) {
    if (dynamic_cast<ui::TextBlock*>(&v)) t.push_back(TextVon(v));
  });
  return t;
}

std::vector<std::u16string> KnoepfeIn(ui::Visual& wurzel) {
  std::vector<std::u16string> t;
  Besuche(wurzel, [&](ui::Visual& v) {
    if (dynamic_cast<ui::Button*>(&v)) t.push_back(TextVon(v));
  });
  return t;
}

Baumfinder::Baumfinder(std::shared_ptr<Hauptfenster> fenster, std::shared_ptr<ui::Dispatcher> dispatcher)
    : fenster_(std::move(fenster)), dispatcher_(std::move(dispatcher)) {}

Baumfinder::~Baumfinder() = default;

bool Baumfinder::AufUi(std::function<void()> frage) {
  // Shared with the posted question, which may still run after the wait below has timed out and
  // this call has returned. The callers keep their results in shared pointers for the same reason.
  auto fertig = std::make_shared<std::promise<void>>();
  std::future<void> f = fertig->get_future();
  try {
    dispatcher_->Post(ui::DispatcherPrioritaet::Normal, [this, frage = std::move(frage), fertig] {
      // Before the window has a connection there is no beat to subscribe to, so each question
      // tries again until one succeeds.
      if (!abonniert_ && fenster_->get_Verbindung()) {
        abonniert_ = true;
        abo_ = fenster_->get_Verbindung()->get_Fenster().BildTakt.Abonniere([this](std::int64_t) {
          {
            // The counter changes under the lock that WarteAufAenderung holds while testing it, so
            // a beat can't slip in between its test and its sleep.
            std::lock_guard g(sperre_);
            ++takte_;
          }
          wecker_.notify_all();
        });
      }
      // A question in front draws in a window of its own: its frames count too.
      ui::Window* oben = ui::MessageBox::Oberster(*fenster_);
      if (oben != fenster_.get() && oben != dialog_ && oben->get_Verbindung()) {
        dialog_ = oben;
        // Assigning replaces the subscription to an earlier dialog; dialog_ keeps further
        // questions from subscribing to the same one again.
        dialogAbo_ = oben->get_Verbindung()->get_Fenster().BildTakt.Abonniere([this](std::int64_t) {
          {
            std::lock_guard g(sperre_);
            ++takte_;
          }
          wecker_.notify_all();
        });
      }
      // Asked after subscribing, so frames drawn after this answer are already counted.
      frage();
      fertig->set_value();
    });
  } catch (...) {
    return false;  // the dispatcher is gone
  }
  return f.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

std::vector<std::u16string> Baumfinder::FrageTexte() {
  auto t = std::make_shared<std::vector<std::u16string>>();
  AufUi([this, t] {
    if (ui::Window* frage = ui::MessageBox::Oberster(*fenster_); frage && frage != fenster_.get()) *t = TexteIn(*frage);
  });
  return *t;
}

plattform::id Baumfinder::NSFenster() {
  auto n = std::make_shared<plattform::id>(nullptr);
  AufUi([this, n] {
    if (!fenster_->get_Verbindung()) return;
    // With any other kind of window the cast gives null and the result stays 0.
    if (auto* mac = dynamic_cast<ui::macos::MacFenster*>(&fenster_->get_Verbindung()->get_Fenster()))
      *n = reinterpret_cast<plattform::id>(mac->get_NSWindow());
  });
  return *n;
}

std::optional<Rechteck> Baumfinder::Finde(Rolle rolle, const std::u16string& b) {
  auto r = std::make_shared<std::optional<Rechteck>>();
  AufUi([this, rolle, b, r] {
    // A question in front takes the input: its targets first.
    if (ui::Window* frage = ui::MessageBox::Oberster(*fenster_); frage && frage != fenster_.get()) {
      *r = FindeIn(*frage, rolle, b);
      // The flag tells the caller that the rectangle is measured in the dialog's window. Without a
      // match there, the search goes on in the main window.
      if (*r) {
        (*r)->Dialog = true;
        return;
      }
    }
    *r = FindeIn(*fenster_, rolle, b);
  });
  // Empty when nothing matched, and also when the question wasn't answered in time.
  return *r;
}

std::vector<std::u16string> Baumfinder::Texte() {
  auto t = std::make_shared<std::vector<std::u16string>>();
  AufUi([this, t] {
    *t = TexteIn(*fenster_);
    if (ui::Window* frage = ui::MessageBox::Oberster(*fenster_); frage && frage != fenster_.get()) {
      auto dort = TexteIn(*frage);
      // Appended, so the page's own texts keep their positions while a dialog is open.
      t->insert(t->end(), dort.begin(), dort.end());
    }
  });
  return *t;
}

std::vector<std::u16string> Baumfinder::Knoepfe() {
  auto t = std::make_shared<std::vector<std::u16string>>();
  // Main window only: a dialog's buttons don't appear here, though Finde reaches them.
  AufUi([this, t] { *t = KnoepfeIn(*fenster_); });
  return *t;
}

bool Baumfinder::WarteAufAenderung(int ms) {
  std::unique_lock l(sperre_);
  // Counting starts at the call, so earlier frames don't end the wait. Comparing with this value
  // also sends a spurious wake-up back to sleep; false means that no frame came within ms.
  const std::uint64_t vorher = takte_;
  return wecker_.wait_for(l, std::chrono::milliseconds(ms), [&] { return takte_ != vorher; });
}

}  // namespace ostrel::installer::test
