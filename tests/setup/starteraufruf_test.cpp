#include "setup/starteraufruf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/setup/hilfen.h"

namespace ostrel::setup {
namespace {

using namespace test;

TEST(StarterAufrufTest, AStarterThatCannotRunGivesMinusOne) {
  TempOrdner tmp;
  EXPECT_EQ(WarteAuf(StarterAufruf(tmp / "fehlt").RufeAsync({"--einrichten"}, {})), -1);
  // A valid script, but without the chmod the later tests do: the file exists and still cannot be
  // run.
  Schreibe(tmp / "nicht-ausfuehrbar", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(WarteAuf(StarterAufruf(tmp / "nicht-ausfuehrbar").RufeAsync({"--einrichten"}, {})), -1);
}

TEST(StarterAufrufTest, ArgumentsArriveUnchangedAndTheExitCodeComesBack) {
  TempOrdner tmp;
  const std::string skript = tmp / "starter";
  // Writes each argument on its own line; a shell would have split "a b" and expanded "$HOME".
  Schreibe(skript, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\nexit 2\n");
  ::chmod(skript.c_str(), 0700);
  EXPECT_EQ(WarteAuf(StarterAufruf(skript).RufeAsync({"--installiere", "a b", "$HOME", "x;y"}, {})), 2);
  EXPECT_EQ(Zeilen(tmp / "args"), (std::vector<std::string>{"--installiere", "a b", "$HOME", "x;y"}));
}

TEST(StarterAufrufTest, CancellingEndsTheWaitButNotTheStarter) {
  TempOrdner tmp;
  const std::string skript = tmp / "starter";
  Schreibe(skript, "#!/bin/sh\nsleep 1\ntouch \"$(dirname \"$0\")/fertig\"\n");
  ::chmod(skript.c_str(), 0700);
  std::stop_source stopp;
  std::thread abbrecher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stopp.request_stop();
  });
  const auto anfang = std::chrono::steady_clock::now();
  EXPECT_THROW(WarteAuf(StarterAufruf(skript).RufeAsync({}, stopp.get_token())), Abgebrochen);
  // The stop comes after 200 ms and the script sleeps for 1 s, so less than 900 ms shows that the
  // wait did not last until the script ended.
  EXPECT_LT(std::chrono::steady_clock::now() - anfang, std::chrono::milliseconds(900));
  abbrecher.join();
  // Polls for up to 300 × 10 ms = 3 s, since the script creates the file only after its sleep.
  for (int i = 0; i < 300 && !Da(tmp / "fertig"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Da(tmp / "fertig"));
}

TEST(StarterAufrufTest, TheStandInStarterLogsEachCallAndHonoursTheTestCode) {
  TempOrdner tmp;
  ::setenv("OSTREL_STARTER_BASIS", tmp.Pfad().c_str(), 1);
  StarterAufruf s(Starter);
  EXPECT_EQ(WarteAuf(s.RufeAsync({"--einrichten"}, {})), 0);
  ::setenv("OSTREL_STARTER_CODE", "4", 1);
  EXPECT_EQ(WarteAuf(s.RufeAsync({"--starte", "studio"}, {})), 4);
  ::unsetenv("OSTREL_STARTER_CODE");
  EXPECT_EQ(WarteAuf(s.RufeAsync({"--unbekannt"}, {})), 2);
  ::unsetenv("OSTREL_STARTER_BASIS");
  const auto log = Zeilen(tmp / "protokoll/starter.log");
  // Three calls but two lines: the unknown command yields 2 and is not logged.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].ends_with(" --einrichten: Code 0")) << log[0];
  EXPECT_TRUE(log[1].ends_with(" --starte studio: Code 4")) << log[1];
}

}  // namespace
}  // namespace ostrel::setup
