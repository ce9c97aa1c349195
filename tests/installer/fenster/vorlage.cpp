#include "tests/installer/fenster/vorlage.h"

#include "installer/befehlszeile.h"
#include "installer/oberflaeche/seiten.h"
#include "tests/installer/fenster/baumfinder.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/themes/fluent.h"

namespace ostrel::installer::test {

Vorlage::Vorlage(const std::vector<std::string>& args) {
  ui::Fluent::Installiere();
  const Auftrag a = Befehlszeile::Lies(args);
  fenster_ = std::make_shared<Hauptfenster>(Umgebung::Eigene(a), a.Art == Art::Aendern);
  fenster_->Show(&host_);
  Hauptfenster::StarteFreiGemeldet(fenster_->LadeAsync());
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Fertig() && std::chrono::steady_clock::now() < ende) {
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(50));
  }
  Zeichne();
}

Vorlage::~Vorlage() {
  (void)fenster_->Close();
  for (int i = 0; i < 16 && dispatcher_->Abarbeiten() > 0; ++i) {
  }
}

void Vorlage::Ende(const std::string& titel, const std::string& meldung) {
  Hauptfenster::Vorgang v = [meldung](setup::Vorgaenge&, IFortschritt<setup::Fortschritt>*,
                                      std::stop_token) -> Aufgabe<setup::Ergebnis> {
    co_return setup::Ergebnis::Erfolg(meldung);
  };
  Hauptfenster::StarteFreiGemeldet([](Aufgabe<setup::Ergebnis> a) -> Aufgabe<void> { (void)co_await std::move(a); }(
      fenster_->FuehreAusAsync(titel, v)));
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    auto* p = dynamic_cast<FortschrittSeite*>(fenster_->get_Seite().get());
    if ((p && p->get_Beendet()) || std::chrono::steady_clock::now() > ende) break;
    if (dispatcher_->Abarbeiten() == 0) dispatcher_->get_Wecksignal().Warte(std::chrono::milliseconds(50));
  }
  Zeichne();
}

std::optional<Rechteck> Vorlage::Finde(Rolle r, const std::u16string& b) { return FindeIn(*fenster_, r, b); }

std::vector<std::u16string> Vorlage::Texte() { return TexteIn(*fenster_); }

void Vorlage::Zeichne() {
  auto& n = static_cast<ui::HeadlessFenster&>(fenster_->get_Verbindung()->get_Fenster());
  for (int i = 0; i < 16 && n.Takte(zeit_ += 16); ++i)
    while (dispatcher_->Abarbeiten() > 0) {
    }
  if (auto fl = n.get_GezeigteFlaeche()) pixel_.assign(fl->get_Pixel().begin(), fl->get_Pixel().end());
}

bool Vorlage::Fertig() const {
  const auto& s = fenster_->get_Seite();
  return s && (dynamic_cast<StartSeite*>(s.get()) || dynamic_cast<AuswahlSeite*>(s.get()) ||
               dynamic_cast<FehlerSeite*>(s.get()));
}

std::vector<std::uint32_t> Vorlagenbild(const std::vector<std::string>& args) {
  Vorlage v(args);
  return v.Pixel();
}

std::vector<std::uint32_t> WarteAufBild(Treiber& t, const std::vector<std::uint32_t>& soll,
                                        std::chrono::milliseconds frist) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  std::vector<std::uint32_t> ist;
  int b = 0, h = 0;
  t.ZeigerWeg();
  while ((ist = t.Pixel(b, h)) != soll && std::chrono::steady_clock::now() < ende) t.WarteAufEreignis(100);
  return ist;
}

int Verschieden(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace ostrel::installer::test
