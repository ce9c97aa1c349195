// One owner thread writes while several threads read the same objects without a lock.
// Run under ThreadSanitizer (label tsan); every read must see a whole value.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "graphics/geometrie.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/schutz.h"
#include "ui/core/werte.h"

namespace ostrel::ui::test {
namespace {

using Zahlen = std::shared_ptr<const std::vector<int>>;

OstrelProperty<std::int32_t>* const Zahl = OstrelProperty<>::Register<Knoten, std::int32_t>(u"FZahl");
OstrelProperty<double>* const Bruch = OstrelProperty<>::Register<Knoten, double>(u"FBruch");
OstrelProperty<Thickness>* const Rand = OstrelProperty<>::Register<Knoten, Thickness>(u"FRand");
OstrelProperty<graphics::Matrix>* const Trafo = OstrelProperty<>::Register<Knoten, graphics::Matrix>(u"FTrafo");
OstrelProperty<std::u16string>* const Text = OstrelProperty<>::Register<Knoten, std::u16string>(u"FText");
OstrelProperty<Zahlen>* const Feld = OstrelProperty<>::Register<Knoten, Zahlen>(u"FFeld");

std::vector<OstrelProperty<std::int32_t>*> VieleEigenschaften() {
  std::vector<OstrelProperty<std::int32_t>*> v;
  for (int i = 0; i < 48; ++i)
    v.push_back(OstrelProperty<>::Register<Knoten, std::int32_t>(u"FViele" + Utf8ZuUtf16(std::to_string(i))));
  return v;
}

// A text whose every unit says which write it came from, long enough to live on the heap.
std::u16string TextFuer(int i) { return std::u16string(40, static_cast<char16_t>(u'A' + i % 26)); }

TEST(Faeden, ReadersOnOtherThreadsSeeWholeValuesWhileTheOwnerWrites) {
  const auto viele = VieleEigenschaften();
  constexpr int Runden = 2000, Objekte = 8, Leser = 4;
  std::vector<std::unique_ptr<Knoten>> objekte;
  for (int i = 0; i < Objekte; ++i) objekte.push_back(std::make_unique<Knoten>());
  std::atomic<bool> fertig{false};
  std::atomic<long> gelesen{0};
  std::atomic<int> fehler{0};

  auto lese = [&] {
    long n = 0;
    while (!fertig.load(std::memory_order_acquire)) {
      for (const auto& o : objekte) {
        const Thickness t = o->GetValue(Rand);
        if (!(t.Left == t.Top && t.Top == t.Right && t.Right == t.Bottom)) ++fehler;
        const graphics::Matrix m = o->GetValue(Trafo);
        if ((m.M11 != m.OffsetY && !m.get_IsIdentity()) || m.M12 != 0) ++fehler;
        const std::u16string s = o->GetValue(Text);
        if (!s.empty() && (s.size() != 40 || s.find_first_not_of(s[0]) != std::u16string::npos)) ++fehler;
        if (const Zahlen f = o->GetValue(Feld); f && (f->size() != 3 || (*f)[0] + 1 != (*f)[1])) ++fehler;
        const double b = o->GetValue(Bruch);
        const std::int32_t z = o->GetValue(Zahl);
        if (b < 0 || z < 0) ++fehler;
        std::u16string lokal;
        o->TryReadLocalValue(Text, lokal);
        (void)o->HasLocalValue(Zahl);
        for (auto* p : viele) (void)o->GetValue(p);
        ++n;
      }
    }
    gelesen += n;
  };
  std::vector<std::thread> leser;
  for (int i = 0; i < Leser; ++i) leser.emplace_back(lese);

  // The writer: this thread owns every object.
  for (int i = 0; i < Runden; ++i) {
    for (auto& o : objekte) {
      o->SetValue(Zahl, i);
      o->SetValue(Bruch, i * 0.5);
      o->SetValue(Rand, Thickness(i));
      o->SetValue(Trafo, graphics::Matrix{double(i), 0, 0, 1, 0, double(i)});
      o->SetValue(Text, TextFuer(i));
      o->SetValue(Feld, std::make_shared<const std::vector<int>>(std::vector<int>{i, i + 1, i + 2}));
      if (i % 7 == 0) o->ClearValue(Text);
      if (i < static_cast<int>(viele.size())) o->SetValue(viele[static_cast<std::size_t>(i)], i);  // a new store
    }
  }
  fertig.store(true, std::memory_order_release);
  for (auto& t : leser) t.join();

  EXPECT_EQ(fehler.load(), 0);
  EXPECT_GT(gelesen.load(), 0);
  EXPECT_EQ(objekte[0]->SpeicherAnzahl(), 6 + viele.size());
  // Reclamation keeps up: what is still waiting is a bounded remainder.
  detail::RaeumeAuf();
  EXPECT_LT(detail::ZurueckgestellteAnzahl(), 64u);
}

// Typing into a long text replaces a text of megabytes at every keystroke; the count
// threshold alone would let dozens of dead copies wait (over 100 MB at 10,000 lines).
TEST(Faeden, LongTextsWrittenAgainAndAgainDoNotPileUp) {
  constexpr std::size_t Einheiten = 800'000;  // 1.6 MB, a text of 10,000 lines of 80
  const std::size_t eine = Einheiten * sizeof(char16_t);
  // Many objects' texts freed at once leave the thread a stock of nodes, as a page of
  // controls does; writes then take nodes from it without a round.
  {
    std::vector<std::unique_ptr<Knoten>> viele;
    for (int i = 0; i < 200; ++i) {
      viele.push_back(std::make_unique<Knoten>());
      viele.back()->SetValue(Text, TextFuer(i));
    }
  }
  detail::RaeumeAuf();
  Knoten k;
  k.SetValue(Text, std::u16string(Einheiten, u'a'));
  std::size_t meiste = 0;
  for (int i = 0; i < 100; ++i) {
    k.SetValue(Text, std::u16string(Einheiten, static_cast<char16_t>(u'b' + i % 20)));
    meiste = std::max(meiste, detail::ZurueckgestellteBytes());
  }
  EXPECT_LE(meiste, detail::GrenzeWartenderBytes + 2 * eine) << "waiting: " << detail::ZurueckgestellteAnzahl();
  EXPECT_EQ(k.GetValue(Text), std::u16string(Einheiten, static_cast<char16_t>(u'b' + 99 % 20)));
  detail::RaeumeAuf();
  EXPECT_EQ(detail::ZurueckgestellteAnzahl(), 0u);
  EXPECT_EQ(detail::ZurueckgestellteBytes(), 0u);
}

TEST(Faeden, ForeignThreadsAreRefusedEveryChangeWithTheThreadNumbers) {
  Knoten k;
  k.SetValue(Zahl, 1);
  std::int32_t dort = 0;
  std::vector<std::string> meldungen;
  std::thread t([&] {
    dort = ThreadKennung();
    const std::function<void()> aenderungen[] = {
        [&] { k.SetValue(Zahl, 2); },
        [&] { k.ClearValue(Zahl); },
        [&] { k.CoerceValue(Zahl); },
        [&] { auto a = k.Abonniere(Zahl, [](OstrelObject&, const int&, const int&) {}); },
        [&] { k.SetzeVererbungsEltern(nullptr); },
    };
    for (const auto& f : aenderungen) {
      try {
        f();
        meldungen.push_back("keine");
      } catch (const UngueltigeOperation& e) {
        meldungen.push_back(e.Meldung());
      }
    }
  });
  t.join();
  const std::string erwartet = "Dieses Objekt gehört Thread " + std::to_string(k.get_Besitzer()) + "; Thread " +
                               std::to_string(dort) + " darf es nicht ändern.";
  ASSERT_EQ(meldungen.size(), 5u);
  for (const auto& m : meldungen) EXPECT_EQ(m, erwartet);
  EXPECT_EQ(k.GetValue(Zahl), 1);
}

TEST(Faeden, ReaderThreadsThatEndLeaveTheirSlotsForLaterThreads) {
  Knoten k;
  k.SetValue(Text, TextFuer(1));
  for (int runde = 0; runde < 50; ++runde) {
    std::thread([&] { EXPECT_EQ(k.GetValue(Text), TextFuer(1)); }).join();
    k.SetValue(Text, TextFuer(runde % 2 ? 1 : 2));
    k.SetValue(Text, TextFuer(1));
  }
  detail::RaeumeAuf();
  EXPECT_EQ(detail::ZurueckgestellteAnzahl(), 0u);
}

}  // namespace
}  // namespace ostrel::ui::test
