/*
 * Runs the installer's Hauptfenster inside the test on a headless host and keeps its rendering as
 * the picture a screenshot from Treiber is compared with. The calling thread works off the
 * dispatcher's queue itself, so each wait here is a loop that pumps it up to a deadline. Laeuft
 * and Beende belong together in that order: the operation started by the first waits on laufEnde_,
 * which the second fulfils. Input goes straight to the headless window with times from zeit_, the
 * clock the frames share, and Zeichne then refreshes pixel_. WarteAufBild and WieVorlage do the
 * comparing.
 */
#include "tests/installer/fenster/vorlage.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "installer/befehlszeile.h"
#include "installer/oberflaeche/seiten.h"
#include "setup/vorgaenge.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/installer/fenster/baumfinder.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/themes/fluent.h"

namespace ostrel::installer::test {

Vorlage::Vorlage(const std::vector<std::string>& args) {
  ui::Fluent::Installiere();
  const Auftrag a = Befehlszeile::Lies(args);
  fenster_ = std::make_shared<Hauptfenster>(Umgebung::Eigene(a), a.Art == Art::Aendern);
  fenster_->Show(&host_);
  // Loading is started without waiting for it; the loop below runs what it queues until Fertig
  // accepts the page, or for 60 s.
  Hauptfenster::StarteFreiGemeldet(fenster_->LadeAsync());
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Fertig() && std::chrono::steady_clock::now() < ende) {
    // Sleeps only when the queue was empty, and for 50 ms at most, so the deadline is looked at
    // even if nothing wakes it.
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(50));
  }
  Zeichne();
}

Vorlage::~Vorlage() {
  // An operation still held ends first: a window closed during one closes only once the
  // operation has ended, and it must be closed before this host goes.
  (void)laufEnde_.Erfuelle(setup::Ergebnis::Erfolg(""));
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  (void)fenster_->Close();
  while (!fenster_->get_IstGeschlossen() && std::chrono::steady_clock::now() < ende)
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(10));
  // Runs what the closing left in the queue while the host still exists. The 16 rounds are a bound
  // for work that keeps queuing more.
  for (int i = 0; i < 16 && dispatcher_->Abarbeiten() > 0; ++i) {
  }
}

void Vorlage::Ende(const std::string& titel, const std::string& meldung) {
  Ende(titel, setup::Ergebnis::Erfolg(meldung));
}

void Vorlage::Ende(const std::string& titel, const setup::Ergebnis& e) {
  // An operation that gives the result at once, so the window takes its usual way through
  // FuehreAusAsync to the done page.
  Hauptfenster::Vorgang v = [e](setup::Vorgaenge&, IFortschritt<setup::Fortschritt>*,
                                std::stop_token) -> Aufgabe<setup::Ergebnis> { co_return e; };
  // After an earlier Ende the page shown is a done page already: only a new one counts.
  const ui::UIElement* vorher = fenster_->get_Seite().get();
  // The wrapper drops the result. It takes the task as a parameter because parameters live in the
  // coroutine's frame; a capture would be gone with the temporary lambda at the end of this
  // statement.
  Hauptfenster::StarteFreiGemeldet([](Aufgabe<setup::Ergebnis> a) -> Aufgabe<void> { (void)co_await std::move(a); }(
      fenster_->FuehreAusAsync(titel, v)));
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    auto* p = dynamic_cast<FortschrittSeite*>(fenster_->get_Seite().get());
    if ((p && p != vorher && p->get_Beendet()) || std::chrono::steady_clock::now() > ende) break;
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(50));
  }
  Zeichne();
}

// Shows a progress page that stands still: the operation reports `stand` once and then waits until
// Beende, or the destructor, fulfils the promise.
void Vorlage::Laeuft(const std::string& titel, const setup::Fortschritt& stand) {
  Zusage<setup::Ergebnis> ende = laufEnde_;
  Hauptfenster::Vorgang v = [stand, ende](setup::Vorgaenge&, IFortschritt<setup::Fortschritt>* p,
                                          std::stop_token) -> Aufgabe<setup::Ergebnis> {
    p->Melde(stand);
    co_return co_await ende.get_Aufgabe();
  };
  Hauptfenster::StarteFreiGemeldet([](Aufgabe<setup::Ergebnis> a) -> Aufgabe<void> { (void)co_await std::move(a); }(
      fenster_->FuehreAusAsync(titel, v)));
  // The report reaches the page through the UI thread's queue.
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Two steps: first the page has to appear, then the queue is emptied so that the report has
  // reached it before the drawing.
  while (!dynamic_cast<FortschrittSeite*>(fenster_->get_Seite().get()) && std::chrono::steady_clock::now() < frist)
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(50));
  while (dispatcher_->Abarbeiten() > 0) {
  }
  Zeichne();
}

// Needs a Laeuft before it, whose operation gets `e` as its result. It returns after 30 s at the
// latest and draws whatever page is shown then.
void Vorlage::Beende(const setup::Ergebnis& e) {
  (void)laufEnde_.Erfuelle(e);
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    auto* p = dynamic_cast<FortschrittSeite*>(fenster_->get_Seite().get());
    if ((p && p->get_Beendet()) || std::chrono::steady_clock::now() > ende) break;
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(50));
  }
  Zeichne();
}

// The progress at which everything but the file with the hash `datei` is in place: a plan of 100
// bytes and a file of 30 give 70 of 100. The plan depends on the plugins chosen, so this must be
// called while the AuswahlSeite is shown; on another page the result is empty.
setup::Fortschritt Vorlage::OhneDatei(const std::string& datei) const {
  const auto* seite = dynamic_cast<const AuswahlSeite*>(fenster_->get_Seite().get());
  if (!seite) return {};
  const setup::Installationsplan plan =
      fenster_->get_Umgebung().Vorgaenge()->Plan(*fenster_->get_Inhalt(), seite->get_Wahl().get_Plugins());
  // The engine counts a file when it is in place; the held one never is.
  std::int64_t offen = 0;
  // Each entry with this hash counts: the same content listed twice at 30 bytes takes 60 off the
  // plan.
  if (const auto dateien = fenster_->get_Inhalt()->Manifest.DateienFuer(fenster_->get_Umgebung().Ort.Rid))
    for (const auto& d : *dateien) offen += d.Sha256 == datei ? d.Groesse : 0;
  // A hash the manifest does not hold for this platform gives an empty progress rather than a full
  // one.
  if (offen == 0) return {};
  return {plan.Bytes - offen, plan.Bytes, std::string(setup::Vorgaenge::TextLaden)};
}

void Vorlage::Taste(ui::Key taste) {
  auto& n = static_cast<ui::HeadlessFenster&>(fenster_->get_Verbindung()->get_Fenster());
  // Times only ever grow, in steps of 16, for input and frames alike: from 1000 the press is at
  // 1016, the release at 1032 and the first frame at 1048.
  n.SendeEingabe(ui::EingabeEreignis::Taste(true, taste, ui::ModifierKeys::None, false, zeit_ += 16, 0));
  n.SendeEingabe(ui::EingabeEreignis::Taste(false, taste, ui::ModifierKeys::None, false, zeit_ += 16, 0));
  Zeichne();
}

// False, with no input sent, when there is no such target. The rounding agrees with the driver's,
// halves away from zero: 12.5 becomes 13 in both.
bool Vorlage::Klicke(Rolle r, const std::u16string& b) {
  const std::optional<Rechteck> z = Finde(r, b);
  if (!z) return false;
  // The driver clicks at whole pixels, the middle rounded.
  KlickeBei(std::round(z->X + z->Breite / 2), std::round(z->Y + z->Hoehe / 2));
  return true;
}

void Vorlage::KlickeBei(double x, double y) {
  auto& n = static_cast<ui::HeadlessFenster&>(fenster_->get_Verbindung()->get_Fenster());
  const auto zeiger = [&](ui::EingabeArt art, ui::ZeigerTasten gehalten, ui::ZeigerTasten geaendert) {
    // `gehalten` is the state after the event and `geaendert` the button that changed, so the
    // release holds none but still names the left one. The pressure is 0.5 while a button is held
    // and 0 otherwise.
    n.SendeEingabe(ui::EingabeEreignis::Zeiger(art, 1, ui::ZeigerArt::Maus, gehalten, geaendert,
                                               ui::ModifierKeys::None, zeit_ += 16, x, y,
                                               gehalten != ui::ZeigerTasten::Keine ? 0.5f : 0.0f));
    Zeichne();
  };
  zeiger(ui::EingabeArt::ZeigerBewegt, ui::ZeigerTasten::Keine, ui::ZeigerTasten::Keine);
  zeiger(ui::EingabeArt::ZeigerGedrueckt, ui::ZeigerTasten::Links, ui::ZeigerTasten::Links);
  zeiger(ui::EingabeArt::ZeigerLosgelassen, ui::ZeigerTasten::Keine, ui::ZeigerTasten::Links);
  // The pointer leaves at the end, so no hover stays in the picture; WarteAufBild moves the
  // driver's pointer away for the same reason.
  zeiger(ui::EingabeArt::ZeigerVerlassen, ui::ZeigerTasten::Keine, ui::ZeigerTasten::Keine);
}

void Vorlage::Tippe(const std::string& text) {
  auto& n = static_cast<ui::HeadlessFenster&>(fenster_->get_Verbindung()->get_Fenster());
  for (const char c : text) {
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Anything but a letter is skipped without an event.
    if (k < 'a' || k > 'z') continue;
    // Relies on the keys A to Z following one another: 'c' gives Key::A + 2.
    const auto taste = static_cast<ui::Key>(static_cast<int>(ui::Key::A) + (k - 'a'));
    n.SendeEingabe(ui::EingabeEreignis::Taste(true, taste, ui::ModifierKeys::None, false, zeit_ += 16, 0));
    // The character keeps its case here, while the key events are the same for 'a' and 'A'. It
    // shares the time of the press, as zeit_ does not advance.
    n.SendeEingabe(ui::EingabeEreignis::Text(c, ui::ModifierKeys::None, zeit_));
    n.SendeEingabe(ui::EingabeEreignis::Taste(false, taste, ui::ModifierKeys::None, false, zeit_ += 16, 0));
    Zeichne();
  }
}

// Counts from wherever the focus is now and really moves it, so on success it stays on the target.
// A target that already has the focus counts only when Tab comes back to it. None when the target
// is missing or 40 presses do not reach it.
std::optional<int> Vorlage::TabsBis(Rolle r, const std::u16string& b) {
  ui::UIElement* ziel = ElementIn(*fenster_, r, b);
  if (!ziel) return std::nullopt;
  // The whole subtree is searched, since the focus may sit on an element inside the target.
  const auto fokussiert = [](ui::Visual& v) {
    bool da = false;
    const std::function<void(ui::Visual&)> gehe = [&](ui::Visual& k) {
      const auto* e = dynamic_cast<ui::UIElement*>(&k);
      if (e && e->GetValue(ui::UIElement::IsFocusedPropertyKey->get_Property())) da = true;
      for (std::int32_t i = 0; i < k.get_Kinderzahl() && !da; ++i)
        if (ui::Visual* c = k.GetVisualChild(i)) gehe(*c);
    };
    gehe(v);
    return da;
  };
  for (int n = 1; n <= 40; ++n) {
    Taste(ui::Key::Tab);
    if (fokussiert(*ziel)) return n;
  }
  return std::nullopt;
}

std::optional<Rechteck> Vorlage::Finde(Rolle r, const std::u16string& b) { return FindeIn(*fenster_, r, b); }

std::vector<std::u16string> Vorlage::Texte() { return TexteIn(*fenster_); }

void Vorlage::Zeichne() {
  auto& n = static_cast<ui::HeadlessFenster&>(fenster_->get_Verbindung()->get_Fenster());
  // Ticks until the window reports nothing more, but 16 times at most, so an endless animation
  // cannot hold the test. The queue is emptied after each tick because its work may ask for
  // another frame.
  for (int i = 0; i < 16 && n.Takte(zeit_ += 16); ++i)
    while (dispatcher_->Abarbeiten() > 0) {
    }
  // Without a shown surface the pixels of the last drawing stay.
  if (auto fl = n.get_GezeigteFlaeche()) pixel_.assign(fl->get_Pixel().begin(), fl->get_Pixel().end());
}

std::vector<std::uint32_t> Vorlage::Dialogpixel(int& breite, int& hoehe) {
  breite = hoehe = 0;
  const ui::IHostWindow* haupt = &fenster_->get_Verbindung()->get_Fenster();
  // Shared ownership keeps the dialog alive while the queue is worked off below, even if that work
  // closes it.
  std::shared_ptr<ui::HeadlessFenster> vorn;
  // No break: of several open dialogs the last in the host's list is taken.
  for (const auto& f : host_.get_Fenster())
    if (f.get() != haupt && f->get_Gezeigt() && !f->get_Entsorgt()) vorn = f;
  if (!vorn) return {};
  // Zeichne ticks only the main window, so the dialog gets its own frames here.
  for (int i = 0; i < 16 && vorn->Takte(zeit_ += 16); ++i)
    while (dispatcher_->Abarbeiten() > 0) {
    }
  const auto fl = vorn->get_GezeigteFlaeche();
  if (!fl) return {};
  breite = fl->get_Breite();
  hoehe = fl->get_Hoehe();
  return {fl->get_Pixel().begin(), fl->get_Pixel().end()};
}

// Loading has ended when the start, the choice or the error page is shown. A failed load therefore
// ends the constructor's wait as well.
bool Vorlage::Fertig() const {
  const auto& s = fenster_->get_Seite();
  return s && (dynamic_cast<StartSeite*>(s.get()) || dynamic_cast<AuswahlSeite*>(s.get()) ||
               dynamic_cast<FehlerSeite*>(s.get()));
}

// The name only, without the folder; subfolders are not entered. The first of equally large files
// wins, and a folder with nothing larger than 0 bytes gives an empty name. A folder that does not
// exist throws.
std::string GroessteDatei(const std::string& ordner) {
  std::filesystem::path groesste;
  std::uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    if (e.file_size() > bytes) bytes = e.file_size(), groesste = e.path();
  return groesste.filename().string();
}

std::vector<std::uint32_t> Vorlagenbild(const std::vector<std::string>& args) {
  Vorlage v(args);
  return v.Pixel();
}

// Returns the last picture taken, equal or not, so the caller can report how it differs. At least
// one is taken, even when `frist` is 0.
std::vector<std::uint32_t> WarteAufBild(Treiber& t, const std::vector<std::uint32_t>& soll,
                                        std::chrono::milliseconds frist, bool dialog) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  std::vector<std::uint32_t> ist;
  int b = 0, h = 0;
  t.ZeigerWeg();
  while ((ist = t.Pixel(b, h, dialog)) != soll && std::chrono::steady_clock::now() < ende) t.WarteAufEreignis(100);
  return ist;
}

::testing::AssertionResult WieVorlage(const std::string& stamm, const std::vector<std::uint32_t>& ist,
                                      const std::vector<std::uint32_t>& soll, int b, int h) {
  const std::size_t n = static_cast<std::size_t>(b) * static_cast<std::size_t>(h);
  std::error_code f;
  // A difference picture from an earlier run would look like a result of this one. A failed
  // removal is ignored.
  std::filesystem::remove(stamm + ".differenz.png", f);
  if (soll.size() != n) return ::testing::AssertionFailure() << stamm << ": no headless page";
  graphics::test::SchreibePng(stamm + "_headless.png", b, h, soll);
  if (ist.size() != n)
    return ::testing::AssertionFailure() << stamm << ": the window gave " << ist.size() << " pixels, not " << n;
  // Both pictures are written before the comparison, so they are there to look at whatever it
  // finds. The size had to be right first, as the file is written as b × h.
  graphics::test::SchreibePng(stamm + ".png", b, h, ist);
  std::vector<std::uint32_t> differenz(n);
  std::size_t abweichend = 0, erster = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (ist[i] != soll[i]) {
      if (abweichend++ == 0) erster = i;
      differenz[i] = 0xFFFF0000u;
      continue;
    }
    // The same pixel faded towards white, so the page stays recognisable under the red.
    const auto blass = [&](int verschiebung) {
      // Keeps a quarter of the distance to white: 0 becomes 192, 100 becomes 217 and 255 stays
      // 255.
      const std::uint32_t k = (soll[i] >> verschiebung) & 0xFFu;
      return (255u - (255u - k) / 4u) << verschiebung;
    };
    differenz[i] = 0xFF000000u | blass(16) | blass(8) | blass(0);
  }
  if (abweichend == 0) return ::testing::AssertionSuccess();
  graphics::test::SchreibePng(stamm + ".differenz.png", b, h, differenz);
  char stelle[96];
  // The index is turned back into a place: with a width of 800, index 1605 is the pixel (5, 2).
  std::snprintf(stelle, sizeof stelle, "the first at (%zu, %zu): %08X instead of %08X", erster % b, erster / b,
                ist[erster], soll[erster]);
  return ::testing::AssertionFailure() << stamm << ".png: " << abweichend << " of " << n
                                       << " pixels differ from the headless rendering, " << stelle
                                       << "; difference: " << stamm << ".differenz.png";
}

}  // namespace ostrel::installer::test
