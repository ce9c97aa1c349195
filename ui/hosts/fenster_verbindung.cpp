/*
 * Connects a toolkit window to a native host window by building on a Fensterbindung, which runs
 * the element tree's input and frames. Opening flows from options to native window to binding,
 * then to the host's appearance if the host offers one. Reports come back along two paths: size,
 * state, activation, position and close requests straight from the native window, the final close
 * through the binding. Calls towards the native window probe for optional interfaces by cast and
 * do nothing where one is missing.
 */
#include "ui/hosts/fenster_verbindung.h"

#include <cmath>

#include "graphics/pinsel.h"
#include "ui/core/animation/bewegung.h"
#include "ui/core/nahtstellen.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {

namespace {
// Support is asked anew at each call, so callers must not keep the pointer as proof that positions
// still work.
IHostLage* Lagefaehig(IHostWindow& w) {
  auto* l = dynamic_cast<IHostLage*>(&w);
  return l && l->get_LageUnterstuetzt() ? l : nullptr;
}
}  // namespace

FensterOptionen FensterVerbindung::Optionen(const IFensterQuelle& fenster) {
  const graphics::Size g = fenster.get_Wunschgroesse();
  FensterOptionen o;
  o.Titel = fenster.get_Title();
  o.Breite = g.Width;
  o.Hoehe = g.Height;
  o.ImTaskleiste = fenster.get_ShowInTaskbar();
  o.UeberAllen = fenster.get_Topmost();
  // Only None drops the frame; the other three styles give identical options here.
  o.OhneRahmen = fenster.get_WindowStyle() == WindowStyle::None;
  o.OhneAktivierung = !fenster.get_ShowActivated();
  return o;
}

std::unique_ptr<FensterVerbindung> FensterVerbindung::Oeffne(IOstrelHost& host, IFensterQuelle& fenster) {
  auto nativ = host.ErzeugeFenster(Optionen(fenster));
  try {
    auto v = std::make_unique<FensterVerbindung>(nativ, fenster);
    // Has to follow construction, because taking over the appearance writes to the binding's
    // window root.
    if (auto* d = dynamic_cast<IHostDarstellung*>(&host)) v->FolgeDarstellung(*d);
    return v;
  } catch (...) {
    nativ->Dispose();
    throw;
  }
}

FensterVerbindung::FensterVerbindung(std::shared_ptr<IHostWindow> nativ, IFensterQuelle& fenster)
    : nativ_(std::move(nativ)) {
  if (!nativ_) throw NullArgumentFehler("nativ");
  // Comes before the steps below, which read its root and subscribe to its event. As nativ_ is
  // declared ahead of bindung_, it is destroyed later, so the window outlives the binding.
  bindung_ = std::make_unique<Fensterbindung>(*nativ_, fenster.get_Element());
  UebernimmGrundfarbe();
  aenderung_ = nativ_->Geaendert.Abonniere([this](const FensterAenderung& a) { BeiAenderung(a); });
  // The arguments travel by reference, so what a handler writes reaches the object the native
  // window raised.
  anfrage_ = nativ_->SchliessenAngefragt.Abonniere([this](SchliessenArgs& e) { SchliessenAngefragt.Ausloesen(e); });
  // Taken from the binding rather than the native report, so the binding is already disposed when
  // this runs.
  geschlossen_ = bindung_->Geschlossen.Abonniere([this] { BeiGeschlossen(); });
}

// Raises no Geschlossen: that event belongs to a native close, not to dropping the connection.
FensterVerbindung::~FensterVerbindung() {
  darstellung_.Dispose();
  geschlossen_.Dispose();
  aenderung_.Dispose();
  anfrage_.Dispose();
}

void FensterVerbindung::BeiAenderung(const FensterAenderung& a) {
  const auto groesse = [&] { GroesseGeaendert.Ausloesen(a.Groesse.Width, a.Groesse.Height); };
  switch (a.Art) {
    case FensterAenderungsArt::Groesse: groesse(); break;
    case FensterAenderungsArt::Aktiviert: AktivGeaendert.Ausloesen(true); break;
    case FensterAenderungsArt::Deaktiviert: AktivGeaendert.Ausloesen(false); break;
    case FensterAenderungsArt::Minimiert: ZustandGeaendert.Ausloesen(WindowState::Minimized); break;
    case FensterAenderungsArt::Wiederhergestellt:
      // State goes out before size, so a size handler already finds the new state announced.
      ZustandGeaendert.Ausloesen(WindowState::Normal);
      groesse();
      break;
    case FensterAenderungsArt::Maximiert:
      ZustandGeaendert.Ausloesen(WindowState::Maximized);
      groesse();
      break;
    case FensterAenderungsArt::Vollbild:
      ZustandGeaendert.Ausloesen(WindowState::FullScreen);
      groesse();
      break;
    case FensterAenderungsArt::Lage:
      // The window's own position, not the report's.
      if (auto* l = Lagefaehig(*nativ_)) {
        const graphics::Point p = l->get_Lage();
        LageGeaendert.Ausloesen(p.X, p.Y);
      }
      break;
    default: break;  // the binding handles the rest
  }
}

void FensterVerbindung::BeiGeschlossen() {
  darstellung_.Dispose();
  geschlossen_.Dispose();
  aenderung_.Dispose();
  anfrage_.Dispose();
  Geschlossen.Ausloesen();
}

std::optional<graphics::Point> FensterVerbindung::get_Lage() const {
  if (auto* l = Lagefaehig(*nativ_)) return l->get_Lage();
  return std::nullopt;
}

std::optional<graphics::Size> FensterVerbindung::get_Groesse() const {
  const graphics::Size g = nativ_->get_Groesse();
  // A zero or negative side counts as no size yet.
  if (g.Width > 0 && g.Height > 0) return g;
  return std::nullopt;
}

void FensterVerbindung::SetzeLage(double x, double y) {
  // One NaN or infinite coordinate discards the whole move.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (auto* l = Lagefaehig(*nativ_)) l->SetzeLage(x, y);
}

void FensterVerbindung::SetzeBesitzer(const FensterVerbindung* besitzer) {
  nativ_->SetzeBesitzer(besitzer ? besitzer->nativ_.get() : nullptr);
}

void FensterVerbindung::SetzeRichtung(FlowDirection richtung) {
  if (auto* r = dynamic_cast<IHostRichtung*>(nativ_.get())) r->SetzeRichtung(richtung == FlowDirection::RightToLeft);
}

void FensterVerbindung::SetzeDunkel(bool dunkel) {
  if (auto* d = dynamic_cast<IHostDunklerRahmen*>(nativ_.get())) d->SetzeDunkel(dunkel);
  UebernimmGrundfarbe();
}

graphics::Color FensterVerbindung::Grundfarbe(const UIElement& element) {
  const graphics::Color grund = Darstellung::StandardLoeschfarbe;
  if (!Nahtstellen::Hintergrund) return grund;
  const graphics::BrushPtr pinsel = Nahtstellen::Hintergrund(element);
  // A null brush fails the cast too and ends at the clear colour.
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(pinsel.get());
  if (!voll) return grund;
  const graphics::Color f = voll->get_Color();
  const auto ueber = [&](std::uint8_t vorn, std::uint8_t hinten) {
    // Adding 127 rounds to nearest: 201 over 100 at alpha 128 gives (25728 + 12700 + 127) / 255 =
    // 151, where plain division would give 150.
    return static_cast<std::uint8_t>((vorn * f.A + hinten * (255 - f.A) + 127) / 255);
  };
  return {255, ueber(f.R, grund.R), ueber(f.G, grund.G), ueber(f.B, grund.B)};
}

void FensterVerbindung::UebernimmGrundfarbe() {
  auto* h = dynamic_cast<IHostHintergrund*>(nativ_.get());
  // A disposed binding has released its root's content, so there is no background left to read.
  if (!h || bindung_->get_Entsorgt()) return;
  if (const UIElement* inhalt = bindung_->get_Fensterwurzel().get_Inhalt()) h->SetzeHintergrund(Grundfarbe(*inhalt));
}

void FensterVerbindung::FolgeDarstellung(IHostDarstellung& host) {
  // The event tells only of later changes, so the current appearance is applied first.
  UebernimmDarstellung(host.get_SystemDarstellung());
  darstellung_ = host.DarstellungGewechselt.Abonniere([this](const SystemDarstellung& s) { UebernimmDarstellung(s); });
}

void FensterVerbindung::UebernimmDarstellung(const SystemDarstellung& s) {
  if (bindung_->get_Entsorgt()) return;
  Fensterwurzel& wurzel = bindung_->get_Fensterwurzel();
  // Writing only on a difference leaves the property untouched when some other part of the
  // appearance changed.
  if (Bewegung::GetReduziert(&wurzel) != s.BewegungReduziert) Bewegung::SetReduziert(&wurzel, s.BewegungReduziert);
}

}  // namespace ostrel::ui
