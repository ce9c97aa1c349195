#include "ui/core/anwendung.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

namespace {

struct Zustand {
  Ereignis<UnbehandelteAusnahmeEventArgs&> unbehandelt;
  Ereignis<> beenden;
  Ereignis<AdressenEventArgs&> adressen;
  std::atomic<bool> beendet{false};
  std::mutex kulturSperre;
  std::optional<std::u16string> kultur;
  std::mutex kennungSperre;
  std::optional<std::string> kennung;
};

// Never destroyed: reports may arrive from thread-exit handlers after static destruction began.
Zustand& Z() {
  static Zustand* z = new Zustand;
  return *z;
}

thread_local std::uint64_t gemeldeteAnzahl = 0;

constexpr std::u16string_view RtlSprachen[] = {u"ar",  u"arc", u"ckb", u"dv",  u"fa",  u"glk", u"he",
                                               u"iw",  u"khw", u"ks",  u"lrc", u"mzn", u"nqo", u"ps",
                                               u"sd",  u"syr", u"ug",  u"ur",  u"yi"};
constexpr std::u16string_view RtlSchriften[] = {u"arab", u"hebr", u"thaa", u"syrc", u"nkoo",
                                                u"adlm", u"rohg", u"mand", u"samr"};

template <std::size_t N>
bool InListe(std::u16string_view teil, const std::u16string_view (&liste)[N]) {
  for (auto e : liste)
    if (GleichOhneFall(teil, e)) return true;
  return false;
}

std::u16string KulturAusUmgebung() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* w = std::getenv(name);
    if (!w || !*w) continue;
    std::string_view s(w);
    s = s.substr(0, s.find_first_of(".@"));  // "de_DE.UTF-8" -> "de_DE"
    if (s == "C" || s == "POSIX") return {};
    return Utf8ZuUtf16(s);
  }
  return {};
}

}  // namespace

bool Anwendung::SetzeKennung(std::string kennung) {
  std::lock_guard g(Z().kennungSperre);
  if (Z().kennung) return false;
  Z().kennung = std::move(kennung);
  return true;
}

std::optional<std::string> Anwendung::get_Kennung() {
  std::lock_guard g(Z().kennungSperre);
  return Z().kennung;
}

Abo Anwendung::add_UnhandledException(std::function<void(UnbehandelteAusnahmeEventArgs&)> handler) {
  return Z().unbehandelt.Abonniere(std::move(handler));
}
Abo Anwendung::add_Beenden(std::function<void()> rueckruf) { return Z().beenden.Abonniere(std::move(rueckruf)); }
Abo Anwendung::add_AdressenEmpfangen(std::function<void(AdressenEventArgs&)> handler) {
  return Z().adressen.Abonniere(std::move(handler));
}

bool Anwendung::Melde(const std::exception_ptr& e) {
  ++gemeldeteAnzahl;
  auto& ereignis = Z().unbehandelt;
  if (!ereignis.HatHandler()) return false;
  UnbehandelteAusnahmeEventArgs args{e, false};
  ereignis.Ausloesen(args);
  return args.Handled;
}

std::uint64_t Anwendung::GemeldeteAnzahl() noexcept { return gemeldeteAnzahl; }

void Anwendung::Shutdown() {
  Z().beendet.store(true, std::memory_order_release);
  Z().beenden.Ausloesen();
}

void Anwendung::LaufBeginnt() noexcept { Z().beendet.store(false, std::memory_order_release); }

bool Anwendung::LaeuftWeiter(std::int32_t offeneFenster) noexcept {
  return !Z().beendet.load(std::memory_order_acquire) && offeneFenster > 0;
}

void Anwendung::MeldeAdressen(std::span<const std::optional<std::u16string>> adressen) {
  try {
    AdressenEventArgs args;
    for (const auto& a : adressen) {
      if (args.Adressen.size() >= HoechstensAdressen) break;
      if (!a || a->empty() || a->size() > HoechsteAdressLaenge) continue;
      args.Adressen.push_back(*a);
    }
    if (args.Adressen.empty()) return;
    auto& ereignis = Z().adressen;
    if (ereignis.HatHandler()) ereignis.Ausloesen(args);
  } catch (...) {
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
  }
}

bool Anwendung::RichtungDerSprache(std::u16string_view name) {
  if (name.empty() || name.size() > HoechsteKulturLaenge) return false;
  bool rtl = false;
  std::size_t anfang = 0;
  for (bool erster = true;; erster = false) {
    const std::size_t ende = std::min(name.find(u'-', anfang), name.find(u'_', anfang));
    const std::u16string_view teil = name.substr(anfang, ende == std::u16string_view::npos ? ende : ende - anfang);
    if (erster)
      rtl = InListe(teil, RtlSprachen);
    else if (teil.size() == 4)  // a script subtag: the last one decides
      rtl = InListe(teil, RtlSchriften);
    if (ende == std::u16string_view::npos) break;
    anfang = ende + 1;
  }
  return rtl;
}

std::u16string Anwendung::get_UiKultur() {
  auto& z = Z();
  std::lock_guard g(z.kulturSperre);
  if (!z.kultur) z.kultur = KulturAusUmgebung();
  return *z.kultur;
}

void Anwendung::set_UiKultur(std::u16string name) {
  auto& z = Z();
  std::lock_guard g(z.kulturSperre);
  z.kultur = std::move(name);
}

FlowDirection Anwendung::get_WirksameFlowDirection() {
  return RichtungDerSprache(get_UiKultur()) ? FlowDirection::RightToLeft : FlowDirection::LeftToRight;
}

}  // namespace ostrel::ui
