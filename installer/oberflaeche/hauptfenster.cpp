/*
 * Loads what is installed and what the source offers, picks a page from the two and runs each
 * operation behind a progress page. Page changes go through Zeige, which swaps the content of
 * wirt_. ZeigeStart decides from zustand_, inhalt_, ladefehler_ and aendern_, so LadeAsync settles
 * the first three before it calls it. Fuehre notes its page in laufend_, OnClosing reads that to
 * put a close off, and Fuehre closes the window at its end. Both coroutines call shared_from_this,
 * so a shared_ptr must already own the window.
 */
#include "installer/oberflaeche/hauptfenster.h"

#include <filesystem>
#include <utility>

#include "base/fehler.h"
#include "installer/app.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/seiten.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/dispatcher.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"

namespace ostrel::installer {

namespace {

std::shared_ptr<ui::TextBlock> Zeile(std::u16string text) {
  auto t = std::make_shared<ui::TextBlock>();
  t->SetValue(ui::TextBlock::TextProperty, std::move(text));
  t->SetValue(ui::FrameworkElement::MarginProperty, ui::Thickness(24));
  return t;
}

// The starter's exit code and errors do not matter to the window.
Aufgabe<void> Ignoriere(Aufgabe<std::int32_t> lauf) {
  try {
    (void)co_await std::move(lauf);
  } catch (...) {
  }
}

}  // namespace

// Shows only a loading text. The load cannot start here, because shared_from_this works only once
// a shared_ptr owns the window; Erzeuge posts it afterwards.
Hauptfenster::Hauptfenster(Umgebung umgebung, bool aendern)
    : wirt_(std::make_shared<ui::ContentControl>()), umgebung_(std::move(umgebung)), aendern_(aendern) {
  SetValue(TitleProperty, std::u16string(Titel));
  SetValue(WidthProperty, Breite);
  SetValue(HeightProperty, Hoehe);
  SetValue(MinWidthProperty, Mindestbreite);
  SetValue(MinHeightProperty, Mindesthoehe);
  // Only a frame around the pages: as a tab stop it was a stop nobody sees, and the focus
  // that fell back to it left a reader at the window's root group.
  wirt_->SetValue(FocusableProperty, false);
  wirt_->SetValue(IsTabStopProperty, false);
  wirt_->set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(Zeile(TextLade))));
  set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(wirt_)));
}

std::shared_ptr<Hauptfenster> Hauptfenster::Erzeuge(Umgebung umgebung, bool aendern) {
  auto f = std::make_shared<Hauptfenster>(std::move(umgebung), aendern);
  if (ui::Dispatcher* d = ui::Dispatcher::get_Aktuell()) {
    // The lambda holds the window by shared_ptr, so it lives until the queued load runs. Without a
    // dispatcher nothing is posted and the caller has to start LadeAsync.
    d->Post(ui::DispatcherPrioritaet::Hintergrund, [f] { StarteFreiGemeldet(f->LadeAsync()); });
  }
  return f;
}

void Hauptfenster::MeldeAn() {
  App::SetzeFensterfabrik([](const Umgebung& u, bool aendern) -> std::shared_ptr<ui::IHauptfenster> {
    return Erzeuge(u, aendern);
  });
}

void Hauptfenster::StarteFreiGemeldet(Aufgabe<void> aufgabe) {
  StarteFrei(std::move(aufgabe), [](std::exception_ptr e) { (void)ui::SignalArgs::MeldeAusnahme(e); });
}

std::string Hauptfenster::OhneAnzeige(const char* display) {
  const std::string rat = " DISPLAY setzen oder mit --still ohne Fenster laufen.";
  if (!display || !*display) return "Keine X-Anzeige: DISPLAY ist nicht gesetzt." + rat;
  return std::string("Keine X-Anzeige: „") + display + "“ antwortet nicht." + rat;
}

std::u16string Hauptfenster::Servername() { return Hostname(Umgebung::StandardAdresse()); }

// Works by cutting text, not by a full parse: "u@h:81/p" becomes "u@h:81", then "h:81", then "h".
// Without "://" the host is taken to start at the first character.
std::u16string Hauptfenster::Hostname(const std::string& adresse) {
  std::size_t anfang = adresse.find("://");
  anfang = anfang == std::string::npos ? 0 : anfang + 3;
  // The tail goes first, so that an '@' or ':' in a path or query is not taken for user info or a
  // port.
  const std::size_t ende = adresse.find_first_of("/?#", anfang);
  std::string host = adresse.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
  if (const auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  // A leading '[' marks an IPv6 literal, whose own colons would otherwise be cut as if a port
  // followed.
  if (!host.empty() && host.front() != '[') {
    if (const auto doppelpunkt = host.find(':'); doppelpunkt != std::string::npos) host.erase(doppelpunkt);
  }
  return UiText(host);
}

std::u16string Hauptfenster::Frage() const {
  if (const auto adresse = umgebung_.Adresse()) return u"Frage " + Hostname(*adresse) + u" nach der neuesten Fassung …";
  // With no address, Quellangabe is dereferenced unchecked, so it must hold a value then.
  return u"Suche die neueste Fassung im Ordner „" + UiText(*umgebung_.Quellangabe) + u"“ …";
}

std::optional<std::u16string> Hauptfenster::Quellhinweis() const {
  if (oertlich_) return std::nullopt;
  if (const auto adresse = umgebung_.Adresse()) return u"Der Installer braucht eine Verbindung zu " + Hostname(*adresse) + u".";
  return u"Der Installer sucht die Fassungen im Ordner „" + UiText(*umgebung_.Quellangabe) + u"“.";
}

std::shared_ptr<ui::UIElement> Hauptfenster::get_Seite() const {
  const ui::Wert inhalt = wirt_->get_Content();
  return std::dynamic_pointer_cast<ui::UIElement>(inhalt.get_Objekt());
}

bool Hauptfenster::FokussiereErstes(ui::UIElement& bereich) {
  ui::EingabeVerwaltung* v = ui::EingabeVerwaltung::Von(&bereich);
  if (!v) return false;
  // The stops are filtered to those under the page. The first match decides: if Fokussiere refuses
  // it, the result is false and no later stop is tried.
  for (const ui::EingabeVerwaltung::TabStopp& s : v->SammleTabStopps())
    if (ui::FocusManager::LiegtUnter(s.Element, &bereich)) return v->Fokussiere(s.Element);
  return false;
}

void Hauptfenster::Zeige(std::shared_ptr<ui::UIElement> seite) {
  // The old page's focus went with it; the new page's elements exist once it is laid
  // out, which Loaded follows. The handler is added before the page enters the tree, or
  // its Loaded would not be queued.
  if (seite)
    seite->AddHandler<ui::RoutedEventArgs>(ui::FrameworkElement::LoadedEvent, [](ui::UIElement& e, ui::RoutedEventArgs&) {
      (void)FokussiereErstes(e);
    });
  wirt_->set_Content(ui::Wert(std::move(seite)));
}

Aufgabe<void> Hauptfenster::LadeAsync() {
  // The window stays alive for the whole load, also when it is closed meanwhile.
  auto selbst = std::static_pointer_cast<Hauptfenster>(shared_from_this());
  Zeige(Zeile(Frage()));
  std::exception_ptr entkommen;
  // Reset on each load, so that a retry after a local failure names the source again in
  // Quellhinweis.
  oertlich_ = false;
  try {
    // Read before the source is asked, so an existing installation is known even when the load
    // then fails.
    zustand_ = setup::Zustand::Lies(umgebung_.Ort, *umgebung_.Pruefung);
    // A cache folder this machine cannot make would fail the load too, but read as a
    // source that did not answer.
    if (std::optional<std::string> fehler = umgebung_.Zwischenordnerfehler()) {
      inhalt_.reset();
      ladefehler_ = std::move(fehler);
      oertlich_ = true;
      // This path returns before the common ZeigeStart below, so it has to show the page itself.
      ZeigeStart();
      co_return;
    }
    Aufgabe<setup::LadeErgebnis> laden = umgebung_.LadeInhaltAsync(std::stop_token{});
    setup::LadeErgebnis geladen = co_await std::move(laden);
    if (geladen) {
      inhalt_ = std::move(geladen).Wert();
      ladefehler_.reset();
    } else {
      inhalt_.reset();
      // An empty message leaves ladefehler_ unset, and ZeigeStart then shows QuelleFehlt.
      ladefehler_ = geladen.Meldung().empty() ? std::nullopt : std::optional<std::string>(geladen.Meldung());
    }
  } catch (...) {
    entkommen = std::current_exception();
    inhalt_.reset();
    ladefehler_ = MeldungVon(entkommen);
  }
  ZeigeStart();
  // Reported only after ZeigeStart, so the failed load already has its page when the error
  // handling runs.
  if (entkommen) (void)ui::SignalArgs::MeldeAusnahme(entkommen);
}

// Installed with content and aendern_ set gives the selection; installed otherwise gives the start
// page, also when the load failed. Not installed gives the selection with content and the error
// page without.
void Hauptfenster::ZeigeStart() {
  if (get_Installiert()) {
    if (inhalt_ && aendern_) {
      ZeigeAuswahl(true);
    } else {
      Zeige(std::make_shared<StartSeite>(this));
    }
  } else if (inhalt_) {
    ZeigeAuswahl(false);
  } else {
    Zeige(std::make_shared<FehlerSeite>(this, ladefehler_.value_or(QuelleFehlt)));
  }
}

void Hauptfenster::ZeigeAuswahl(bool aendern) {
  if (!inhalt_) return;
  // The installed selection is taken over only for a change with a known state; otherwise the
  // choice starts from the defaults.
  std::shared_ptr<setup::Komponentenwahl> wahl =
      aendern && zustand_ ? setup::Komponentenwahl::AusTeilauswahl(inhalt_->Lasten, inhalt_->Katalog, zustand_->Auswahl)
                          : setup::Komponentenwahl::Vorgabe(inhalt_->Lasten, inhalt_->Katalog);
  Zeige(std::make_shared<AuswahlSeite>(this, inhalt_, std::move(wahl), aendern));
}

// Not a coroutine itself, so the empty check throws at the call and not later through the task.
Aufgabe<setup::Ergebnis> Hauptfenster::FuehreAusAsync(std::string titel, Vorgang vorgang) {
  if (!vorgang) throw NullArgumentFehler("vorgang");
  return Fuehre(std::move(titel), std::move(vorgang));
}

Aufgabe<setup::Ergebnis> Hauptfenster::Fuehre(std::string titel, Vorgang vorgang) {
  auto selbst = std::static_pointer_cast<Hauptfenster>(shared_from_this());
  auto seite = std::make_shared<FortschrittSeite>(std::move(titel));
  // Taken before the operation, because zustand_ is read anew after it and would no longer tell
  // what was there.
  const bool warInstalliert = get_Installiert();
  Zeige(seite);
  // Set before the operation starts, so a close from here on finds the page and cancels instead.
  laufend_ = seite;
  std::optional<setup::Ergebnis> ergebnis;
  std::exception_ptr entkommen;
  try {
    // Lives in the coroutine frame across the await, so the reference handed to the operation
    // stays valid until it ends.
    std::unique_ptr<setup::Vorgaenge> vorgaenge = umgebung_.Vorgaenge();
    Aufgabe<setup::Ergebnis> lauf = vorgang(*vorgaenge, seite->get_Fortschritt(), seite->get_Abbruch());
    ergebnis = co_await std::move(lauf);
  } catch (...) {
    entkommen = std::current_exception();
    ergebnis = setup::Ergebnis::Fehler(MeldungVon(entkommen));
  }
  // Must come before Close below: while laufend_ still led to the page, OnClosing would put that
  // close off again.
  laufend_.reset();
  zustand_ = setup::Zustand::Lies(umgebung_.Ort, *umgebung_.Pruefung);
  // A cancelled first installation gets the shorter text; with an earlier installation the
  // engine's message stays.
  if (!ergebnis->Gut && !warInstalliert && ergebnis->Meldung == setup::Vorgaenge::TextAbgebrochen)
    ergebnis->Meldung = TextAbgebrochenOhneBisher;
  // The page gets a pointer to the local result, which is moved out only at co_return.
  seite->Ende(this, &*ergebnis);
  if (entkommen) (void)ui::SignalArgs::MeldeAusnahme(entkommen);
  if (schliessenNachEnde_) {
    App::SetzeFenstercode(ergebnis->Code);
    (void)Close();
  }
  co_return std::move(*ergebnis);
}

void Hauptfenster::OnClosing(ui::CancelEventArgs& e) {
  Window::OnClosing(e);
  // If the base class has already cancelled the close, the operation runs on untouched.
  if (e.Cancel) return;
  const std::shared_ptr<FortschrittSeite> seite = laufend_.lock();
  if (!seite) return;
  e.Cancel = true;
  schliessenNachEnde_ = true;
  // Only requests the stop and returns; Fuehre closes the window once the operation has ended. A
  // second close meanwhile repeats the request without further effect.
  seite->BrichAb();
}

void Hauptfenster::StarteStudio() {
  std::error_code f;
  // The error_code overload does not throw for a file system error; a path that cannot be queried
  // counts as no starter.
  if (!umgebung_.Starter || !std::filesystem::is_regular_file(umgebung_.Ort.get_StarterPfad(), f)) return;
  StarteFrei(Ignoriere(umgebung_.Starter->RufeAsync({"--starte", "studio"}, std::stop_token{})),
             [](std::exception_ptr) {});
}

}  // namespace ostrel::installer
