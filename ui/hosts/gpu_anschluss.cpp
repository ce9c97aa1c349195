/*
 * Opens the compositor on the first frame and keeps it in zusammensetzer_; whenever that pointer
 * is null, Zeige returns false and the caller presents the frame itself.
 */
#include "ui/hosts/gpu_anschluss.h"

#include "base/fehler.h"
#include "ui/hosts/gpu_wahl_intern.h"
#include "ui/hosts/gpu_zusammensetzer_intern.h"

namespace ostrel::ui {

GpuAnschluss::GpuAnschluss() : GpuAnschluss(GpuWahl::AusProzess(), GpuZusammensetzer::get_RechnerMerker()) {}

GpuAnschluss::GpuAnschluss(GpuWahlPtr wahl, IMerkspeicher* speicher) noexcept
    : wahl_(std::move(wahl)), speicher_(speicher) {}

GpuAnschluss::~GpuAnschluss() { Dispose(); }

bool GpuAnschluss::Zeige(const Fensterquelle& fenster, std::span<const raster::PixelRechteck> rechtecke,
                         const raster::PixelFlaeche& flaeche) {
  if (!fenster) throw NullArgumentFehler("fenster");
  if (!versucht_ && wahl_) {
    // Tried once: a window whose GPU does not open presents on the CPU from then on.
    versucht_ = true;
    // versucht_ is already set here, so an exception from fenster() or Oeffne uses up the single
    // attempt too.
    zusammensetzer_ = GpuZusammensetzer::Oeffne(fenster(), flaeche.get_Breite(), flaeche.get_Hoehe(), *wahl_, speicher_);
  }
  if (!zusammensetzer_) return false;
  if (zusammensetzer_->Zeige(rechtecke, flaeche)) return true;
  // With versucht_ true and the pointer null, later frames return false without opening a device
  // again.
  zusammensetzer_.reset();
  return false;
}

void GpuAnschluss::Dispose() noexcept { zusammensetzer_.reset(); }

}  // namespace ostrel::ui
