/*
 * Compares a drawn image with a stored golden PNG and explains a mismatch. GleichSollbild turns a
 * name into the golden's path in the source tree and an output stem in the build tree, and reads
 * the environment switch for renewal. GleichBilddatei then does the work: it converts the pixels
 * to straight RGBA, decodes the golden through LiesPng and compares the two. On a mismatch it
 * either replaces the golden or leaves the drawn image, and for equal sizes a difference image,
 * next to a message that says how to renew.
 */
#include "tests/graphics/sollbild.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "tests/graphics/png_schreiben.h"

namespace ostrel::graphics::test {

namespace {

struct RgbaBild {
  std::int32_t breite = 0, hoehe = 0;
  std::vector<std::uint8_t> rgba;
};

// libpng converts whatever a PNG tool may have rewritten the golden to (palette, grey,
// other filters) into straight 8-bit RGBA.
std::optional<RgbaBild> LiesPng(const std::string& pfad, std::string& fehler) {
  png_image bild{};
  // libpng checks the version before it reads, so it has to be set first.
  bild.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&bild, pfad.c_str())) {
    fehler = bild.message;
    return std::nullopt;
  }
  // Has to come before PNG_IMAGE_SIZE, which works out the buffer from the format: 4 bytes a pixel
  // here. The row stride of 0 further down means rows without gaps, matching what GeradeRgba
  // produces.
  bild.format = PNG_FORMAT_RGBA;
  RgbaBild aus{static_cast<std::int32_t>(bild.width), static_cast<std::int32_t>(bild.height), {}};
  aus.rgba.resize(PNG_IMAGE_SIZE(bild));
  if (!png_image_finish_read(&bild, nullptr, aus.rgba.data(), 0, nullptr)) {
    fehler = bild.message;
    png_image_free(&bild);
    return std::nullopt;
  }
  return aus;
}

std::string Hex(std::span<const std::uint8_t> p) {
  // "#", eight hex digits and the terminating zero fill the 10 characters exactly. p needs at
  // least four bytes.
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", p[0], p[1], p[2], p[3]);
  return text;
}

// Equal pixels faded towards white, so the golden shows where the differing red lies.
std::vector<std::uint8_t> Differenzbild(std::span<const std::uint8_t> ist, std::span<const std::uint8_t> soll) {
  std::vector<std::uint8_t> d(ist.size());
  for (std::size_t i = 0; i + 3 < ist.size(); i += 4) {
    const bool gleich = ist[i] == soll[i] && ist[i + 1] == soll[i + 1] && ist[i + 2] == soll[i + 2] &&
                        ist[i + 3] == soll[i + 3];
    for (std::size_t k = 0; k < 3; ++k) {
      // The golden's pixel laid over white, so a fully transparent one gives 255. Equal pixels are
      // then squeezed into 191 to 254, while a differing one is pure red. soll is read with the
      // indices of ist, so both must have the same size.
      const unsigned auf_weiss = (soll[i + k] * soll[i + 3] + 255 * (255 - soll[i + 3])) / 255;
      d[i + k] = gleich ? static_cast<std::uint8_t>(191 + auf_weiss / 4) : (k == 0 ? 255 : 0);
    }
    d[i + 3] = 255;
  }
  return d;
}

std::string Aufruf() {
  // Null when no test is running; the placeholder then stands in for the name.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "<Test>";
  return "OSTREL_SOLLBILDER_ERNEUERN=1 ctest --test-dir '" + std::string(OSTREL_BINARY_DIR) + "' -R '" + test + "'";
}

}  // namespace

::testing::AssertionResult GleichBilddatei(const std::string& sollPfad, const std::string& ausgabeStamm,
                                           std::int32_t breite, std::int32_t hoehe,
                                           std::span<const std::uint32_t> pixel, bool erneuern) {
  // The later index arithmetic rests on this: a positive width to divide by and exactly one word a
  // pixel. Widening before the product keeps it from overflowing 32 bits.
  if (breite <= 0 || hoehe <= 0 || pixel.size() != static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe))
    return ::testing::AssertionFailure() << "Sollbild " << sollPfad << ": " << breite << " x " << hoehe
                                         << " passt nicht zu " << pixel.size() << " Bildpunkten";
  const auto ist = GeradeRgba(pixel);
  const std::string istPfad = ausgabeStamm + ".ist.png", differenzPfad = ausgabeStamm + ".differenz.png";
  std::error_code ec;
  // Clears the output of an earlier run, so a test that now passes leaves no old images behind.
  // With ec a file that does not exist raises no exception.
  std::filesystem::remove(istPfad, ec);
  std::filesystem::remove(differenzPfad, ec);

  std::string lesefehler;
  const bool vorhanden = std::filesystem::exists(sollPfad);
  const auto soll = vorhanden ? LiesPng(sollPfad, lesefehler) : std::nullopt;
  // Decoded pixels are compared, not file bytes, so a golden that was merely packed differently
  // still matches.
  if (soll && soll->breite == breite && soll->hoehe == hoehe && soll->rgba == ist) return ::testing::AssertionSuccess();

  // Comes after the comparison, so a matching golden keeps its file untouched. One that is
  // missing, unreadable or of another size is replaced as well.
  if (erneuern) {
    std::filesystem::create_directories(std::filesystem::path(sollPfad).parent_path(), ec);
    if (!SchreibeRgbaPng(sollPfad, breite, hoehe, ist))
      return ::testing::AssertionFailure() << "Sollbild " << sollPfad << " lässt sich nicht schreiben";
    std::printf("Sollbild erneuert: %s\n", sollPfad.c_str());
    return ::testing::AssertionSuccess();
  }

  std::filesystem::create_directories(std::filesystem::path(istPfad).parent_path(), ec);
  const bool istGeschrieben = SchreibeRgbaPng(istPfad, breite, hoehe, ist);
  auto fehler = ::testing::AssertionFailure();
  fehler << "Sollbild " << sollPfad << ": ";
  // The order matters: soll is empty in the first two cases and may be read only after them.
  if (!vorhanden) {
    fehler << "fehlt";
  } else if (!soll) {
    fehler << "unlesbar (" << lesefehler << ")";
  } else if (soll->breite != breite || soll->hoehe != hoehe) {
    fehler << "gezeichnet " << breite << " x " << hoehe << ", Sollbild " << soll->breite << " x " << soll->hoehe;
  } else {
    // Here the sizes agree and the data differs, so at least one pixel is found. erster counts
    // pixels, not bytes: with a width of 10, pixel 23 is at (3, 2).
    std::size_t abweichend = 0, erster = 0;
    for (std::size_t i = 0; i < ist.size(); i += 4) {
      if (std::equal(ist.begin() + i, ist.begin() + i + 4, soll->rgba.begin() + i)) continue;
      if (abweichend++ == 0) erster = i / 4;
    }
    const std::span<const std::uint8_t> a(ist), b(soll->rgba);
    fehler << abweichend << " von " << pixel.size() << " Bildpunkten weichen ab, der erste bei ("
           << erster % breite << ", " << erster / breite << "): " << Hex(a.subspan(4 * erster, 4)) << " statt "
           << Hex(b.subspan(4 * erster, 4)) << " (RGBA)";
    if (SchreibeRgbaPng(differenzPfad, breite, hoehe, Differenzbild(ist, soll->rgba)))
      fehler << "\n  Differenz: " << differenzPfad;
  }
  // The path is named only if the image was really written.
  if (istGeschrieben) fehler << "\n  Gezeichnet: " << istPfad;
  fehler << "\n  Absichtlich erneuern: " << Aufruf();
  return fehler;
}

::testing::AssertionResult GleichSollbild(const std::string& name, std::int32_t breite, std::int32_t hoehe,
                                          std::span<const std::uint32_t> pixel) {
  // Splits at the last slash: "a/b/c" gives folder "a/b" and stem "c". A name without a folder or
  // without a stem is refused. As dots are not among the allowed characters, a name cannot climb
  // out of its folder with "..".
  const auto schnitt = name.rfind('/');
  const bool gueltig = schnitt != std::string::npos && schnitt > 0 && schnitt + 1 < name.size() &&
                       name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_/") == std::string::npos &&
                       name.find("//") == std::string::npos && name.front() != '/';
  if (!gueltig) return ::testing::AssertionFailure() << "Sollbild-Name \"" << name << "\" ist nicht <Ordner>/<Name>";
  const std::string ordner = name.substr(0, schnitt), stamm = name.substr(schnitt + 1);
  // Just the value "1" renews; unset, empty or "0" compares.
  const char* erneuern = std::getenv("OSTREL_SOLLBILDER_ERNEUERN");
  return GleichBilddatei(std::string(OSTREL_SOURCE_DIR) + "/tests/" + ordner + "/sollbilder/" + stamm + ".png",
                         std::string(OSTREL_BINARY_DIR) + "/sollbilder/" + name, breite, hoehe, pixel,
                         erneuern && std::string(erneuern) == "1");
}

}  // namespace ostrel::graphics::test
