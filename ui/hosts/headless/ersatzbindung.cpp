/*
 * Connects a content element to a host window by subscribing to the events of both sides. Input,
 * ticks and window changes flow from the window to the input manager and the root; frame requests,
 * cursor and text input state flow back. Optional abilities of the window are found by
 * dynamic_cast and left out when it lacks them. The lambdas capture this, so the destructor ends
 * the subscriptions before it takes anything else apart.
 */
#include "ui/hosts/headless/ersatzbindung.h"

namespace ostrel::ui {

Ersatzbindung::Ersatzbindung(IHostWindow& fenster, std::shared_ptr<UIElement> inhalt)
    : fenster_(fenster), wurzel_(std::make_shared<Fensterwurzel>(std::move(inhalt))) {
  try {
    eingabe_ = std::make_unique<EingabeVerwaltung>(wurzel_);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the content is released from the
    // root here.
    wurzel_->LoeseInhalt();
    throw;
  }
  eingabe_->set_Ziehdienst(dynamic_cast<IHostZiehen*>(&fenster_));
  // The shared_ptr has an empty owner and only points at the window, so it never deletes it; the
  // window must therefore outlive its use.
  if (auto* ablage = dynamic_cast<IHostAblage*>(&fenster_))
    eingabe_->set_Zwischenablage(std::shared_ptr<IZwischenablage>(std::shared_ptr<void>(), ablage));
  abos_.push_back(fenster_.Eingabe.Abonniere([this](const EingabeEreignis& e) { eingabe_->Verarbeite(e); }));
  abos_.push_back(fenster_.BildTakt.Abonniere([this](std::int64_t zeit) { Bild(zeit); }));
  abos_.push_back(fenster_.Geaendert.Abonniere([this](const FensterAenderung& a) {
    switch (a.Art) {
      case FensterAenderungsArt::Einzuege: UebernimmEinzuege(); break;
      // Only a frame is requested; Bild reads the size when it runs, so several changes before a
      // tick lead to one layout at the latest size.
      case FensterAenderungsArt::Groesse: fenster_.FordereBildAn(); break;
      case FensterAenderungsArt::Deaktiviert: eingabe_->SetzeZurueck(); break;
      default: break;
    }
  }));
  abos_.push_back(eingabe_->add_TaktAngefordert([this] { fenster_.FordereBildAn(); }));
  abos_.push_back(eingabe_->add_CursorGeaendert([this](const CursorPtr& c) {
    if (auto* z = dynamic_cast<IHostCursor*>(&fenster_)) z->SetzeCursor(c);
  }));
  abos_.push_back(eingabe_->add_TexteingabeGeaendert([this](const TexteingabeZustand& t) {
    if (auto* z = dynamic_cast<IHostTexteingabe*>(&fenster_)) z->SetzeTexteingabe(t);
  }));
  // Kept as a member because the destructor needs the same object to remove the registration.
  bildanforderung_ = std::make_shared<const std::function<void()>>([this] { fenster_.FordereBildAn(); });
  wurzel_->add_BildAngefordert(bildanforderung_);
  // Geaendert reports only later changes, so the insets already in force are fetched once before
  // the first frame.
  UebernimmEinzuege();
  fenster_.FordereBildAn();
}

Ersatzbindung::~Ersatzbindung() {
  abos_.clear();
  wurzel_->remove_BildAngefordert(bildanforderung_);
  eingabe_->set_Ziehdienst(nullptr);
  eingabe_->set_Zwischenablage(nullptr);
  try {
    wurzel_->LoeseInhalt();
  } catch (...) {
    // Reported once where it arose; the binding goes away regardless.
  }
}

void Ersatzbindung::UebernimmEinzuege() {
  auto* e = dynamic_cast<IHostEinzuege*>(&fenster_);
  if (!e) return;
  const Einzuege w = e->get_Einzuege();
  wurzel_->SetzeEinzuege(w.Werte[0], w.Werte[1], w.Werte[2], w.Werte[3], w.Werte[4], w.Werte[5], w.Werte[6],
                         w.Werte[7]);
}

void Ersatzbindung::Bild(std::int64_t zeit) {
  // Ticks run before layout so that what they change is laid out in the same frame.
  eingabe_->Takt(zeit);
  const graphics::Size g = fenster_.get_Groesse();
  letztesLayout_ = LayoutManager::Aktualisiere(wurzel_.get(), g.Width, g.Height);
}

}  // namespace ostrel::ui
