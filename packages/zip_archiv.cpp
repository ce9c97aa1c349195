/*
 * Reads ZIP archives from a C++ stream through libzip. Quelle answers libzip's requests for bytes
 * out of the stream, ZipArchiv lists and finds entries, and ZipEintragsstrom delivers the content
 * of one entry. Plainly stored entries are read through two windows with the checksum computed
 * here; the others go through libzip's own reader. Failures inside the callback travel as libzip
 * error codes and become exceptions in Wirf. The stream must outlive the archive, and the archive
 * must outlive its entry streams, because each holds only a borrowed reference or pointer.
 */
#include "packages/zip_archiv.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <istream>

#include "base/text.h"

namespace ostrel::packages {

namespace {

std::string ZipText(int code) {
  switch (code) {
    case ZIP_ER_NOZIP: return "Die Datei ist kein ZIP-Archiv.";
    case ZIP_ER_INCONS: return "Das Archiv ist in sich widersprüchlich.";
    case ZIP_ER_CRC: return "Die Prüfsumme stimmt nicht.";
    case ZIP_ER_COMPRESSED_DATA: return "Die komprimierten Daten sind beschädigt.";
    case ZIP_ER_COMPNOTSUPP: return "Das Kompressionsverfahren wird nicht unterstützt.";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "Verschlüsselte Einträge werden nicht unterstützt.";
    case ZIP_ER_EOF: return "Das Archiv endet vorzeitig.";
    case ZIP_ER_MULTIDISK: return "Mehrteilige Archive werden nicht unterstützt.";
    default: return "Das Archiv ist beschädigt (libzip-Fehler " + std::to_string(code) + ").";
  }
}

// Sorts failures for the caller: trouble with the stream is an EAFehler, lack of memory a
// bad_alloc, and everything else a ZipFehler about the archive. `vorsatz` names the entry, when
// there is one.
[[noreturn]] void Wirf(int code, const std::string& vorsatz = {}) {
  if (code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_TELL || code == ZIP_ER_OPEN)
    throw EAFehler(vorsatz + "Das Archiv lässt sich nicht lesen.");
  if (code == ZIP_ER_MEMORY) throw std::bad_alloc();
  throw ZipFehler(vorsatz + ZipText(code));
}

// Names as UTF-8, every ill-formed piece as U+FFFD.
std::string AlsUtf8(const char* roh) {
  const std::string_view s(roh ? roh : "");
  if (IstGueltigesUtf8(s)) return std::string(s);
  std::string aus;
  // Advances by the length that LiesCodepunkt reports, so the good text after a bad piece is kept.
  for (std::size_t i = 0; i < s.size();) {
    const Codepunkt c = LiesCodepunkt(s, i);
    HaengeAn(aus, c.wert);
    i += c.laenge;
  }
  return aus;
}

}  // namespace

// The caller's stream behind libzip's source interface. libzip is C: nothing may throw
// through it, so every failure becomes a source error code.
struct ZipArchiv::Quelle {
  std::istream& strom;
  std::uint64_t groesse = 0;
  std::uint64_t pos = 0;
  // The starting value matches no real position, so the first read seeks.
  std::uint64_t strompos = UINT64_MAX;  // where the stream stands, when known
  zip_error_t fehler;

  explicit Quelle(std::istream& s) : strom(s) { zip_error_init(&fehler); }
  ~Quelle() { zip_error_fini(&fehler); }

  static zip_int64_t Rufe(void* nutzer, void* daten, zip_uint64_t laenge, zip_source_cmd_t befehl) {
    auto* q = static_cast<Quelle*>(nutzer);
    try {
      switch (befehl) {
        case ZIP_SOURCE_OPEN:
          return 0;
        case ZIP_SOURCE_READ: {
          // Seek only when libzip moved: a seek discards the stream's buffer.
          if (q->strompos != q->pos) {
            // An earlier end-of-file or failure flag would make seekg fail.
            q->strom.clear();
            if (!q->strom.seekg(static_cast<std::streamoff>(q->pos))) return q->Fehler(ZIP_ER_SEEK);
          }
          q->strom.read(static_cast<char*>(daten), static_cast<std::streamsize>(laenge));
          const auto n = static_cast<zip_uint64_t>(q->strom.gcount());
          // A short read at the end of the stream sets eof and fail, which is no error here: the
          // count says how much arrived. Only bad() means that reading itself failed.
          if (q->strom.bad()) return q->Fehler(ZIP_ER_READ);
          q->strom.clear();
          q->pos += n;
          q->strompos = q->pos;
          return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
          return 0;
        case ZIP_SOURCE_STAT: {
          auto* st = static_cast<zip_stat_t*>(daten);
          zip_stat_init(st);
          // libzip needs the size because a ZIP directory is found from the end of the file.
          st->size = q->groesse;
          st->valid |= ZIP_STAT_SIZE;
          return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
          return zip_error_to_data(&q->fehler, daten, laenge);
        case ZIP_SOURCE_FREE:
          // Nothing to release: this object belongs to the ZipArchiv, not to libzip.
          return 0;
        case ZIP_SOURCE_SEEK: {
          // Works out the target from the start, the current position or the end, and refuses one
          // outside 0 to `groesse`. Only `pos` changes here; the stream itself moves on the next
          // read.
          const zip_int64_t neu = zip_source_seek_compute_offset(q->pos, q->groesse, daten, laenge, &q->fehler);
          if (neu < 0) return -1;
          q->pos = static_cast<std::uint64_t>(neu);
          return 0;
        }
        case ZIP_SOURCE_TELL:
          return static_cast<zip_int64_t>(q->pos);
        case ZIP_SOURCE_SUPPORTS:
          return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                ZIP_SOURCE_SUPPORTS, -1);
        default:
          return q->Fehler(ZIP_ER_OPNOTSUPP);
      }
    } catch (...) {
      return q->Fehler(ZIP_ER_READ);
    }
  }

  zip_int64_t Fehler(int code) {
    zip_error_set(&fehler, code, 0);
    return -1;
  }
};

std::unique_ptr<ZipArchiv> ZipArchiv::Oeffne(std::istream& strom) {
  std::unique_ptr<ZipArchiv> a(new ZipArchiv());
  a->quelle_ = std::make_unique<Quelle>(strom);
  strom.clear();
  // The size is found by seeking to the end, so a stream that cannot seek is refused here.
  if (!strom.seekg(0, std::ios::end)) throw EAFehler("Das Archiv lässt sich nicht lesen.");
  const auto ende = strom.tellg();
  if (ende < 0) throw EAFehler("Das Archiv lässt sich nicht lesen.");
  a->quelle_->groesse = static_cast<std::uint64_t>(ende);

  zip_error_t fehler;
  zip_error_init(&fehler);
  // libzip keeps the address of the Quelle, which therefore lives on the heap and stays put when
  // the unique_ptr to the archive is moved.
  zip_source_t* quelle = zip_source_function_create(&Quelle::Rufe, a->quelle_.get(), &fehler);
  if (!quelle) {
    const int code = zip_error_code_zip(&fehler);
    zip_error_fini(&fehler);
    Wirf(code);
  }
  a->zip_ = zip_open_from_source(quelle, ZIP_RDONLY, &fehler);
  if (!a->zip_) {
    // The code is taken out before the error object is released, and all cleaning up comes before
    // Wirf, which does not return.
    const int code = zip_error_code_zip(&fehler);
    zip_error_fini(&fehler);
    // libzip takes over the source only when opening succeeds; after a failure it is still ours to
    // free.
    zip_source_free(quelle);
    Wirf(code);
  }
  zip_error_fini(&fehler);
  const zip_int64_t n = zip_get_num_entries(a->zip_, 0);
  a->anzahl_ = n < 0 ? 0 : static_cast<std::uint64_t>(n);
  return a;
}

ZipArchiv::~ZipArchiv() {
  // Discarding closes without writing anything. It runs before the members are destroyed, so
  // `quelle_` still exists when libzip calls it for the last time.
  if (zip_) zip_discard(zip_);
}

ZipEintrag ZipArchiv::Eintrag(std::uint64_t index) const {
  zip_stat_t st;
  zip_stat_init(&st);
  // Asks for the name's raw bytes, so that AlsUtf8 decides how they are decoded and libzip does
  // not guess a character set.
  if (zip_stat_index(zip_, index, ZIP_FL_ENC_RAW, &st) != 0) Wirf(zip_error_code_zip(zip_get_error(zip_)));
  if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) throw ZipFehler(ZipText(ZIP_ER_INCONS));
  return ZipEintrag{index, AlsUtf8(st.name), st.size};
}

std::optional<ZipEintrag> ZipArchiv::Finde(std::string_view name) const {
  // Linear and over the decoded names, so that lookups agree with Eintrag().
  for (std::uint64_t i = 0; i < anzahl_; ++i) {
    ZipEintrag e = Eintrag(i);
    // With duplicate names the entry with the lowest index wins.
    if (e.Name == name) return e;
  }
  return std::nullopt;
}

ZipEintragsstrom ZipArchiv::Oeffne(const ZipEintrag& eintrag) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, eintrag.Index, 0, &st) != 0) Wirf(zip_error_code_zip(zip_get_error(zip_)));
  // A field of `st` means something only when its bit is set, so all those used below are
  // demanded. The upper limit on the size is there because OeffneTeil passes lengths as signed
  // 64-bit numbers.
  constexpr zip_uint64_t Noetig = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                                  ZIP_STAT_ENCRYPTION_METHOD;
  // Anything unusual (and the one-byte entries, which cannot be split) takes libzip's
  // whole path, checksum included.
  if ((st.valid & Noetig) == Noetig && st.comp_method == ZIP_CM_STORE && st.encryption_method == ZIP_EM_NONE &&
      st.comp_size == st.size && st.size >= 2 && st.size <= static_cast<zip_uint64_t>(INT64_MAX))
    return ZipEintragsstrom(ZipEintragsstrom::Teile{zip_, eintrag.Index, st.size, st.crc}, eintrag.Name);
  zip_file_t* datei = zip_fopen_index(zip_, eintrag.Index, 0);
  if (!datei) Wirf(zip_error_code_zip(zip_get_error(zip_)), "„" + Kuerze(eintrag.Name, 60) + "“: ");
  return ZipEintragsstrom(datei, eintrag.Name);
}

ZipEintragsstrom::ZipEintragsstrom(const Teile& teile, std::string name) : name_(std::move(name)), teile_(teile) {
  // The first window leaves out the last byte, so that it is a part and not the whole entry. An
  // entry of 10 bytes is read as 9 bytes from offset 0 and then 1 byte from offset 9.
  OeffneTeil(0, teile_.groesse - 1);
}

ZipEintragsstrom::ZipEintragsstrom(ZipEintragsstrom&& o) noexcept
    : datei_(o.datei_), name_(std::move(o.name_)), teil_(o.teil_), teile_(o.teile_), gelesen_(o.gelesen_),
      crc_(o.crc_), zweiterTeil_(o.zweiterTeil_) {
  // The handles were copied above; clearing them here leaves a single owner, so that they are not
  // freed twice.
  o.datei_ = nullptr;
  o.teil_ = nullptr;
}

ZipEintragsstrom::~ZipEintragsstrom() {
  if (datei_) zip_fclose(datei_);
  if (teil_) zip_source_free(teil_);
}

void ZipEintragsstrom::Wirf(int code) const { packages::Wirf(code, "„" + Kuerze(name_, 60) + "“: "); }

void ZipEintragsstrom::OeffneTeil(std::uint64_t anfang, std::uint64_t laenge) {
  // Cleared at once after freeing, because a throw further down would otherwise leave a dangling
  // pointer for the destructor.
  if (teil_) {
    zip_source_free(teil_);
    teil_ = nullptr;
  }
  // A part is a window onto the entry's data that libzip reads without a checksum.
  teil_ = zip_source_zip(teile_.zip, teile_.zip, teile_.index, 0, anfang, static_cast<zip_int64_t>(laenge));
  if (!teil_) Wirf(zip_error_code_zip(zip_get_error(teile_.zip)));
  if (zip_source_open(teil_) < 0) {
    // Freed here: a throw from the constructor runs no destructor.
    const int code = zip_error_code_zip(zip_source_error(teil_));
    zip_source_free(teil_);
    teil_ = nullptr;
    Wirf(code);
  }
}

std::size_t ZipEintragsstrom::Lies(std::span<std::uint8_t> puffer) {
  // Entries opened by zip_fopen_index: libzip unpacks and compares the checksum itself.
  if (datei_) {
    const zip_int64_t n = zip_fread(datei_, puffer.data(), puffer.size());
    if (n < 0) Wirf(zip_error_code_zip(zip_file_get_error(datei_)));
    return static_cast<std::size_t>(n);
  }
  if (!teil_) {
    // The checksum fails on the read after the last bytes, as libzip's own reader does,
    // so a caller's limits on those bytes are checked first.
    if (gelesen_ == teile_.groesse && zweiterTeil_) {
      // Clearing the flag makes the comparison run once; later reads just return 0.
      zweiterTeil_ = false;
      if (crc_ != teile_.crc) Wirf(ZIP_ER_CRC);
    }
    return 0;
  }
  // Must come before the read: a request for 0 bytes would return 0 and be taken for cut-off data.
  if (puffer.empty()) return 0;
  // With 10 bytes and a buffer of 4, full reads return 4, 4, 1 and 1; the next call compares the
  // checksum and returns 0.
  const std::uint64_t teilende = zweiterTeil_ ? teile_.groesse : teile_.groesse - 1;
  // Never asks beyond the window, so `gelesen_` meets `teilende` exactly and the equality test
  // below is enough.
  const std::uint64_t wunsch = std::min<std::uint64_t>(puffer.size(), teilende - gelesen_);
  const zip_int64_t n = zip_source_read(teil_, puffer.data(), wunsch);
  if (n < 0) Wirf(zip_error_code_zip(zip_source_error(teil_)));
  // A part ends only where the archive declared it: less means the data is cut off.
  if (n == 0) Wirf(ZIP_ER_EOF);
  const auto k = static_cast<std::uint64_t>(n);
  // The previous value is the start of the next step, so the pieces give the same checksum as the
  // entry in one go.
  crc_ = libdeflate_crc32(crc_, puffer.data(), static_cast<std::size_t>(k));
  gelesen_ += k;
  if (gelesen_ == teilende) {
    if (!zweiterTeil_) {
      // Set before the new window is opened; from here on `teilende` is the full size.
      zweiterTeil_ = true;
      OeffneTeil(gelesen_, 1);
    } else {
      zip_source_free(teil_);
      // No window while `zweiterTeil_` is still set is the state in which the next call compares
      // the checksum.
      teil_ = nullptr;
    }
  }
  return static_cast<std::size_t>(k);
}

}  // namespace ostrel::packages
