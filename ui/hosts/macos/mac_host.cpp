/*
 * Drives a run on the main thread as a loop of one blocking wait for an AppKit event, its delivery
 * and one dispatcher pass. The wait has no time limit, so dispatcher work reaches the thread
 * through the main queue, which calls Geweckt, while shutdown, a parked exception and the closing
 * of the last window post an event through StosseSchleifeAn. The application object, its delegate
 * and the dispatcher of the run are file-wide state; windows, menu bar and the last appearance
 * belong to the host. Windows report back through Aktiviert and FensterZu, which keep the active
 * window, the menu bar and the window list in step.
 */
#include "ui/hosts/macos/mac_host.h"


#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/hosts/macos/mac_menue.h"
#include "ui/hosts/macos/mac_metal.h"
#include "ui/hosts/macos/mac_regeln.h"
#include "ui/hosts/macos/mac_taskleiste.h"
#include "ui/hosts/macos/objc_intern.h"
#include "ui/hosts/ostrel_app.h"
#include "ui/hosts/weckdienst.h"
#include "ui/input/tray_icon.h"

namespace ostrel::ui::macos {

namespace {

using objc_intern::K;
using objc_intern::S;

Handle anwendung = 0;
Dispatcher* uiDispatcher = nullptr;  // set for the time of a run; main thread only

// Every kind of event.
constexpr std::uint64_t AlleEreignisse = ~std::uint64_t{0};
constexpr std::uint64_t Anwendungsdefiniert = 15;
constexpr std::int32_t HoechstensAdressen = 64;
constexpr std::int32_t LaengsteAdresse = 98304;

std::u16string Programmname() {
  std::error_code f;
  auto pfad = std::filesystem::read_symlink("/proc/self/exe", f);
  if (f || pfad.empty()) return u"Ostrel";
  return Utf8ZuUtf16(pfad.stem().string());
}

Handle adressenDelegat = 0;

}  // namespace

MacHost::MacHost() {
  DarstellungGeaendert.push_back([this](SystemDarstellung s) { DarstellungGewechselt.Ausloesen(s); });
}

SystemDarstellung MacHost::get_SystemDarstellung() {
  return darstellung_ ? *darstellung_ : LeseSystemDarstellung();
}
// Windows still open when the host goes (a run ended by shutdown) close while the host's
// members are whole: their close reports back into the window list and the menu bar.
MacHost::~MacHost() {
  // The list is emptied before the first Dispose, so FensterZu, called from that close, finds no
  // entry and cannot change the vector being walked; offen holds the windows meanwhile.
  auto offen = std::move(fenster_);
  fenster_.clear();
  for (auto& f : offen) {
    try {
      f->Dispose();
    } catch (...) {
      // A destructor must not throw; the window is gone either way.
    }
  }
}

Handle MacHost::Anwendung() noexcept { return anwendung; }

void MacHost::MeldeAn() {
  OstrelApp::SetzeMacHost([] { return std::make_unique<MacHost>(); });
}

void MacHost::Bereite() {
  if (anwendung) return;
  // The windows present through Metal where it opens (OSTREL_UI_GPU chooses).
  MetalGeraet::MeldeAn();
  // AppKit has to be loaded before its classes can be looked up by name below.
  ObjC::LadeAppKit();
  Handle a = ObjC::Id(K<"NSApplication">(), S<"sharedApplication">());
  ObjC::VU(a, S<"setActivationPolicy:">(), 0);
  // Set before the delegate and finishLaunching, so a nested call of Bereite returns at the guard
  // above.
  anwendung = a;
  // The delegate is in place before launching finishes, so addresses handed over at launch already
  // find it.
  MacAdressen::Melde(a);
  ObjC::V(a, S<"finishLaunching">());
}

void MacHost::StosseSchleifeAn() {
  if (!anwendung) return;
  ObjC::Pool pool;
  Handle e = ObjC::IdAnwendungsEreignis(
      K<"NSEvent">(), S<"otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:">(),
      Anwendungsdefiniert, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Posted at the end of the queue: events already waiting are handled first.
  if (e) ObjC::VIdBool(anwendung, S<"postEvent:atStart:">(), e, false);
}

// A call that arrives after the run finds uiDispatcher null and does nothing. An exception is
// parked, since it must not unwind into the queue's C frames.
void MacHost::Geweckt(void*) {
  try {
    if (uiDispatcher) uiDispatcher->Abarbeiten();
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
  }
}

void MacHost::Starte(std::function<void()> anwendungsStart) {
  if (!anwendungsStart) throw NullArgumentFehler("anwendungsStart");
  MacRegeln::PruefeHauptthread();
  Bereite();
  std::shared_ptr<Dispatcher> eigener;
  // A dispatcher the thread already has is borrowed and outlives the run; one created here is held
  // by eigener and disposed at the end.
  Dispatcher* d = Dispatcher::get_Aktuell();
  if (!d) {
    eigener = Dispatcher::Erzeuge();
    d = eigener.get();
  }
  uiDispatcher = d;
  Handle schlange = ObjC::Hauptschlange();
  auto wecker = std::make_unique<Weckdienst>(d->shared_from_this(),
                                             [schlange] { ObjC::DispatchAsync(schlange, nullptr, &MacHost::Geweckt); });
  MacKlassen::SetzeWecker(&MacHost::StosseSchleifeAn);
  ui::Anwendung::LaufBeginnt();
  // Shutdown changes the loop's condition but does not end a blocked wait; the posted event does,
  // and the condition is read again.
  Abo beenden = ui::Anwendung::add_Beenden([] { StosseSchleifeAn(); });
  std::exception_ptr fehler;
  try {
    taskleiste_ = std::make_unique<MacTaskleiste>();
    TrayIcon::set_Dienst(taskleiste_.get());
    leiste_ = std::make_unique<MacMenueleiste>(anwendung, Programmname(), [this] { SchliesseAlle(); });
    leiste_->Zeige(nullptr);
    {
      ObjC::Pool pool;
      // Gives the first activation a value to compare with; without one, PruefeSystemDarstellung
      // would report a change.
      LeseSystemDarstellung();
      anwendungsStart();
    }
    // Raises what native callbacks parked during the start, before the loop can block.
    Ausnahmefalle::WirfAusstehende();
    Handle modus = ObjC::Laufmodus("NSDefaultRunLoopMode");
    while (ui::Anwendung::LaeuftWeiter(static_cast<std::int32_t>(fenster_.size()))) {
      // One pool per round frees autoreleased objects as the loop goes instead of gathering them
      // until the run ends.
      ObjC::Pool pool;
      Handle fern = ObjC::Id(K<"NSDate">(), S<"distantFuture">());
      Handle e = ObjC::IdEreignis(anwendung, S<"nextEventMatchingMask:untilDate:inMode:dequeue:">(), AlleEreignisse, fern,
                                  modus, true);
      if (e) {
        ObjC::V(anwendung, S<"sendEvent:">(), e);
        ObjC::V(anwendung, S<"updateWindows">());
      }
      // Checked before and after the dispatcher pass, so a failure in an event handler ends the
      // run before further queued work is done.
      Ausnahmefalle::WirfAusstehende();
      d->Abarbeiten();
      Ausnahmefalle::WirfAusstehende();
    }
  } catch (...) {
    fehler = std::current_exception();
  }
  beenden.Dispose();
  MacKlassen::SetzeWecker({});
  // Every step of the end runs; the first failure is raised after the last one. A tray
  // service another host installed meanwhile stays.
  try {
    if (TrayIcon::get_Dienst() == taskleiste_.get()) TrayIcon::set_Dienst(nullptr);
  } catch (...) {
    if (!fehler) fehler = std::current_exception();
  }
  // Disposed but not reset, because get_Taskleiste still hands it out after the run. The menu bar
  // is reset, so windows closing later skip it.
  if (taskleiste_) taskleiste_->Dispose();
  if (leiste_) leiste_->Dispose();
  leiste_.reset();
  aktiv_ = nullptr;
  uiDispatcher = nullptr;
  if (eigener) eigener->Dispose();
  wecker.reset();
  if (fehler) std::rethrow_exception(fehler);
}

std::shared_ptr<IHostWindow> MacHost::ErzeugeFenster(const FensterOptionen& optionen) {
  return ErzeugeMacFenster(optionen);
}

std::shared_ptr<MacFenster> MacHost::ErzeugeMacFenster(const FensterOptionen& optionen) {
  MacRegeln::PruefeHauptthread();
  // Lets a window be created before a run has started.
  Bereite();
  auto f = std::make_shared<MacFenster>(this, optionen);
  fenster_.push_back(f);
  // The callback captures a raw pointer: a shared one stored in the window's own event would keep
  // the window alive through itself.
  MacFenster* roh = f.get();
  abos_.push_back(f->Geaendert.Abonniere([this, roh](const FensterAenderung& a) {
    if (a.Art == FensterAenderungsArt::Aktiviert) Aktiviert(*roh);
  }));
  return f;
}

void MacHost::Aktiviert(MacFenster& f) {
  // The appearance is read again at each activation, so a change made in the system meanwhile
  // reaches the listeners then.
  PruefeSystemDarstellung();
  aktiv_ = &f;
  if (leiste_) leiste_->Zeige(f.get_Menue());
}

void MacHost::FensterZu(MacFenster& f) {
  // Done before the search, so the pointer to the closing window is dropped even when the list no
  // longer holds it, as during destruction.
  if (aktiv_ == &f) {
    aktiv_ = nullptr;
    if (leiste_) leiste_->Zeige(nullptr);
  }
  auto it = std::find_if(fenster_.begin(), fenster_.end(), [&](const auto& p) { return p.get() == &f; });
  if (it == fenster_.end()) return;
  // The window object lives on while AppKit is still inside its close.
  auto halten = *it;
  fenster_.erase(it);
  // The loop may be blocked in its wait; the event makes it look at the window count again.
  if (fenster_.empty()) StosseSchleifeAn();
  Dispatcher* d = uiDispatcher ? uiDispatcher : Dispatcher::get_Aktuell();
  // The posted work is empty; its capture alone keeps the window until the dispatcher has dealt
  // with it. Without a dispatcher the host's reference ends with this method.
  if (d) d->Post(DispatcherPrioritaet::Normal, [halten] {});
}

void MacHost::SchliesseAlle() {
  // Walks a copy, because a closing window removes itself from fenster_ through FensterZu. A
  // window may refuse performClose: if one of two does, fenster_ keeps one entry and the
  // application goes on.
  auto kopie = fenster_;
  for (auto& f : kopie)
    if (!f->get_Geschlossen()) ObjC::V(f->get_NSWindow(), S<"performClose:">(), 0);
  if (fenster_.empty()) ui::Anwendung::Shutdown();
}

SystemDarstellung MacHost::LeseSystemDarstellung() {
  MacRegeln::PruefeHauptthread();
  Bereite();
  ObjC::Pool pool;
  std::u16string name = ObjC::LiesText(ObjC::Id(ObjC::Id(anwendung, S<"effectiveAppearance">()), S<"name">()), 256);
  graphics::Color akzent = MacDarstellung::Akzent(std::nan(""), 0, 0);
  Handle farbe = ObjC::Id(K<"NSColor">(), S<"controlAccentColor">());
  // Converted to sRGB first, since AppKit raises an exception when red, green or blue is asked of
  // a colour outside an RGB space. If the conversion gives nothing, the value from the NaN call
  // stays.
  if (Handle srgb = ObjC::Id(farbe, S<"colorUsingColorSpace:">(), ObjC::Id(K<"NSColorSpace">(), S<"sRGBColorSpace">())))
    akzent = MacDarstellung::Akzent(ObjC::D(srgb, S<"redComponent">()), ObjC::D(srgb, S<"greenComponent">()),
                                    ObjC::D(srgb, S<"blueComponent">()));
  Handle arbeitsplatz = ObjC::Id(K<"NSWorkspace">(), S<"sharedWorkspace">());
  // Asks respondsToSelector: first, because an unknown selector would raise an Objective-C
  // exception. A missing workspace or method counts as false.
  auto frage = [&](Handle sel) {
    return arbeitsplatz && ObjC::B(arbeitsplatz, S<"respondsToSelector:">(), sel) && ObjC::B(arbeitsplatz, sel);
  };
  SystemDarstellung s;
  s.Akzent = akzent;
  // NSAppearanceNameDarkAqua contains the word, NSAppearanceNameAqua does not.
  s.Dunkel = name.find(u"Dark") != std::u16string::npos;
  s.HoherKontrast = frage(S<"accessibilityDisplayShouldIncreaseContrast">());
  s.BewegungReduziert = frage(S<"accessibilityDisplayShouldReduceMotion">());
  s.Systemschrift = u"SF Pro";
  darstellung_ = s;
  return s;
}

void MacHost::PruefeSystemDarstellung() {
  // Copied before the read, which overwrites darstellung_.
  auto alt = darstellung_;
  auto neu = LeseSystemDarstellung();
  if (alt && *alt == neu) return;
  Ausnahmefalle::Rufe(DarstellungGeaendert, neu);
}

void MacAdressen::Melde(Handle a) {
  if (adressenDelegat) return;
  Handle k = ObjCKlasse::Baue("OstrelAnwendungsDelegat", "NSObject", Methoden(), {"NSApplicationDelegate"});
  // The application does not retain its delegate; the reference from alloc, kept in this variable,
  // is what keeps it alive.
  adressenDelegat = ObjC::Id(ObjC::Id(k, S<"alloc">()), S<"init">());
  ObjC::V(a, S<"setDelegate:">(), adressenDelegat);
}

std::vector<ObjCMethode> MacAdressen::Methoden() {
  // The encoding reads: returns void, takes self, the selector and two objects. It has to match
  // the four handles of Geoeffnet.
  return {{"application:openURLs:", "v@:@@", reinterpret_cast<std::intptr_t>(&MacAdressen::Geoeffnet)}};
}

void MacAdressen::Geoeffnet(Handle, Handle, Handle, Handle adressen) {
  try {
    if (!adressen) return;
    // The minimum is taken in 64 bits, before the narrowing. Of 100 addresses the first 64 are
    // reported.
    auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(ObjC::U(adressen, S<"count">()), HoechstensAdressen));
    std::vector<std::optional<std::u16string>> liste;
    for (std::int32_t i = 0; i < n; ++i) {
      Handle u = ObjC::Id(adressen, S<"objectAtIndex:">(), static_cast<Handle>(i));
      bool datei = ObjC::B(u, S<"isFileURL">());
      auto absolut = ObjC::LiesText(ObjC::Id(u, S<"absoluteString">()), LaengsteAdresse);
      std::optional<std::u16string> pfad;
      if (datei) pfad = ObjC::LiesText(ObjC::Id(u, S<"path">()), LaengsteAdresse);
      // An address without text goes in as an empty optional, so positions in the list match those
      // of the system's array.
      liste.push_back(Text(absolut, datei, pfad));
    }
    ui::Anwendung::MeldeAdressen(liste);
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
  }
}

std::optional<std::u16string> MacAdressen::Text(const std::u16string& absolut, bool istDatei,
                                                const std::optional<std::u16string>& pfad) {
  std::u16string t = istDatei ? pfad.value_or(u"") : absolut;
  if (t.empty()) return std::nullopt;
  return t;
}

}  // namespace ostrel::ui::macos
