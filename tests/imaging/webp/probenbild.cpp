// Build-time helper of the WebP tests: draws the synthetic source pictures the fixture
// script hands to cwebp, and encodes the one kind of fixture cwebp cannot make (eight
// token partitions) through libwebp's encoder API.
//
//   probenbild quelle <art> <breite> <hoehe> <aus.pam>
//       art: foto | foto_alpha | farben<N> (N colours) | verlauf
//   probenbild partitionen <ein.pam> <qualitaet> <aus.webp>

#include <webp/encode.h>

#include "tests/imaging/webp/fotoersatz.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ostrel::imaging::fotoersatz::Bild;
using ostrel::imaging::fotoersatz::Zeichne;

// Writes the header with a fixed depth of 4, so `b.rgba` has to hold w * h * 4 bytes for header
// and pixels to agree.
void SchreibePam(const Bild& b, const std::string& pfad) {
  std::ofstream f(pfad, std::ios::binary);
  f << "P7\nWIDTH " << b.w << "\nHEIGHT " << b.h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  f.write(reinterpret_cast<const char*>(b.rgba.data()), static_cast<std::streamsize>(b.rgba.size()));
  // A failed open leaves the stream in a fail state that later writes keep, so this one test also
  // catches a path that could not be opened.
  if (!f) throw std::runtime_error("cannot write " + pfad);
}

Bild LiesPam(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::string zeile;
  Bild b;
  int tiefe = 0;
  // Keys other than the three below, and the P7 line, match nothing and are skipped. Reading
  // ENDHDR consumes its newline, which leaves the stream at the first pixel byte.
  while (std::getline(f, zeile) && zeile != "ENDHDR") {
    std::istringstream z(zeile);
    std::string k;
    z >> k;
    if (k == "WIDTH") z >> b.w;
    if (k == "HEIGHT") z >> b.h;
    if (k == "DEPTH") z >> tiefe;
  }
  // `tiefe` is still 0 when the file did not open or has no DEPTH line, so both cases end here
  // too.
  if (tiefe != 4) throw std::runtime_error("expected RGBA PAM: " + pfad);
  b.rgba.resize(static_cast<std::size_t>(b.w) * b.h * 4);
  f.read(reinterpret_cast<char*>(b.rgba.data()), static_cast<std::streamsize>(b.rgba.size()));
  return b;
}

// The result becomes the exit code: 0 once the file is written, 1 when libwebp refuses a step.
int Partitionen(const std::string& ein, float qualitaet, const std::string& aus) {
  const Bild b = LiesPam(ein);
  WebPConfig config;
  if (!WebPConfigInit(&config)) return 1;
  config.quality = qualitaet;
  config.partitions = 3;  // 1 << 3 = eight token partitions
  config.segments = 4;
  if (!WebPValidateConfig(&config)) return 1;
  WebPPicture bild;
  if (!WebPPictureInit(&bild)) return 1;
  bild.width = b.w;
  bild.height = b.h;
  // Needs width and height set first; the stride is in bytes, so a picture 33 pixels wide passes
  // 132.
  if (!WebPPictureImportRGBA(&bild, b.rgba.data(), b.w * 4)) return 1;
  WebPMemoryWriter schreiber;
  WebPMemoryWriterInit(&schreiber);
  bild.writer = WebPMemoryWrite;
  bild.custom_ptr = &schreiber;
  const int ok = WebPEncode(&config, &bild);
  // Releases only the picture; the encoded bytes belong to `schreiber` and stay valid until it is
  // cleared.
  WebPPictureFree(&bild);
  if (!ok) return 1;
  std::ofstream f(aus, std::ios::binary);
  f.write(reinterpret_cast<const char*>(schreiber.mem), static_cast<std::streamsize>(schreiber.size));
  WebPMemoryWriterClear(&schreiber);
  return f ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string was = argc > 1 ? argv[1] : "";
    // `argc` counts the program name, so four arguments after the mode make 6.
    if (was == "quelle" && argc == 6) {
      SchreibePam(Zeichne(argv[2], std::atoi(argv[3]), std::atoi(argv[4])), argv[5]);
      return 0;
    }
    if (was == "partitionen" && argc == 5) return Partitionen(argv[2], static_cast<float>(std::atof(argv[3])), argv[4]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::cerr << "usage: probenbild quelle <art> <w> <h> <aus.pam> | partitionen <ein.pam> <q> <aus.webp>\n";
  // Exit code 2 marks a wrong call, 1 a failed run.
  return 2;
}
