#pragma once
// The process-wide history of the last 20 texts written through a wrapped clipboard,
// newest first, no two equal. Window bindings wrap their host's clipboard with Umhuelle
// and unwrap it with Innen when they go. A confidential write reaches the clipboard but
// is never remembered, so a password copied from its field does not stay in memory.
//
// Threads: the history is shared by all windows and threads behind one lock; the change
// notification runs after the lock is released, on the writing thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ereignis.h"
#include "ui/input/zwischenablage.h"

namespace ostrel::ui {

class Zwischenablageverlauf {
 public:
  static constexpr std::size_t HoechstensEintraege = 20;
  static constexpr std::size_t HoechsteLaenge = 1'048'576;  // UTF-16 units

  class Huelle : public IZwischenablage {
   public:
    explicit Huelle(std::shared_ptr<IZwischenablage> innen) : innen_(std::move(innen)) {}
    std::optional<std::u16string> LeseText() override { return innen_->LeseText(); }
    bool SchreibeText(std::u16string text) override;
    bool SchreibeVertraulich(std::u16string text) override { return innen_->SchreibeVertraulich(std::move(text)); }
    const std::shared_ptr<IZwischenablage>& get_Innen() const noexcept { return innen_; }

   private:
    std::shared_ptr<IZwischenablage> innen_;
  };

  // Keeps the format ability of the wrapped clipboard visible.
  class HuelleMitFormaten final : public Huelle, public IZwischenablageFormate {
   public:
    HuelleMitFormaten(std::shared_ptr<IZwischenablage> innen, IZwischenablageFormate& formate)
        : Huelle(std::move(innen)), formate_(formate) {}
    std::optional<std::vector<std::uint8_t>> LeseFormat(const std::u16string& format) override {
      return formate_.LeseFormat(format);
    }
    bool SchreibeFormat(const std::u16string& format, std::vector<std::uint8_t> daten) override {
      return formate_.SchreibeFormat(format, std::move(daten));
    }

   private:
    IZwischenablageFormate& formate_;  // the wrapped clipboard, kept alive by Huelle
  };

  // NullArgumentFehler "innen"; a wrapper comes back unchanged.
  static std::shared_ptr<IZwischenablage> Umhuelle(std::shared_ptr<IZwischenablage> innen);
  // The wrapped clipboard of a wrapper, else the argument itself.
  static std::shared_ptr<IZwischenablage> Innen(std::shared_ptr<IZwischenablage> ablage);

  // Remembers a text unless it is empty, longer than HoechsteLaenge or only white space.
  static void Merke(std::u16string_view text);
  // A snapshot, newest first.
  static std::vector<std::u16string> get_Eintraege();
  // Raised after each change that Merke made.
  [[nodiscard]] static Abo add_Geaendert(std::function<void()> handler);
  // Forgets everything (tests, and a user's "clear history").
  static void Leere();
};

}  // namespace ostrel::ui
