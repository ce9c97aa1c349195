#pragma once
// A STAND-IN for the window binding (`Fensterbindung`), which has replaced it
// everywhere; it is kept for its own tests only. It wraps a content element in a window
// root with its input manager and connects them to a host window — input events, frame
// ticks (ticks, then layout), frame requests of the root and of the tick participants,
// insets, deactivation, the cursor and the text input state. It draws nothing and
// presents nothing.

#include <memory>
#include <vector>

#include "base/ereignis.h"
#include "ui/hosts/host.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {

class Ersatzbindung {
 public:
  // Owner thread of the content; the window must outlive the binding.
  Ersatzbindung(IHostWindow& fenster, std::shared_ptr<UIElement> inhalt);
  ~Ersatzbindung();
  Ersatzbindung(const Ersatzbindung&) = delete;
  Ersatzbindung& operator=(const Ersatzbindung&) = delete;

  Fensterwurzel& get_Wurzel() const noexcept { return *wurzel_; }
  EingabeVerwaltung& get_Eingabe() const noexcept { return *eingabe_; }
  // The result of the last layout pass (false: it did not settle).
  bool get_LetztesLayout() const noexcept { return letztesLayout_; }
  // One frame: ticks, then layout at the window's size.
  void Bild(std::int64_t zeit);
  void UebernimmEinzuege();

 private:
  IHostWindow& fenster_;
  std::shared_ptr<Fensterwurzel> wurzel_;
  std::unique_ptr<EingabeVerwaltung> eingabe_;
  Visual::Bildanforderung bildanforderung_;
  std::vector<Abo> abos_;
  bool letztesLayout_ = true;
};

}  // namespace ostrel::ui
