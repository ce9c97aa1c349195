// Taking files over from an installed version on a file system that shares blocks:
// the store lies on an XFS made with reflink on a loop file (root, mkfs.xfs and a
// loop device are needed, else the test is skipped), the source stays on the
// temporary folder's file system.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "tests/update/fassung_bau.h"
#include "tests/update/vorgaben.h"
#include "update/ablage.h"
#include "update/quellen.h"

namespace ostrel::update {
namespace {

using namespace test;

// A mounted XFS with reflink below a temporary folder, unmounted again at the end.
class Klonbar {
 public:
  explicit Klonbar(const std::string& ordner) : bild_(ordner + "/bild"), ort_(ordner + "/xfs") {
    if (::geteuid() != 0) return;
    // tools/setup installs the tool: without it a root run fails instead of skipping.
    werkzeug_ = Befehl("command -v mkfs.xfs > /dev/null") == 0;
    if (!werkzeug_) return;
    std::filesystem::create_directories(ort_);
    // XFS wants at least 300 MB; the file stays sparse.
    if (Befehl("truncate -s 320M '" + bild_ + "' && mkfs.xfs -q -m reflink=1 '" + bild_ + "' 2> /dev/null") != 0) return;
    eingehaengt_ = Befehl("mount -o loop '" + bild_ + "' '" + ort_ + "' 2> /dev/null") == 0;
  }
  ~Klonbar() {
    if (eingehaengt_) Befehl("umount '" + ort_ + "'");
  }
  Klonbar(const Klonbar&) = delete;
  Klonbar& operator=(const Klonbar&) = delete;

  bool Da() const { return eingehaengt_; }
  bool WerkzeugFehlt() const { return ::geteuid() == 0 && !werkzeug_; }
  const std::string& Ort() const { return ort_; }

 private:
  std::string bild_;
  std::string ort_;
  bool eingehaengt_ = false;
  bool werkzeug_ = false;
};

// Whether every extent of the file is shared with another file.
bool Geteilt(const std::string& pfad) {
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  constexpr unsigned Ausmasse = 32;
  auto puffer = std::make_unique<char[]>(sizeof(fiemap) + Ausmasse * sizeof(fiemap_extent));
  auto* karte = reinterpret_cast<fiemap*>(puffer.get());
  karte->fm_start = 0;
  karte->fm_length = FIEMAP_MAX_OFFSET;
  karte->fm_flags = FIEMAP_FLAG_SYNC;
  karte->fm_extent_count = Ausmasse;
  const bool gelesen = ::ioctl(fd, FS_IOC_FIEMAP, karte) == 0;
  ::close(fd);
  if (!gelesen || karte->fm_mapped_extents == 0) return false;
  for (unsigned i = 0; i < karte->fm_mapped_extents; ++i)
    if (!(karte->fm_extents[i].fe_flags & FIEMAP_EXTENT_SHARED)) return false;
  return true;
}

TEST(AblageReflink, TakenOverFilesShareBlocksAndAreStillCheckedByTheirOwnBytes) {
  TempOrdner t;
  Klonbar xfs(t.Pfad());
  ASSERT_FALSE(xfs.WerkzeugFehlt()) << "mkfs.xfs fehlt (xfsprogs, tools/setup)";
  if (!xfs.Da()) GTEST_SKIP() << "no XFS with reflink can be mounted here (needs root, mkfs.xfs, a loop device)";
  const std::string quelle = t / "quelle";
  Ablage ablage(ProduktVorgaben(xfs.Ort() + "/ablage"));
  OrdnerQuelle q(quelle);
  std::atomic<int> geholt{0};  // fetches run side by side on the pool
  const Holen holen = [&](std::string sha, std::string ziel, std::stop_token ab) -> Aufgabe<bool> {
    ++geholt;
    return q.HolenAsync("dateien/" + sha, std::move(ziel), ab);
  };
  const auto nimmAuf = [&](const TestFassung& f) { return WarteAuf(ablage.AufnehmenEinzelnAsync(f.paket, f.auftrag, holen, {})); };
  // Large enough to lie in extents of their own.
  const auto dateien = Dateien(6, "a", 256 * 1024);
  ASSERT_EQ(nimmAuf(BaueFassung(quelle, "1.0.0.1", dateien)), std::nullopt);
  EXPECT_EQ(geholt, 6);

  geholt = 0;
  ASSERT_EQ(nimmAuf(BaueFassung(quelle, "1.0.0.2", dateien)), std::nullopt);
  EXPECT_EQ(geholt, 0);
  for (std::size_t i = 2; i < dateien.size(); ++i) {
    const std::string neu = ablage.FassungsOrdner("1.0.0.2") + "/" + dateien[i].pfad;
    EXPECT_TRUE(Geteilt(neu)) << dateien[i].pfad;
    EXPECT_EQ(Lies(neu), dateien[i].inhalt);
  }

  // Bytes changed in place behind the manifest's back: the shared copy holds them too,
  // its own hash refuses it, and the file is fetched instead.
  const std::string alt = ablage.FassungsOrdner("1.0.0.1") + "/" + dateien[3].pfad;
  std::string inhalt = dateien[3].inhalt;
  inhalt[1000] ^= 1;
  Schreibe(alt, inhalt);
  std::filesystem::remove_all(ablage.FassungsOrdner("1.0.0.2"));
  geholt = 0;
  ASSERT_EQ(nimmAuf(BaueFassung(quelle, "1.0.0.3", dateien)), std::nullopt);
  EXPECT_EQ(geholt, 1);
  const std::string geholtDatei = ablage.FassungsOrdner("1.0.0.3") + "/" + dateien[3].pfad;
  EXPECT_EQ(Lies(geholtDatei), dateien[3].inhalt);
  EXPECT_FALSE(Geteilt(geholtDatei));  // a fetched file is written, not shared
  const auto p = WarteAuf(ablage.PruefenAsync(std::string("1.0.0.3"), {}));
  ASSERT_TRUE(p);
  EXPECT_TRUE((*p)->empty());
}

}  // namespace
}  // namespace ostrel::update
