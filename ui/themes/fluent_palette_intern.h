/*
 * Pairs brush keys with their light and dark colours in two compile-time tables. A row names its
 * key by a pointer to a member, so a reader needs an instance of the key holder to get from the
 * row to the key itself. The tables hold plain numbers and create no brushes.
 */
#pragma once
// The Fluent base palette (#AARRGGBB, light and dark), in writing order, and the four
// general colours; the values of the Fluent design language for this toolkit.

#include <array>
#include <cstdint>

#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui::fluent {

// The top byte of a colour is its opacity: 0x0F000000 is black at 15/255, about 6 %, and lets what
// lies behind show through.
struct Palettenzeile {
  const PinselSchluessel Fluent::Farben::*Schluessel;
  std::uint32_t Hell;
  std::uint32_t Dunkel;
};

// The count is part of the type: one row too many does not compile, but one too few leaves a last
// row with a null member pointer and two zero colours. Change the 30 together with the rows.
inline constexpr std::array<Palettenzeile, 30> Palette = {{
    {&Fluent::Farben::TextPrimaer, 0xE4000000, 0xFFFFFFFF},
    {&Fluent::Farben::TextSekundaer, 0x9E000000, 0xC5FFFFFF},
    {&Fluent::Farben::TextAus, 0x5C000000, 0x5DFFFFFF},
    {&Fluent::Farben::FensterHintergrund, 0xFFF3F3F3, 0xFF202020},
    {&Fluent::Farben::Flaeche, 0xB3FFFFFF, 0x0FFFFFFF},
    {&Fluent::Farben::FlaecheUeber, 0x80F9F9F9, 0x15FFFFFF},
    {&Fluent::Farben::FlaecheGedrueckt, 0x4DF9F9F9, 0x08FFFFFF},
    {&Fluent::Farben::FlaecheAus, 0x4DF9F9F9, 0x0BFFFFFF},
    {&Fluent::Farben::Rand, 0x0F000000, 0x12FFFFFF},
    {&Fluent::Farben::RandUnten, 0x29000000, 0x18FFFFFF},
    {&Fluent::Farben::RandStark, 0x72000000, 0x8BFFFFFF},
    {&Fluent::Farben::RandStarkAus, 0x37000000, 0x28FFFFFF},
    {&Fluent::Farben::AltFlaeche, 0x06000000, 0x19000000},
    {&Fluent::Farben::AltUeber, 0x0F000000, 0x0BFFFFFF},
    {&Fluent::Farben::AltGedrueckt, 0x18000000, 0x12FFFFFF},
    {&Fluent::Farben::AkzentAus, 0x37000000, 0x28FFFFFF},
    {&Fluent::Farben::AkzentRand, 0x14FFFFFF, 0x14FFFFFF},
    {&Fluent::Farben::AkzentRandUnten, 0x66000000, 0x24000000},
    {&Fluent::Farben::TextAufAkzent, 0xFFFFFFFF, 0xFF000000},
    {&Fluent::Farben::TextAufAkzentAus, 0xFFFFFFFF, 0x87FFFFFF},
    {&Fluent::Farben::FokusAussen, 0xE4000000, 0xFFFFFFFF},
    {&Fluent::Farben::FokusInnen, 0xB3FFFFFF, 0xB3000000},
    {&Fluent::Farben::ToolTipFlaeche, 0xFFF9F9F9, 0xFF2C2C2C},
    {&Fluent::Farben::ToolTipRand, 0x0F000000, 0x33000000},
    {&Fluent::Farben::LeisteFlaeche, 0xE6F9F9F9, 0xE62C2C2C},
    {&Fluent::Farben::EingabeAktiv, 0xFFFFFFFF, 0xFF1E1E1E},
    {&Fluent::Farben::Kritisch, 0xFFC42B1C, 0xFFFF99A4},
    {&Fluent::Farben::Erfolg, 0xFF0F7B0F, 0xFF6CCB5F},
    {&Fluent::Farben::Warnung, 0xFF9D5D00, 0xFFFCE100},
    {&Fluent::Farben::KnopfFlaeche, 0xFFFFFFFF, 0xFF454545},
}};

// Like `Palettenzeile`, but its pointer reaches into `ThemeFarben`; the two pointer types do not
// mix, hence a second struct.
struct Allgemeinzeile {
  const PinselSchluessel ThemeFarben::*Schluessel;
  std::uint32_t Hell;
  std::uint32_t Dunkel;
};

// These values repeat palette rows: `RandUeber` equals `Rand`, both texts equal `TextPrimaer`, and
// `LeisteGriff` equals `RandStark`. Nothing links them, so a change there has to be repeated here.
inline constexpr std::array<Allgemeinzeile, 4> Allgemein = {{
    {&ThemeFarben::RandUeber, 0x0F000000, 0x12FFFFFF},
    {&ThemeFarben::SchaltflaecheText, 0xE4000000, 0xFFFFFFFF},
    {&ThemeFarben::QuickInfoText, 0xE4000000, 0xFFFFFFFF},
    {&ThemeFarben::LeisteGriff, 0x72000000, 0x8BFFFFFF},
}};

}  // namespace ostrel::ui::fluent
