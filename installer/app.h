#pragma once
// The installer's application object: holds the order parsed from the command line and
// decides between the window run and the silent run.

#include <memory>
#include <string>
#include <vector>

#include "installer/auftrag.h"
#include "installer/umgebung.h"
#include "ui/hosts/ostrel_app.h"

namespace ostrel::installer {

class App final : public ui::OstrelAnwendung {
 public:
  // The process's arguments including the program path, which is dropped.
  explicit App(const std::vector<std::string>& argumente);

  const Auftrag& get_Auftrag() const { return auftrag_; }

  // True for the window kinds only; an invalid order runs silently (usage text, code 2).
  bool get_MitHauptfenster() const override;
  // Silent run: never returns, ends the process with the runner's exit code.
  void BeimStart(ui::IOstrelHost& host) override;
  // Builds the run environment and hands it, with change mode for `Aendern`, to the
  // window factory; without one (a program that does not carry the pages) refused with
  // NichtUnterstuetzt.
  std::shared_ptr<ui::IHauptfenster> ErzeugeHauptfenster() override;

  // The pages live in a library above this one: the program that carries them sets how
  // to make the main window, once, before the run starts. Null: refused as above.
  using Fensterfabrik = std::shared_ptr<ui::IHauptfenster> (*)(const Umgebung& umgebung, bool aendern);
  static void SetzeFensterfabrik(Fensterfabrik fabrik) noexcept;

  // The silent run up to its exit code, without ending the process.
  static int LaufeStill(const Auftrag& auftrag);

  // The window run's exit code is 0 unless the window was closed during an operation:
  // it then ends once the operation has ended and sets that operation's code (1 for a
  // cancelled one), so a script tells a cancelled run from a finished one. A new App
  // starts at 0.
  static void SetzeFenstercode(int code) noexcept;
  // `hostcode` (the toolkit's start's result) when it is not 0, else the code set above.
  static int Fenstercode(int hostcode) noexcept;

 private:
  Auftrag auftrag_;
};

}  // namespace ostrel::installer
