/*
 * Runs one order without a window and turns its outcome into an exit code. LaufeAsync checks its
 * arguments and hands over to the coroutine Laufe, which branches on the kind of order. Removal
 * needs no source; the other operations first load the source content and keep it until the engine
 * has finished. A new installation also builds its plugin selection and rejects unknown ids before
 * the engine changes anything. Messages and progress lines go through the same callback.
 */
#include "installer/still.h"

#include <algorithm>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "setup/komponentenwahl.h"

namespace ostrel::installer {

// Example with a total of 1000: 250 bytes give tenth 2 and a line, 299 still give 2 and stay
// silent, 300 give 3 and the next line. A total below 1 counts as tenth 0, which avoids dividing
// by zero.
void Still::Fortschrittsmelder::Melde(const setup::Fortschritt& f) {
  // 128 bits: Bytes × 10 must not overflow for any byte count.
  const std::int32_t zehntel =
      f.Gesamt >= 1 ? static_cast<std::int32_t>(static_cast<__int128>(f.Bytes) * 10 / f.Gesamt) : 0;
  if (zehntel == letztesZehntel_) return;
  letztesZehntel_ = zehntel;
  melde_(f.Text + " " + Umgebung::Groesse(f.Bytes) + " von " + Umgebung::Groesse(f.Gesamt));
}

std::int32_t Still::Ende(const setup::Ergebnis& e, const Meldefunktion& melde) {
  melde(e.Meldung);
  return e.Code;
}

namespace {

bool HatLast(const setup::Komponentenwahl& wahl, const std::string& id) {
  const auto& lasten = *wahl.get_Lasten();
  return std::any_of(lasten.begin(), lasten.end(), [&](const setup::Arbeitslast& l) { return l.Id == id; });
}

bool HatPlugin(const setup::Komponentenwahl& wahl, const std::string& id) {
  const auto& katalog = *wahl.get_Katalog();
  return std::any_of(katalog.begin(), katalog.end(), [&](const setup::PluginEintrag& p) { return p.Id == id; });
}

// The parameters are taken by value because a coroutine keeps those in its own frame: order,
// environment and callback stay alive across every wait.
Aufgabe<std::int32_t> Laufe(std::shared_ptr<const Auftrag> a, std::shared_ptr<const Umgebung> u, Meldefunktion melde,
                            std::stop_token abbruch) {
  if (a->Art == Art::StillEntfernen) {
    auto vorgaenge = u->Vorgaenge();
    const setup::Ergebnis e = co_await vorgaenge->EntfernenAsync(abbruch);
    co_return Still::Ende(e, melde);
  }
  // Whatever is no silent operation is answered with the usage text and code 2, before a source is
  // contacted.
  if (a->Art != Art::StillInstallieren && a->Art != Art::StillAktualisieren && a->Art != Art::StillReparieren) {
    melde(std::string(Still::Gebrauch));
    co_return CodeAufruf;
  }

  // The content is held until the operation has ended: its cache folder holds the
  // checked package that the store installs from.
  const setup::LadeErgebnis geladen = co_await u->LadeInhaltAsync(abbruch);
  if (!geladen) {
    // The load's own message is preferred; the general sentence stands in when it is empty.
    melde(geladen.Meldung().empty() ? std::string(Still::QuelleFehlt) : geladen.Meldung());
    co_return setup::CodeFehler;
  }
  // Refers into geladen, which lives in the coroutine frame until the end, so the content outlasts
  // the operation.
  const std::shared_ptr<const setup::Quelleninhalt>& inhalt = *geladen;
  auto vorgaenge = u->Vorgaenge();
  Still::Fortschrittsmelder melder(melde);

  if (a->Art == Art::StillAktualisieren || a->Art == Art::StillReparieren) {
    const char* wort = a->Art == Art::StillAktualisieren ? "aktualisiert" : "repariert";
    const setup::Ergebnis e =
        co_await vorgaenge->AnwendenAsync(inhalt, vorgaenge->BisherigerPlan(*inhalt), false, &melder, wort, abbruch);
    co_return Still::Ende(e, melde);
  }

  // Nothing is installed or changed before every named id is known.
  auto wahl = setup::Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog);
  // Named workloads replace the default selection instead of adding to it: first each one is
  // switched off, then the named ones are switched on. With no names the default stays.
  if (!a->Arbeitslasten->empty()) {
    // A copy, so the loop does not walk a list belonging to the object that Waehle changes.
    const std::vector<setup::Arbeitslast> lasten = *wahl->get_Lasten();
    for (const auto& l : lasten) wahl->Waehle(l.Id, false);
    for (const auto& id : *a->Arbeitslasten) {
      if (!HatLast(*wahl, id)) {
        melde("Unbekannte Arbeitslast „" + id + "“.");
        co_return CodeAufruf;
      }
      wahl->Waehle(id, true);
    }
  }
  // Plugins come after the workloads, so a plugin named by itself is added to whatever these
  // selected.
  for (const auto& id : *a->Plugins) {
    if (!HatPlugin(*wahl, id)) {
      melde("Unbekanntes Plugin „" + id + "“.");
      co_return CodeAufruf;
    }
    wahl->SetzePlugin(id, true);
  }
  // Sorted for the message alone, which then reads the same however the set orders its ids; the
  // plan is made from the set.
  std::vector<std::string> ids(wahl->get_Plugins().begin(), wahl->get_Plugins().end());
  std::sort(ids.begin(), ids.end(), OrdinalKleiner{});
  melde("Installiere Ostrel Studio " + inhalt->Fassung + " mit " + Verkette(ids, ", ") + ".");
  const setup::IdMenge plugins = wahl->get_Plugins();
  const setup::Ergebnis e = co_await vorgaenge->AnwendenAsync(inhalt, vorgaenge->Plan(*inhalt, plugins), a->Desktop,
                                                               &melder, "installiert", abbruch);
  co_return Still::Ende(e, melde);
}

}  // namespace

// Not a coroutine itself, so a null argument throws directly at the call and not when the task is
// awaited.
Aufgabe<std::int32_t> Still::LaufeAsync(std::shared_ptr<const Auftrag> a, std::shared_ptr<const Umgebung> u,
                                        Meldefunktion melde, std::stop_token abbruch) {
  if (!a) throw NullArgumentFehler("a");
  if (!u) throw NullArgumentFehler("u");
  if (!melde) throw NullArgumentFehler("melde");
  return Laufe(std::move(a), std::move(u), std::move(melde), std::move(abbruch));
}

}  // namespace ostrel::installer
