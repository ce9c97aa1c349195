#pragma once
// Targets of the window of this process, found in its live element tree on the UI
// thread: each question is posted to the UI thread's dispatcher and answered there, so
// the driver's thread never touches an element. Changes are reported by the window's
// frame beat.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "installer/oberflaeche/hauptfenster.h"
#include "tests/installer/fenster/treiber.h"
#include "ui/core/dispatcher.h"
#include "ui/platform/objc/laufzeit.h"

namespace ostrel::installer::test {

// On the thread that owns `wurzel`: the first shown target of this role and label (the
// element, or its rectangle in the window's pixels); every text shown; the labels of the
// buttons shown.
ui::UIElement* ElementIn(ui::Visual& wurzel, Rolle rolle, const std::u16string& beschriftung);
std::optional<Rechteck> FindeIn(ui::Visual& wurzel, Rolle rolle, const std::u16string& beschriftung);
std::vector<std::u16string> TexteIn(ui::Visual& wurzel);
std::vector<std::u16string> KnoepfeIn(ui::Visual& wurzel);

class Baumfinder final : public IZielfinder {
 public:
  Baumfinder(std::shared_ptr<Hauptfenster> fenster, std::shared_ptr<ui::Dispatcher> dispatcher);
  ~Baumfinder() override;

  std::optional<Rechteck> Finde(Rolle rolle, const std::u16string& beschriftung) override;
  std::vector<std::u16string> Texte() override;
  std::vector<std::u16string> Knoepfe() override;
  bool WarteAufAenderung(int ms) override;

  // The texts of a question in front; empty without one.
  std::vector<std::u16string> FrageTexte();
  // The window's NSWindow (0 before it is shown), asked on the UI thread.
  plattform::id NSFenster();
  // Runs `frage` on the UI thread and waits for it (10 s at most); false when the UI
  // thread did not answer (the run has ended).
  bool AufUi(std::function<void()> frage);

 private:
  std::shared_ptr<Hauptfenster> fenster_;
  std::shared_ptr<ui::Dispatcher> dispatcher_;
  std::mutex sperre_;
  std::condition_variable wecker_;
  std::uint64_t takte_ = 0;
  bool abonniert_ = false;
  Abo abo_;
  const ui::Window* dialog_ = nullptr;  // compared only, never used
  Abo dialogAbo_;  // the frame beat, subscribed on the UI thread at the first question
};

}  // namespace ostrel::installer::test
