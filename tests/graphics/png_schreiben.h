#pragma once
// Writes premultiplied pixel words (A << 24 | R << 16 | G << 8 | B) as an RGBA PNG, so
// that what a test draws can be looked at. Test support, and the program icon's build
// tool (tools/symbolbau), which packs the same PNG into the ICNS; zlib does the deflating.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ostrel::graphics::test {

// Straight 8-bit RGBA, four bytes a pixel, as PNG keeps it. Each alpha keeps its colour
// values apart, so two different premultiplied pixels never give the same bytes.
std::vector<std::uint8_t> GeradeRgba(std::span<const std::uint32_t> pixel);

// False when the file cannot be written.
bool SchreibePng(const std::string& pfad, std::int32_t breite, std::int32_t hoehe,
                 std::span<const std::uint32_t> pixel);
// The PNG file of straight RGBA as bytes; empty when `rgba` is short or deflating fails.
std::vector<std::uint8_t> RgbaPng(std::int32_t breite, std::int32_t hoehe, std::span<const std::uint8_t> rgba);
bool SchreibeRgbaPng(const std::string& pfad, std::int32_t breite, std::int32_t hoehe,
                     std::span<const std::uint8_t> rgba);

}  // namespace ostrel::graphics::test
