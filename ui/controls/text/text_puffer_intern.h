#pragma once
// What the buffer's tests look at behind its interface: the steps, the history store
// and the capacities, so they can check that unused cells are zero.

#include <span>

#include "ui/controls/text/text_puffer.h"

namespace ostrel::ui {

struct TextPuffer::Innen {
  // The text array with the gap closed, so the cells behind the text are the gap's.
  static std::span<const char16_t> TextFeld(const TextPuffer& p) {
    (void)p.get_Text();
    return {p.text_.get(), static_cast<std::size_t>(p.kapazitaet_)};
  }
  static std::span<const char16_t> Ablage(const TextPuffer& p) {
    return {p.ablage_.get(), static_cast<std::size_t>(p.ablageKapazitaet_)};
  }
  static std::int32_t Benutzt(const TextPuffer& p) { return p.benutzt_; }
  static std::span<const Schritt> Schritte(const TextPuffer& p) {
    return {p.schritte_.get(), static_cast<std::size_t>(p.anzahl_)};
  }
  static std::span<const char16_t> Kopie(const TextPuffer& p) {
    return {p.kopie_.get(), static_cast<std::size_t>(p.kopieKapazitaet_)};
  }
};

}  // namespace ostrel::ui
