#pragma once
// X keys as AppKit sees them: the Mac key code of a key's position (X's evdev key codes
// through a table, the key symbol when the code is not in it), the modifier flags with
// their sides, and the characters a key symbol types.
//
// The modifiers are mapped by what the keys do for a user of this machine: Control gives
// Command (so Control+C copies as everywhere on Linux), Super gives Control, Alt gives
// Option; Shift and Caps Lock are themselves.

#include <cstdint>
#include <string>

namespace ostrel::plattform::appkit::tasten {

// NSEventModifierFlags and the device bits for the sides.
inline constexpr std::uint64_t FlagGross = 1u << 16, FlagUmschalt = 1u << 17, FlagControl = 1u << 18,
                               FlagOption = 1u << 19, FlagBefehl = 1u << 20, FlagZiffernblock = 1u << 21,
                               FlagFunktion = 1u << 23;
inline constexpr std::uint64_t SeiteControlLinks = 0x1, SeiteUmschaltLinks = 0x2, SeiteUmschaltRechts = 0x4,
                               SeiteBefehlLinks = 0x8, SeiteBefehlRechts = 0x10, SeiteOptionLinks = 0x20,
                               SeiteOptionRechts = 0x40, SeiteControlRechts = 0x2000;

inline constexpr std::uint16_t KeinCode = 0xFFFF;

// The Mac key code of an X key code, else of the key symbol; KeinCode when neither is known.
std::uint16_t MacCode(unsigned xCode, unsigned long keysym);
// The flag and side bits a held modifier key (by its key symbol) contributes; 0 for others.
std::uint64_t FlaggeVon(unsigned long keysym);
// The characters of a key symbol as AppKit reports them (the private-use codes of the
// function keys, "\r" for Return, 0x7F for BackSpace, …); empty for none.
std::u16string Zeichen(unsigned long keysym);
// A dead key's accent as typed alone ("´" for dead_acute), 0 when the symbol is no dead key.
char16_t TotesZeichen(unsigned long keysym);
// The character of an accent over a base letter ("é" for dead_acute and "e"), 0 for none.
char16_t Verbinde(unsigned long totesKeysym, char16_t basis);

}  // namespace ostrel::plattform::appkit::tasten
