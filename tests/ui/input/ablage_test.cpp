/*
 * Checks the clipboard history and the wrapper that feeds it. Umhuelle puts a layer around a
 * clipboard: a write goes to the inner clipboard, and its text is remembered only if it was
 * accepted, is not blank, is not too long and is not confidential. The history is static and
 * shared by the wrappers of all tests, so the fixture empties it before and after each one. The
 * two fake clipboards differ in whether they also offer formats, which the wrapper has to mirror.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/input/zwischenablageverlauf.h"

namespace ostrel::ui {
namespace {

using V = Zwischenablageverlauf;

struct Ablage : IZwischenablage {
  std::optional<std::u16string> text;
  bool annehmen = true;
  int vertraulich = 0;
  std::optional<std::u16string> LeseText() override { return text; }
  bool SchreibeText(std::u16string t) override {
    if (!annehmen) return false;
    text = std::move(t);
    return true;
  }
  // Counts the call even if the write is then refused, since annehmen is checked in SchreibeText.
  bool SchreibeVertraulich(std::u16string t) override {
    ++vertraulich;
    return SchreibeText(std::move(t));
  }
};

// Keeps only the name of the last format and drops its bytes. Reading that name back gives a
// one-byte marker, enough to show that a call got through the wrapper.
struct AblageMitFormaten final : Ablage, IZwischenablageFormate {
  std::u16string zuletzt;
  std::optional<std::vector<std::uint8_t>> LeseFormat(const std::u16string& f) override {
    if (f == zuletzt) return std::vector<std::uint8_t>{1};
    return std::nullopt;
  }
  bool SchreibeFormat(const std::u16string& f, std::vector<std::uint8_t>) override {
    zuletzt = f;
    return true;
  }
};

class Verlauf : public ::testing::Test {
 protected:
  void SetUp() override { V::Leere(); }
  void TearDown() override { V::Leere(); }
};

// Writing a, b, a leaves two entries, newest first: the second "a" moves the existing entry and
// adds none.
TEST_F(Verlauf, ATextWrittenAgainMovesToTheFront) {
  auto ablage = V::Umhuelle(std::make_shared<Ablage>());
  for (auto t : {u"a", u"b", u"a"}) EXPECT_TRUE(ablage->SchreibeText(t));
  EXPECT_EQ(V::get_Eintraege(), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(ablage->LeseText(), u"a");
}

// The 21st write pushes out the oldest text, "1", which leaves "21" at the front and "2" at the
// back.
TEST_F(Verlauf, KeepsTheNewestTwenty) {
  auto ablage = V::Umhuelle(std::make_shared<Ablage>());
  for (int i = 1; i <= 21; ++i) ablage->SchreibeText(Utf8ZuUtf16(std::to_string(i)));
  const auto e = V::get_Eintraege();
  ASSERT_EQ(e.size(), 20u);
  EXPECT_EQ(e.front(), u"21");
  EXPECT_EQ(e.back(), u"2");
}

TEST_F(Verlauf, LengthAndBlankLimits) {
  auto ablage = V::Umhuelle(std::make_shared<Ablage>());
  const std::u16string grenze(V::HoechsteLaenge, u'x');
  ablage->SchreibeText(grenze);
  ASSERT_EQ(V::get_Eintraege().size(), 1u);
  EXPECT_EQ(V::get_Eintraege()[0].size(), V::HoechsteLaenge);
  // The limit is inclusive. One unit more and the text is left out whole, not shortened, while the
  // write itself still succeeds.
  EXPECT_TRUE(ablage->SchreibeText(grenze + u"y"));  // reaches the clipboard, not the history
  // U+3000 is the ideographic space, so blank covers more than ASCII white space.
  EXPECT_TRUE(ablage->SchreibeText(u" \n\t\u3000"));
  EXPECT_TRUE(ablage->SchreibeText(u""));
  EXPECT_EQ(V::get_Eintraege().size(), 1u);
}

// The inner clipboard's answer decides: a refusal is passed on as false and leaves neither an
// entry nor a notification.
TEST_F(Verlauf, ARefusedWriteIsNotRemembered) {
  auto innen = std::make_shared<Ablage>();
  innen->annehmen = false;
  auto ablage = V::Umhuelle(innen);
  int meldungen = 0;
  Abo abo = V::add_Geaendert([&] { ++meldungen; });
  EXPECT_FALSE(ablage->SchreibeText(u"abgelehnt"));
  EXPECT_TRUE(V::get_Eintraege().empty());
  EXPECT_EQ(meldungen, 0);
  innen->annehmen = true;
  ablage->SchreibeText(u"ok");
  EXPECT_EQ(meldungen, 1);
}

// The wrapper has to call the inner SchreibeVertraulich. Going through SchreibeText would deliver
// the same text but lose the confidential mark.
TEST_F(Verlauf, AConfidentialWriteReachesTheClipboardButIsNeverRemembered) {
  auto innen = std::make_shared<Ablage>();
  auto ablage = V::Umhuelle(innen);
  EXPECT_TRUE(ablage->SchreibeVertraulich(u"geheim"));
  EXPECT_EQ(innen->text, u"geheim");
  EXPECT_EQ(innen->vertraulich, 1);  // the host may mark it concealed
  EXPECT_TRUE(V::get_Eintraege().empty());
}

TEST_F(Verlauf, WrappingAndUnwrapping) {
  auto innen = std::make_shared<Ablage>();
  auto huelle = V::Umhuelle(innen);
  // Wrapping a wrapper returns the same object, so layers never pile up, and Innen accepts a
  // clipboard that was never wrapped.
  EXPECT_EQ(V::Umhuelle(huelle), huelle);
  EXPECT_EQ(V::Innen(huelle), innen);
  EXPECT_EQ(V::Innen(innen), innen);
  // The wrapper offers the format interface only if the inner clipboard has it, so a cast on the
  // wrapper gives the right answer for the host behind it.
  EXPECT_EQ(dynamic_cast<IZwischenablageFormate*>(huelle.get()), nullptr);
  EXPECT_THROW(V::Umhuelle(nullptr), NullArgumentFehler);

  auto mitFormaten = std::make_shared<AblageMitFormaten>();
  auto h2 = V::Umhuelle(mitFormaten);
  auto* formate = dynamic_cast<IZwischenablageFormate*>(h2.get());
  ASSERT_NE(formate, nullptr);
  EXPECT_TRUE(formate->SchreibeFormat(u"image/png", {}));
  EXPECT_EQ(mitFormaten->zuletzt, u"image/png");
  EXPECT_TRUE(formate->LeseFormat(u"image/png").has_value());
  EXPECT_EQ(V::Umhuelle(h2), h2);
  EXPECT_EQ(V::Innen(h2), mitFormaten);
}

// Four writers and a listener that reads the history on every change: the history stays
// at most twenty distinct entries and every change is announced outside the lock (the
// listener reading it would deadlock otherwise).
TEST_F(Verlauf, WritersOnSeveralThreads) {
  std::atomic<int> meldungen{0};
  std::atomic<bool> fehler{false};
  // The listener can run for several writers at once, so it only sets atomics, and the checks wait
  // until the threads have been joined.
  Abo abo = V::add_Geaendert([&] {
    const auto e = V::get_Eintraege();
    if (e.size() > V::HoechstensEintraege) fehler = true;
    ++meldungen;
  });
  constexpr int Je = 500;
  std::vector<std::thread> schreiber;
  for (int t = 0; t < 4; ++t) {
    schreiber.emplace_back([t] {
      auto ablage = V::Umhuelle(std::make_shared<Ablage>());
      // Each writer cycles through 30 texts with its own prefix, 120 distinct ones in all, so the
      // twenty places keep overflowing.
      for (int i = 0; i < Je; ++i) ablage->SchreibeText(Utf8ZuUtf16(std::to_string(t) + ":" + std::to_string(i % 30)));
    });
  }
  for (auto& s : schreiber) s.join();
  EXPECT_FALSE(fehler);
  // Each of the 2000 writes is announced exactly once, including those that repeat an earlier
  // text.
  EXPECT_EQ(meldungen, 4 * Je);
  auto e = V::get_Eintraege();
  EXPECT_EQ(e.size(), V::HoechstensEintraege);
  // Sorting puts equal texts side by side, so finding no equal neighbours proves that the entries
  // are distinct.
  std::sort(e.begin(), e.end());
  EXPECT_EQ(std::adjacent_find(e.begin(), e.end()), e.end());
}

}  // namespace
}  // namespace ostrel::ui
