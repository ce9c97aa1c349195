#include "ui/hosts/fensterbindung.h"

#include <exception>
#include <utility>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/input/systemmenue.h"
#include "ui/input/zwischenablageverlauf.h"

namespace ostrel::ui {

Fensterbindung::Fensterbindung(IHostWindow& fenster, std::shared_ptr<UIElement> wurzel,
                               std::optional<graphics::Color> loeschfarbe)
    : fenster_(fenster), inhalt_(std::move(wurzel)) {
  if (!inhalt_) throw NullArgumentFehler("wurzel");
  wurzel_ = std::make_shared<Fensterwurzel>(inhalt_);
  try {
    eingabe_ = std::make_unique<EingabeVerwaltung>(wurzel_);
    darstellung_ = std::make_unique<Darstellung>(wurzel_, loeschfarbe);
    abos_.push_back(fenster_.Eingabe.Abonniere([this](const EingabeEreignis& e) { BeiEingabe(e); }));
    abos_.push_back(fenster_.Geaendert.Abonniere([this](const FensterAenderung& a) { BeiAenderung(a); }));
    abos_.push_back(fenster_.BildTakt.Abonniere([this](std::int64_t zeit) { BeiBildTakt(zeit); }));
    bildanforderung_ = std::make_shared<const std::function<void()>>([this] { FordereBildAn(); });
    wurzel_->add_BildAngefordert(bildanforderung_);
    abos_.push_back(eingabe_->add_TaktAngefordert([this] { FordereBildAn(); }));
    // The window outlives the binding; the history wrapper only borrows it.
    if (auto* ablage = dynamic_cast<IHostAblage*>(&fenster_))
      eingabe_->set_Zwischenablage(
          Zwischenablageverlauf::Umhuelle(std::shared_ptr<IZwischenablage>(std::shared_ptr<void>(), ablage)));
    if (auto* ziehen = dynamic_cast<IHostZiehen*>(&fenster_)) eingabe_->set_Ziehdienst(ziehen);
    if (auto* v = dynamic_cast<IHostEingabeverwaltung*>(&fenster_)) v->SetzeEingabeverwaltung(eingabe_.get());
    if (auto* t = dynamic_cast<IHostTexteingabe*>(&fenster_)) {
      abos_.push_back(eingabe_->add_TexteingabeGeaendert([t](const TexteingabeZustand& z) { t->SetzeTexteingabe(z); }));
    }
    if (auto* c = dynamic_cast<IHostCursor*>(&fenster_)) {
      abos_.push_back(eingabe_->add_CursorGeaendert([c](const CursorPtr& cursor) { c->SetzeCursor(cursor); }));
    }
    if (auto* b = dynamic_cast<IHostBarriere*>(&fenster_)) b->SetzeBarriere(get_Barriere());
    UebernimmEinzuege();
    abos_.push_back(eingabe_->add_TexteingabeGeaendert([this](const TexteingabeZustand& z) { BeiTexteingabe(z); }));
    fenster_.FordereBildAn();
  } catch (...) {
    entsorgt_ = true;
    Loese();
    throw;
  }
}

Fensterbindung::~Fensterbindung() {
  try {
    Dispose();
  } catch (...) {
    // The input manager reported it already; a destructor cannot pass it on.
  }
}

const std::shared_ptr<Barrierebaum>& Fensterbindung::get_Barriere() {
  if (!barriere_) {
    barriere_ = std::make_shared<Barrierebaum>(wurzel_);
    barriereAbo_ = barriere_->add_AktualisierungAngefordert([this] { FordereBildAn(); });
  }
  return barriere_;
}

void Fensterbindung::Loese() noexcept {
  abos_.clear();
  if (bildanforderung_) wurzel_->remove_BildAngefordert(bildanforderung_);
  try {
    if (auto* b = dynamic_cast<IHostBarriere*>(&fenster_)) b->SetzeBarriere(nullptr);
  } catch (...) {
  }
  barriereAbo_.Dispose();
  if (barriere_ && barriere_->get_Aktiv()) barriere_->Deaktiviere();
  if (eingabe_) {
    // Only what still refers to this window: a control may have put its own in since.
    auto* ablage = dynamic_cast<IHostAblage*>(&fenster_);
    if (ablage && Zwischenablageverlauf::Innen(eingabe_->get_Zwischenablage()).get() == ablage)
      eingabe_->set_Zwischenablage(nullptr);
    auto* ziehen = dynamic_cast<IHostZiehen*>(&fenster_);
    if (ziehen && eingabe_->get_Ziehdienst() == ziehen) eingabe_->set_Ziehdienst(nullptr);
    try {
      if (auto* v = dynamic_cast<IHostEingabeverwaltung*>(&fenster_)) v->SetzeEingabeverwaltung(nullptr);
    } catch (...) {
    }
  }
  if (auto alt = std::move(systemmenue_)) {
    try {
      alt->set_NativGezeigt(false);
    } catch (...) {
      Anwendung::Melde(std::current_exception());
    }
  }
  try {
    wurzel_->LoeseInhalt();
  } catch (...) {
    // Reported once where it arose; the binding goes away regardless.
  }
}

void Fensterbindung::Dispose() {
  if (entsorgt_) return;
  entsorgt_ = true;
  // A handler that throws while pointers are released must not leave the window and
  // the root hooked to a binding that is going away.
  std::exception_ptr fehler;
  try {
    eingabe_->TrenneSystemansichten();
    eingabe_->SetzeZurueck();
  } catch (...) {
    fehler = std::current_exception();
  }
  Loese();
  if (fehler) std::rethrow_exception(fehler);
}

void Fensterbindung::FordereBildAn() {
  // Requests raised by the frame's own layout pass neither ask again nor end a stall:
  // a layout that keeps invalidating itself would otherwise never be seen as one.
  if (imBild_ || entsorgt_) return;
  BeendeStillstand();
  if (!verborgen_) fenster_.FordereBildAn();
}

void Fensterbindung::UebernimmEinzuege() {
  auto* e = dynamic_cast<IHostEinzuege*>(&fenster_);
  if (!e) return;
  const graphics::Size g = fenster_.get_Groesse();
  const Einzuege w = Fenstereinzuege::Begrenzt(e->get_Einzuege(), g.Width, g.Height);
  wurzel_->SetzeEinzuege(w.Werte[0], w.Werte[1], w.Werte[2], w.Werte[3], w.Werte[4], w.Werte[5], w.Werte[6],
                         w.Werte[7]);
}

void Fensterbindung::PruefeSystemmenue() {
  auto* leiste = dynamic_cast<IMenueleiste*>(&fenster_);
  if (entsorgt_ || !leiste || !leiste->get_NimmtMenue()) return;
  std::shared_ptr<ISystemmenue> neu = Systemmenue::Finde(*wurzel_);
  if (neu == systemmenue_) return;
  if (auto alt = std::exchange(systemmenue_, neu)) alt->set_NativGezeigt(false);
  if (neu) neu->set_NativGezeigt(true);
  leiste->SetzeMenue(std::move(neu));
}

void Fensterbindung::BeiEingabe(const EingabeEreignis& e) {
  if (entsorgt_) return;
  BeendeStillstand();
  const bool behandelt = eingabe_->Verarbeite(e);
  if (wurzel_->get_MessenNoetig() || wurzel_->get_AnordnenNoetig()) Anfordern();
  if (e.get_Art() == EingabeArt::Zurueck && !behandelt && !entsorgt_) {
    if (auto* z = dynamic_cast<IHostZurueck*>(&fenster_)) z->ZurueckUnbehandelt();
  }
}

void Fensterbindung::BeiAenderung(const FensterAenderung& a) {
  if (entsorgt_) return;
  switch (a.Art) {
    case FensterAenderungsArt::Groesse:
    case FensterAenderungsArt::Skalierung:
    case FensterAenderungsArt::Wiederhergestellt:
    case FensterAenderungsArt::Maximiert:
    case FensterAenderungsArt::Vollbild:
      BeendeStillstand();
      Anfordern();
      break;
    case FensterAenderungsArt::Deaktiviert: eingabe_->SetzeZurueck(); break;
    case FensterAenderungsArt::Geschlossen:
      Dispose();
      Geschlossen.Ausloesen();
      break;
    case FensterAenderungsArt::Einzuege:
      UebernimmEinzuege();
      BeendeStillstand();
      Anfordern();
      break;
    case FensterAenderungsArt::Verborgen:
      if (!verborgen_) {
        verborgen_ = true;
        eingabe_->SetzeZurueck();
        darstellung_->GibFrei();
      }
      break;
    case FensterAenderungsArt::Sichtbar:
      if (verborgen_) {
        verborgen_ = false;
        BeendeStillstand();
        fenster_.FordereBildAn();
      }
      break;
    case FensterAenderungsArt::Speicherknapp:
      if (verborgen_) {
        darstellung_->GibFrei();
      } else {
        darstellung_->Entlaste();
      }
      break;
    case FensterAenderungsArt::InhaltVerloren:
      darstellung_->GibFrei();  // the next frame redraws everything
      Anfordern();
      break;
    default: break;
  }
}

void Fensterbindung::BeiTexteingabe(const TexteingabeZustand& zustand) {
  if (entsorgt_ || !zustand.Aktiv) return;
  const Thickness& t = wurzel_->get_Tastatureinzuege();
  if (t.Left == 0 && t.Top == 0 && t.Right == 0 && t.Bottom == 0) return;
  wurzel_->ZeigeFokusJetzt();
  wurzel_->InvalidateArrange();
}

void Fensterbindung::BeiBildTakt(std::int64_t zeit) {
  if (entsorgt_ || verborgen_) return;
  // Only a new measure can bring or take away a menu bar.
  const bool messen = wurzel_->get_MessenNoetig();
  imBild_ = true;
  bool weiter, ruhig, gezeigt;
  try {
    weiter = eingabe_->Takt(zeit);
    const graphics::Size g = fenster_.get_Groesse();
    const auto bereiche = darstellung_->Zeichne(g.Width, g.Height, fenster_.get_Skalierung());
    ruhig = darstellung_->get_Ruhig();
    gezeigt = !bereiche.empty();
    if (gezeigt) fenster_.ZeigeBereiche(bereiche, darstellung_->get_Flaeche());
    eingabe_->FuehreSystemansichtenNach();
  } catch (...) {
    imBild_ = false;
    throw;
  }
  imBild_ = false;
  if (entsorgt_) return;
  if (messen) PruefeSystemmenue();
  if (entsorgt_) return;
  if (barriere_ && barriere_->get_Aktiv()) {
    // What was drawn anew may be what a client reads: bring the snapshot up to date.
    if (gezeigt) barriere_->MeldeGezeichnet();
    barriere_->Aktualisiere();
  }
  if (ruhig) {
    unruhig_ = 0;
    gemeldet_ = false;
  } else if (++unruhig_ >= 2 && !angehalten_) {
    angehalten_ = true;
    if (!gemeldet_) {
      gemeldet_ = true;
      Anwendung::Melde(std::make_exception_ptr(UngueltigeOperation(MeldungStillstand)));
    }
  }
  // A participant that joined during this frame asked while the frame ran, and such
  // requests are not passed on: its count decides.
  if (weiter || eingabe_->get_TaktTeilnehmerZahl() > 0) {
    fenster_.FordereBildAn();
    return;
  }
  if (angehalten_) return;
  // An unsettled pass leaves layout work somewhere below the root even when the root's
  // own flags are clear.
  const Rect& schmutz = wurzel_->get_Schmutzbereich();
  if ((schmutz.Width > 0 && schmutz.Height > 0) || !ruhig || wurzel_->get_MessenNoetig() ||
      wurzel_->get_AnordnenNoetig()) {
    fenster_.FordereBildAn();
  }
}

}  // namespace ostrel::ui
