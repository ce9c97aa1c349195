/*
 * Runs the child program at kKind through StarteProzessAsync and reads the outcome from its exit
 * code, which carries the child's verdict on arguments, environment or descriptors. Starte does
 * this for one child and blocks until it ends; a cancelled run surfaces as Abgebrochen instead of
 * a code.
 */
#include "base/prozess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace ostrel {
namespace {

using namespace std::chrono_literals;

const std::string kKind = OSTREL_PROZESS_KIND;

int Starte(std::vector<std::string> argumente, Umgebungszusaetze umgebung = {}, std::stop_token abbruch = {}) {
  return WarteAuf(StarteProzessAsync(kKind, std::move(argumente), std::move(umgebung), abbruch));
}

TEST(Prozess, ReturnsTheExitCodeOfTheChild) {
  for (int code : {0, 1, 3, 42, 255}) EXPECT_EQ(Starte({"ende", std::to_string(code)}), code) << code;
}

TEST(Prozess, AProgramThatCannotStartGivesMinusOne) {
  struct Fall {
    std::string pfad;
  } faelle[] = {
      {"/gibt/es/nicht"},
      {OSTREL_SOURCE_DIR "/tests/base/prozess_kind.cpp"},  // not executable
      {"/tmp"},
      {"true"},  // no PATH search
  };
  for (const auto& f : faelle) EXPECT_EQ(WarteAuf(StarteProzessAsync(f.pfad, {}, {}, {})), -1) << f.pfad;
}

TEST(Prozess, PassesArgumentsLiterallyWithoutAShell) {
  EXPECT_EQ(Starte({"argumente", "mit blank", "", "$HOME", "a\"b", "*"}), 0);
}

TEST(Prozess, AddsAndReplacesEnvironmentEntries) {
  EXPECT_EQ(Starte({"umgebung", "OSTREL_PROBE", "ja"}, {{"OSTREL_PROBE", "ja"}}), 0);
  // Exit code 1 shows that the entry added for the previous child did not stick in this process.
  EXPECT_EQ(Starte({"umgebung", "OSTREL_PROBE", "ja"}), 1);
  // The later of two entries for one name wins, and it replaces an inherited HOME.
  EXPECT_EQ(Starte({"umgebung", "HOME", "/anders"}, {{"HOME", "/erst"}, {"HOME", "/anders"}}), 0);
  // Inherited entries stay.
  setenv("OSTREL_GEERBT", "von oben", 1);
  EXPECT_EQ(Starte({"umgebung", "OSTREL_GEERBT", "von oben"}), 0);
  unsetenv("OSTREL_GEERBT");
}

TEST(Prozess, TheChildInheritsNoDescriptorsBeyondTheStandardStreams) {
  int offen = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  // The child counts only descriptors above 2, so a lower number here would prove nothing.
  ASSERT_GE(offen, 3);
  EXPECT_EQ(Starte({"deskriptoren"}), 0);
  close(offen);
}

TEST(Prozess, CancellationKillsTheChildAndThrowsAbgebrochen) {
  std::stop_source quelle;
  // Cancels from a second thread, because this one is blocked in Starte until the child is gone.
  std::thread abbrecher([&] {
    std::this_thread::sleep_for(50ms);
    quelle.request_stop();
  });
  // The child sleeps an hour: only the kill ends it.
  EXPECT_THROW(Starte({"schlafe"}, {}, quelle.get_token()), Abgebrochen);
  abbrecher.join();
  // Reaped: no child of ours is left, not even a zombie.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // ECHILD means that this process has no children at all, so one left by an earlier test would
  // show here too.
  EXPECT_EQ(errno, ECHILD);
}

TEST(Prozess, AnAlreadyCancelledTokenStartsNothing) {
  std::stop_source quelle;
  quelle.request_stop();
  EXPECT_THROW(Starte({"ende", "0"}, {}, quelle.get_token()), Abgebrochen);
}

TEST(Prozess, ManyChildrenSideBySide) {
  std::vector<Aufgabe<int>> aufgaben;
  for (int i = 0; i < 16; ++i) aufgaben.push_back(StarteProzessAsync(kKind, {"ende", std::to_string(i)}, {}, {}));
  auto codes = WarteAuf(WennAlle(std::move(aufgaben)));
  // Results stand in the order of the tasks, whichever child ends first.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(codes[i], i);
}

}  // namespace
}  // namespace ostrel
