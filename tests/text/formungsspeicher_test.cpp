/*
 * Checks the cache of shaped runs on what it accepts, how it tells runs apart and which one it
 * gives up when full. Each test fills its own cache through Merke with arrays made by Ergebnis,
 * then asks Versuche for them; where it matters, the glyph number or the pointer shows which store
 * answered. The order of calls counts, because a successful lookup is also a use and changes what
 * is evicted next.
 */
#include "text/formungsspeicher_intern.h"

#include <gtest/gtest.h>


namespace ostrel::text {
namespace {

using Glyphen = Formungsspeicher::GlyphenPtr;

Glyphen Ergebnis(int glyph) { return std::make_shared<const std::vector<ShapedGlyph>>(1, ShapedGlyph{glyph, 1, 0, 0, 0}); }

TEST(Formungsspeicher, RunsUpTo512CodePointsAreCachedLongerOnesNever) {
  Formungsspeicher s;
  const std::vector<int> lang512(512, 'a'), lang513(513, 'a');
  Glyphen g;
  s.Merke(lang513, 0, Ergebnis(1));
  EXPECT_FALSE(s.Versuche(lang513, 0, g));
  EXPECT_EQ(s.Anzahl(), 0);
  s.Merke(lang512, 0, Ergebnis(2));
  ASSERT_TRUE(s.Versuche(lang512, 0, g));
  EXPECT_EQ((*g)[0].Glyph, 2);
}

TEST(Formungsspeicher, DirectionIsPartOfTheKeyAndTheEmptyRunIsARunToo) {
  Formungsspeicher s;
  const std::vector<int> text{'a', 'b'};
  const auto links = Ergebnis(1), rechts = Ergebnis(2);
  s.Merke(text, 0, links);
  s.Merke(text, 1, rechts);
  Glyphen g;
  ASSERT_TRUE(s.Versuche(text, 0, g));
  EXPECT_EQ(g, links);  // the stored array itself
  ASSERT_TRUE(s.Versuche(text, 1, g));
  EXPECT_EQ(g, rechts);
  EXPECT_FALSE(s.Versuche({}, 0, g));
  // g still held rechts from the lookup above, so this shows that a miss clears the caller's
  // pointer.
  EXPECT_EQ(g, nullptr);
  s.Merke({}, 0, Ergebnis(3));
  EXPECT_TRUE(s.Versuche({}, 0, g));
  EXPECT_FALSE(s.Versuche({}, 1, g));
  // A second store of a stored run keeps the first result.
  s.Merke(text, 0, Ergebnis(9));
  ASSERT_TRUE(s.Versuche(text, 0, g));
  EXPECT_EQ(g, links);
}

TEST(Formungsspeicher, TheLeastRecentlyUsedEntryGivesWay) {
  Formungsspeicher s;
  for (int i = 0; i < Formungsspeicher::Plaetze; ++i) s.Merke(std::vector<int>{i}, 0, Ergebnis(i));
  EXPECT_EQ(s.Anzahl(), 256);
  Glyphen g;
  ASSERT_TRUE(s.Versuche(std::vector<int>{0}, 0, g));  // run 0 is used again: run 1 is now the oldest
  // This is the 257th distinct run for 256 places, so exactly one entry, run 1, has to go.
  s.Merke(std::vector<int>{1000}, 0, Ergebnis(1000));
  EXPECT_EQ(s.Anzahl(), 256);
  EXPECT_TRUE(s.Versuche(std::vector<int>{0}, 0, g));
  EXPECT_FALSE(s.Versuche(std::vector<int>{1}, 0, g));
  EXPECT_TRUE(s.Versuche(std::vector<int>{2}, 0, g));
  EXPECT_TRUE(s.Versuche(std::vector<int>{1000}, 0, g));
}

TEST(Formungsspeicher, RunsWhoseHashesCollideAreBothStoredAndFound) {
  // Two runs of two code points with one hash, found by searching such runs in order.
  const std::vector<int> erster{61'420, 207}, zweiter{267, 512};
  // The rest of the test proves something only while this pair collides; a change to Streuwert
  // needs a new pair here.
  ASSERT_EQ(Formungsspeicher::Streuwert(erster, 0), Formungsspeicher::Streuwert(zweiter, 0));
  ASSERT_NE(erster, zweiter);
  Formungsspeicher s;
  s.Merke(erster, 0, Ergebnis(1));
  s.Merke(zweiter, 0, Ergebnis(2));
  EXPECT_EQ(s.Anzahl(), 2);
  Glyphen g;
  ASSERT_TRUE(s.Versuche(erster, 0, g));
  EXPECT_EQ((*g)[0].Glyph, 1);
  ASSERT_TRUE(s.Versuche(zweiter, 0, g));
  EXPECT_EQ((*g)[0].Glyph, 2);
}

}  // namespace
}  // namespace ostrel::text
