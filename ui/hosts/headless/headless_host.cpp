/*
 * Simulates windows, clipboard, drag and tray in memory, recording what the UI asks for and
 * raising events when the caller triggers them. A frame takes two steps: FordereBildAn sets a
 * flag, and Takte consumes it and raises BildTakt. Changes of size, state, position and insets are
 * stored first and then announced through Melde. Dispose is final: it takes the window off its
 * host's list and raises the closing event, after which input, ticks and change reports are
 * suppressed. Starte runs the application's start and drains the dispatcher instead of waiting for
 * windows to close.
 */
#include "ui/hosts/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {

// With groesseFest true, SetzeMindestgroesse has no effect, so a minimum cannot enlarge the
// window.
HeadlessFenster::HeadlessFenster(HeadlessHost& host, graphics::Size groesse, bool groesseFest)
    : host_(&host), groesse_(groesse), groesseFest_(groesseFest) {}

void HeadlessFenster::Melde(FensterAenderungsArt art) {
  // The state is updated before the event goes out, so handlers already see the new value; on a
  // disposed window it is still updated, but silently.
  switch (art) {
    case FensterAenderungsArt::Aktiviert: aktiv_ = true; break;
    case FensterAenderungsArt::Minimiert: zustand_ = WindowState::Minimized; break;
    case FensterAenderungsArt::Wiederhergestellt: zustand_ = WindowState::Normal; break;
    case FensterAenderungsArt::Maximiert: zustand_ = WindowState::Maximized; break;
    case FensterAenderungsArt::Vollbild: zustand_ = WindowState::FullScreen; break;
    case FensterAenderungsArt::Verborgen: tastaturplan_.Zuruecksetzen(); break;  // a hidden window shows no keyboard
    default: break;
  }
  if (entsorgt_) return;
  Geaendert.Ausloesen(FensterAenderung{art, groesse_, 1});
}

void HeadlessFenster::SetzeTexteingabe(const TexteingabeZustand& zustand) {
  ++anzahlTexteingabe_;
  texteingabe_ = zustand;
  // The simulated keyboard covers the bottom of the window once it is shown.
  if (Tastaturhoehe > 0 && tastaturplan_.Melde(zustand) == Tastaturplan::Zeigen) {
    // Slots 0 to 3 keep their current values; only the keyboard's group, 4 to 7, is replaced.
    Einzuege roh = einzuege_;
    roh.Werte[4] = 0, roh.Werte[5] = 0, roh.Werte[6] = 0, roh.Werte[7] = Tastaturhoehe;
    SetzeEinzuege(roh);
  }
}

void HeadlessFenster::SetzeCursor(CursorPtr cursor) {
  if (!cursor) throw NullArgumentFehler("cursor");
  ++anzahlCursor_;
  cursor_ = std::move(cursor);
}

void HeadlessFenster::SendeEingabe(const EingabeEreignis& ereignis) {
  // Input to a disposed or locked window is dropped, not queued for later.
  if (!entsorgt_ && !get_EingabeGesperrt()) Eingabe.Ausloesen(ereignis);
}

bool HeadlessFenster::Takte(std::int64_t zeit) {
  if (entsorgt_ || !bildAngefordert_) return false;
  // Cleared before the handlers run, so a handler that requests another frame sets it again for
  // the next Takte; clearing it afterwards would lose that request. Three requests in a row raise
  // anzahlBild_ by three but give one tick.
  bildAngefordert_ = false;
  BildTakt.Ausloesen(zeit);
  return true;
}

void HeadlessFenster::FordereBildAn() {
  if (entsorgt_) return;
  ++anzahlBild_;
  bildAngefordert_ = true;
}

void HeadlessFenster::ZeigeBereiche(std::span<const raster::PixelRechteck> bereiche,
                                    std::shared_ptr<const raster::PixelFlaeche> flaeche) {
  if (!flaeche) throw NullArgumentFehler("flaeche");
  // Only the latest surface is held, while the areas pile up over all calls.
  gezeigteFlaeche_ = std::move(flaeche);
  gezeigteBereiche_.insert(gezeigteBereiche_.end(), bereiche.begin(), bereiche.end());
  ++anzahlZeigeBereiche_;
}

void HeadlessFenster::SetzeBarriere(std::shared_ptr<Barrierebaum> baum) {
  // The old subscription ends before the tree is exchanged, so events of the former tree no longer
  // arrive. A null tree just disconnects; what was recorded stays.
  barriereAbo_.Dispose();
  barriere_ = std::move(baum);
  if (!barriere_) return;
  barriereAbo_ = barriere_->add_Ereignisse([this](const BarriereStandPtr& stand, std::span<const BarriereEreignis> stapel) {
    // The batch is a view into the tree's reused buffer: copied here.
    barriereereignisse_.insert(barriereereignisse_.end(), stapel.begin(), stapel.end());
    // Events are kept twice: as one flat list above, and here batch by batch with the state they
    // belong to.
    barrierestapel_.push_back({stand, std::vector<BarriereEreignis>(stapel.begin(), stapel.end())});
  });
}

void HeadlessFenster::Aktiviere() {
  if (entsorgt_ || aktiv_) return;
  Melde(FensterAenderungsArt::Aktiviert);
}

void HeadlessFenster::SetzeGroesse(double breite, double hoehe) {
  // The insets are compared before and after because they can change with the size; if so, the
  // size is reported first and the insets second.
  const Einzuege vorher = get_Einzuege();
  // max() keeps a NaN request NaN, which Begrenze then turns into the default.
  auto mindestens = [](double w, double m) { return std::isnan(w) ? w : std::max(w, m); };
  // With a minimum width of 400, a request for 300 goes into Begrenze as 400. The minimum is
  // applied on each call, so a later request cannot undercut it.
  groesse_ = {FensterOptionen::Begrenze(mindestens(breite, mindestgroesse_.Width), 800),
              FensterOptionen::Begrenze(mindestens(hoehe, mindestgroesse_.Height), 600)};
  Melde(FensterAenderungsArt::Groesse);
  if (!(get_Einzuege() == vorher)) Melde(FensterAenderungsArt::Einzuege);
}

void HeadlessFenster::SetzeMindestgroesse(double breite, double hoehe) {
  if (groesseFest_) return;
  mindestgroesse_ = {breite, hoehe};
  // SetzeGroesse raises the current size to the minimum just stored, so the assignment must come
  // first: 300 by 600 with a minimum of 400 by 500 asks for 400 by 600. A window that is large
  // enough reports nothing.
  if (groesse_.Width < breite || groesse_.Height < hoehe) SetzeGroesse(groesse_.Width, groesse_.Height);
}

void HeadlessFenster::SetzeZustand(WindowState zustand) {
  if (zustand == zustand_ || zustand > WindowState::FullScreen) return;
  // Indexed by the numeric value of WindowState, so the order must match that enum; the check
  // above keeps larger values out of the table. Melde then stores the state that belongs to the
  // entry.
  static constexpr FensterAenderungsArt Arten[] = {FensterAenderungsArt::Wiederhergestellt, FensterAenderungsArt::Minimiert,
                                                   FensterAenderungsArt::Maximiert, FensterAenderungsArt::Vollbild};
  Melde(Arten[static_cast<std::size_t>(zustand)]);
}

void HeadlessFenster::SetzeLage(double x, double y) {
  // Counts each request, even one for the current position; Verschiebe moves the window without
  // counting.
  ++anzahlSetzeLage_;
  Verschiebe(x, y);
}

void HeadlessFenster::Verschiebe(double x, double y) {
  if (lage_ == graphics::Point{x, y}) return;
  lage_ = {x, y};
  Melde(FensterAenderungsArt::Lage);
}

void HeadlessFenster::SetzeEinzuege(const Einzuege& roh) {
  const Einzuege vorher = get_Einzuege();
  einzuege_ = roh;
  // The comparison uses what get_Einzuege returns, not the raw values, so raw changes that make no
  // difference there are not reported.
  if (!(get_Einzuege() == vorher)) Melde(FensterAenderungsArt::Einzuege);
}

std::optional<std::u16string> HeadlessFenster::LeseText() {
  if (AblageGesperrt) return std::nullopt;
  return ablage_;
}

bool HeadlessFenster::SchreibeText(std::u16string text) {
  if (AblageGesperrt) return false;
  ablage_ = std::move(text);
  // New text replaces the whole clipboard content, whereas SchreibeFormat leaves the text alone.
  // Text that goes with other formats must therefore be written first.
  ablageformate_.clear();
  return true;
}

std::optional<std::vector<std::uint8_t>> HeadlessFenster::LeseFormat(const std::u16string& format) {
  if (AblageGesperrt) return std::nullopt;
  const auto it = ablageformate_.find(format);
  if (it == ablageformate_.end()) return std::nullopt;
  return it->second;
}

bool HeadlessFenster::SchreibeFormat(const std::u16string& format, std::vector<std::uint8_t> daten) {
  if (AblageGesperrt) return false;
  ablageformate_[format] = std::move(daten);
  return true;
}

Aufgabe<DragDropEffects> HeadlessFenster::ZieheHinausAsync(std::shared_ptr<DataObject> daten, DragDropEffects erlaubt) {
  // A refused drag throws before anything is recorded, so the data and the counter still describe
  // the last accepted one.
  if (ZiehenVerweigert) throw UngueltigeOperation(ZiehenUnmoeglich);
  letzteZiehdaten_ = std::move(daten);
  letzteZieheffekte_ = Bereinigt(erlaubt);
  ++anzahlZiehen_;
  // A request that nobody completed would keep its drag running for ever: it ends as
  // cancelled when the next one replaces it.
  if (ziehen_) ziehen_->BrichAb();
  ziehen_.emplace();
  return ziehen_->get_Aufgabe();
}

// False when no drag was ever started. ziehen_ stays filled after the end, so a second call
// reaches the same, already completed drag.
bool HeadlessFenster::BeendeZiehen(DragDropEffects effekt) { return ziehen_ && ziehen_->Erfuelle(effekt); }
bool HeadlessFenster::ScheitereZiehen(std::exception_ptr fehler) { return ziehen_ && ziehen_->Scheitere(std::move(fehler)); }
bool HeadlessFenster::BrichZiehenAb() { return ziehen_ && ziehen_->BrichAb(); }

void HeadlessTaskleiste::Zeige(TrayIcon* icon) {
  if (!icon) throw NullArgumentFehler("symbol");
  // Showing an icon twice keeps one entry. The list holds plain pointers and does not own the
  // icons.
  if (std::find(symbole_.begin(), symbole_.end(), icon) == symbole_.end()) symbole_.push_back(icon);
}

void HeadlessTaskleiste::Entferne(TrayIcon* icon) { symbole_.erase(std::remove(symbole_.begin(), symbole_.end(), icon), symbole_.end()); }

bool HeadlessFenster::FrageSchliessen() {
  if (entsorgt_) return true;
  SchliessenArgs args;
  SchliessenAngefragt.Ausloesen(args);
  if (!args.Cancel) Dispose();
  // Returns the actual state rather than the answer in args, since a handler may have disposed the
  // window itself even while setting Cancel.
  return entsorgt_;
}

void HeadlessFenster::ZurueckUnbehandelt() {
  ++anzahlZurueck_;
  FrageSchliessen();
}

void HeadlessFenster::Dispose() {
  if (entsorgt_) return;
  bildAngefordert_ = false;
  // Set before any handler runs, so a nested Dispose returns at once and the closing event is
  // raised only once.
  entsorgt_ = true;
  tastaturplan_.Zuruecksetzen();
  // Keep this window alive while its handlers run, although the host lets it go now.
  auto selbst = shared_from_this();
  auto& liste = host_->fenster_;
  liste.erase(std::remove(liste.begin(), liste.end(), selbst), liste.end());
  // Raised directly, because Melde stays silent once entsorgt_ is set.
  Geaendert.Ausloesen(FensterAenderung{FensterAenderungsArt::Geschlossen, groesse_, 1});
}

HeadlessHost::HeadlessHost() {
  darstellung_.Akzent = graphics::Color{255, 0, 120, 212};
  darstellung_.Systemschrift = u"Segoe UI";
}

std::shared_ptr<HeadlessFenster> HeadlessHost::ErzeugeHeadlessFenster(const FensterOptionen& optionen) {
  // A fixed size of the host takes precedence over the size in the options.
  const graphics::Size groesse = FesteGroesse ? *FesteGroesse : optionen.get_BegrenzteGroesse();
  auto f = std::make_shared<HeadlessFenster>(*this, groesse, FesteGroesse.has_value());
  f->Optionen = optionen;
  f->SetzeTitel(optionen.Titel);
  // The window is in the host's list and has its options and title before FensterErzeugt sees it.
  fenster_.push_back(f);
  if (FensterErzeugt) FensterErzeugt(*f);
  return f;
}

void HeadlessHost::Starte(std::function<void()> anwendungsStart) {
  if (!anwendungsStart) throw NullArgumentFehler("anwendungsStart");
  std::shared_ptr<Dispatcher> eigener;
  // A dispatcher that already belongs to the thread is used and left running; only one created
  // here is disposed at the end.
  Dispatcher* d = Dispatcher::get_Aktuell();
  if (!d) {
    eigener = Dispatcher::Erzeuge();
    d = eigener.get();
  }
  // Every step of the end runs; the first failure is raised after the last one.
  ITaskleistendienst* const vorher = TrayIcon::get_Dienst();
  std::exception_ptr fehler;
  try {
    TrayIcon::set_Dienst(&taskleiste_);
    Anwendung::LaufBeginnt();
    anwendungsStart();
    // Stops when a pass finds no more work. The upper limit ends the run even if work keeps
    // posting new work, in which case some may remain undone.
    for (int i = 0; i < HoechstensDurchlaeufe; ++i)
      if (d->Abarbeiten() == 0) break;
  } catch (...) {
    fehler = std::current_exception();
  }
  // Another host may have taken the thread's tray over meanwhile; that one stays.
  try {
    if (TrayIcon::get_Dienst() == &taskleiste_) TrayIcon::set_Dienst(vorher);
  } catch (...) {
    if (!fehler) fehler = std::current_exception();
  }
  if (eigener) eigener->Dispose();
  // Rethrown only after the tray service and the dispatcher were dealt with, so a failing start
  // does not leave this host's tray installed.
  if (fehler) std::rethrow_exception(fehler);
}

}  // namespace ostrel::ui
