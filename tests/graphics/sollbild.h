#pragma once
// Golden pictures: a drawn frame compared pixel for pixel with a committed PNG.
//
// The golden of "text/absatz" is tests/text/sollbilder/absatz.png in the checkout. On a
// difference the test fails naming three files in the build folder,
// sollbilder/text/absatz.ist.png (what was drawn), absatz.differenz.png (differing pixels
// red over a faded golden) and the golden itself. A golden changes only on purpose:
//
//   OSTREL_SOLLBILDER_ERNEUERN=1 ctest --test-dir build/release -R <test>
//
// writes the drawn frame over the golden (or creates it) and passes; look at every
// rewritten PNG before committing it. Pixels are compared as the PNG stores them,
// straight 8-bit RGBA, which keeps premultiplied pixels apart.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

namespace ostrel::graphics::test {

// name: "<folder below tests>/<file stem>", letters, digits, "_" and "/".
::testing::AssertionResult GleichSollbild(const std::string& name, std::int32_t breite, std::int32_t hoehe,
                                          std::span<const std::uint32_t> pixel);

// The comparison with explicit places: the golden file, and the stem of the two files a
// difference writes ("<stem>.ist.png", "<stem>.differenz.png"). erneuern rewrites the
// golden instead of failing.
::testing::AssertionResult GleichBilddatei(const std::string& sollPfad, const std::string& ausgabeStamm,
                                           std::int32_t breite, std::int32_t hoehe,
                                           std::span<const std::uint32_t> pixel, bool erneuern);

}  // namespace ostrel::graphics::test
