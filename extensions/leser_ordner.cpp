// Reading a plugin folder's "erweiterung.json" from disk: existence, size limit, the
// encoding named by a byte-order mark, and I/O failures as messages.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "base/text.h"
#include "extensions/manifest_leser.h"

namespace ostrel::extensions {

namespace {

// UTF-8 with damaged bytes as U+FFFD.
std::string AusUtf8(std::string_view bytes) {
  if (IstGueltigesUtf8(bytes)) return std::string(bytes);
  std::string aus;
  aus.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    // The position moves by the length of the code point just read, which must be at least 1 for
    // the loop to end.
    Codepunkt c = LiesCodepunkt(bytes, pos);
    HaengeAn(aus, c.wert);
    pos += c.laenge;
  }
  return aus;
}

// Joins byte pairs into UTF-16 units: 41 00 is U+0041 in little-endian order, 00 41 in big-endian
// order. A single byte left over at the end becomes one replacement character.
std::string AusUtf16(std::string_view bytes, bool grossEndian) {
  std::u16string einheiten;
  einheiten.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    einheiten.push_back(static_cast<char16_t>(grossEndian ? (a << 8) | b : (b << 8) | a));
  }
  // The units are converted together, not one by one, because a surrogate pair spans two of them.
  std::string aus = Utf16ZuUtf8(einheiten);
  if (bytes.size() % 2) HaengeAn(aus, Ersatzzeichen);
  return aus;
}

std::string AusUtf32(std::string_view bytes, bool grossEndian) {
  std::string aus;
  aus.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    // The bytes are widened to an unsigned 32-bit type so that a first byte of 0x80 or more can be
    // shifted by 24 without overflowing a signed int.
    std::uint32_t b[4];
    for (int j = 0; j < 4; ++j) b[j] = static_cast<unsigned char>(bytes[i + j]);
    std::uint32_t c = grossEndian ? (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]
                                  : (b[3] << 24) | (b[2] << 16) | (b[1] << 8) | b[0];
    HaengeAn(aus, c <= 0x10FFFF ? static_cast<char32_t>(c) : Ersatzzeichen);
  }
  // One to three left-over bytes become a single replacement character.
  if (i < bytes.size()) HaengeAn(aus, Ersatzzeichen);
  return aus;
}

// The file's text: UTF-8 unless a byte-order mark names another Unicode encoding.
std::string Entschluesselt(std::string_view b) {
  auto beginnt = [&](std::string_view marke) { return b.substr(0, marke.size()) == marke; };
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes of the marks below; as plain C strings they would end at
  // the first zero.
  if (beginnt("\xEF\xBB\xBF"sv)) return AusUtf8(b.substr(3));
  // This must be tested before the UTF-16 mark, because FF FE is also the start of FF FE 00 00.
  if (beginnt("\xFF\xFE\x00\x00"sv)) return AusUtf32(b.substr(4), false);
  if (beginnt("\x00\x00\xFE\xFF"sv)) return AusUtf32(b.substr(4), true);
  if (beginnt("\xFF\xFE"sv)) return AusUtf16(b.substr(2), false);
  if (beginnt("\xFE\xFF"sv)) return AusUtf16(b.substr(2), true);
  return AusUtf8(b);
}

std::string Systemtext(int fehler) { return std::system_category().message(fehler); }

}  // namespace

// Opens the file, checks its kind and size, reads it with a bound, decodes it and hands the text
// to Lies. Any failure on the way becomes a result with a message that starts with the file's
// path.
ManifestErgebnis ManifestLeser::LiesOrdner(std::string_view ordner) {
  const std::string pfad = (std::filesystem::path(ordner) / Dateiname).string();
  const std::string vorn = pfad + ": ";

  int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Fehler(vorn + "Datei fehlt.");
    return Fehler(vorn + Systemtext(errno));
  }
  // From here on, the descriptor is closed on every return path.
  struct Schliesser {
    int fd;
    ~Schliesser() { ::close(fd); }
  } schliesser{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fehler(vorn + Systemtext(errno));
  // Opening a directory for reading succeeds on POSIX, so a folder with the manifest's name is
  // only noticed here and treated as a missing file.
  if (S_ISDIR(st.st_mode)) return Fehler(vorn + "Datei fehlt.");
  if (static_cast<std::uint64_t>(st.st_size) > HoechstensBytes)
    return Fehler(vorn + "grösser als " + std::to_string(HoechstensBytes) + " Bytes.");

  // Read one byte more than the size says, and on to the limit when the file grew
  // meanwhile, so a growing file is still caught at the limit.
  std::string bytes;
  std::size_t gelesen = 0;
  // Continues where the previous call stopped, since gelesen lives outside and resize keeps the
  // bytes already read. It returns 0 or an errno value; reaching the end early is no error.
  auto liesBis = [&](std::size_t groesse) -> int {
    bytes.resize(groesse);
    while (gelesen < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + gelesen, bytes.size() - gelesen);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;
      gelesen += static_cast<std::size_t>(n);
    }
    return 0;
  };
  int fehler = liesBis(static_cast<std::size_t>(st.st_size) + 1);
  // A completely filled buffer means that more bytes came than the size promised. For a reported
  // size of 100, 101 bytes are requested, and reading all 101 triggers the second pass up to the
  // limit plus one.
  if (!fehler && gelesen == bytes.size()) fehler = liesBis(HoechstensBytes + 1);
  if (fehler) return Fehler(vorn + Systemtext(fehler));
  if (gelesen > HoechstensBytes) return Fehler(vorn + "grösser als " + std::to_string(HoechstensBytes) + " Bytes.");
  // Cuts off the unread tail, which resize had filled with zero bytes and which would otherwise be
  // decoded as text.
  bytes.resize(gelesen);

  ManifestErgebnis ergebnis = Lies(Entschluesselt(bytes), ordner);
  std::vector<std::string> meldungen;
  meldungen.reserve(ergebnis.Fehler->size());
  // Messages from Lies do not carry the path yet, so it is put in front here, as in the failures
  // above.
  for (const std::string& m : *ergebnis.Fehler) meldungen.push_back(vorn + m);
  ergebnis.Fehler = MacheListe(std::move(meldungen));
  return ergebnis;
}

}  // namespace ostrel::extensions
