#include "update/einzig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/fehler.h"
#include "tests/update/test_hilfen.h"

namespace {

using ostrel::update::Einzig;
using ostrel::update::test::EigenesTmp;
using ostrel::update::test::Umgebungswerte;

std::string EinzigName(const char* zusatz) {
  return std::string("Ostrel.Test.") + std::to_string(::getpid()) + "." + zusatz;
}

// Runs the helper program; returns its exit code.
int Helfer(const std::string& name) {
  const std::string befehl = std::string(OSTREL_EINZIG_HELFER) + " '" + name + "'";
  const int s = std::system(befehl.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

// A helper process that holds the lock until its stdin closes or it is killed.
struct Halter {
  pid_t pid = -1;
  int schreiben = -1;

  explicit Halter(const std::string& name) {
    int ein[2], aus[2];
    EXPECT_EQ(::pipe(ein), 0);
    EXPECT_EQ(::pipe(aus), 0);
    pid = ::fork();
    if (pid == 0) {
      ::dup2(ein[0], 0);
      ::dup2(aus[1], 1);
      ::close(ein[1]);
      ::close(aus[0]);
      ::execl(OSTREL_EINZIG_HELFER, OSTREL_EINZIG_HELFER, name.c_str(), "halten", nullptr);
      ::_exit(127);
    }
    ::close(ein[0]);
    ::close(aus[1]);
    schreiben = ein[1];
    char puffer[16] = {};
    // "gehalten" arrives once the child holds the lock.
    EXPECT_GT(::read(aus[0], puffer, sizeof puffer - 1), 0);
    EXPECT_EQ(std::string(puffer).substr(0, 8), "gehalten");
    ::close(aus[0]);
  }
  int Beende() {
    ::close(schreiben);
    int s = 0;
    ::waitpid(pid, &s, 0);
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  void Toete() {
    ::kill(pid, SIGKILL);
    int s = 0;
    ::waitpid(pid, &s, 0);
    ::close(schreiben);
  }
};

TEST(Einzig, SecondTakeInTheSameProcessFailsUntilTheFirstIsDisposed) {
  const auto name = EinzigName("a");
  auto erste = Einzig::Versuche(name);
  ASSERT_NE(erste, nullptr);
  EXPECT_EQ(Einzig::Versuche(name), nullptr);
  erste->Dispose();
  auto dritte = Einzig::Versuche(name);
  EXPECT_NE(dritte, nullptr);
}

TEST(Einzig, DisposingTwiceHasNoFurtherEffect) {
  const auto name = EinzigName("b");
  auto sperre = Einzig::Versuche(name);
  ASSERT_NE(sperre, nullptr);
  sperre->Dispose();
  sperre->Dispose();
  auto wieder = Einzig::Versuche(name);
  ASSERT_NE(wieder, nullptr);
  EXPECT_EQ(Einzig::Versuche(name), nullptr);
}

TEST(Einzig, HolderThreadIsNamedEinzig) {
  auto sperre = Einzig::Versuche(EinzigName("c"));
  ASSERT_NE(sperre, nullptr);
  EXPECT_EQ(sperre->HalterName(), "Einzig");
}

TEST(Einzig, DifferentNamesDoNotBlockEachOther) {
  auto a = Einzig::Versuche(EinzigName("d1"));
  auto b = Einzig::Versuche(EinzigName("d2"));
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
}

TEST(Einzig, RefusesNamesThatAreNoPlainFileName) {
  for (const char* name : {"", ".", "..", "a/b", "../x"}) {
    EXPECT_THROW(Einzig::Versuche(name), ostrel::ArgumentFehler) << name;
  }
  EXPECT_THROW(Einzig::Versuche(std::string(201, 'x')), ostrel::ArgumentFehler);
}

// The lock folder's privacy check runs against folders a test may not touch in the real
// /tmp (every test process shares it). So each case runs in a child process with its
// own mount namespace and an empty /tmp: the child prepares the folder, tries the lock
// and answers by exit code.
enum class Ausgang { Genommen = 10, Verweigert = 11, AndererFehler = 12, OhneNamensraum = 13 };

Ausgang InEigenemTmp(const std::function<bool()>& vorbereiten) {
  const pid_t kind = ::fork();
  if (kind == 0) {
    if (!EigenesTmp() || !vorbereiten()) ::_exit(static_cast<int>(Ausgang::OhneNamensraum));
    try {
      auto sperre = Einzig::Versuche(EinzigName("privat"));
      ::_exit(static_cast<int>(sperre ? Ausgang::Genommen : Ausgang::AndererFehler));
    } catch (const ostrel::ZugriffVerweigert&) {
      ::_exit(static_cast<int>(Ausgang::Verweigert));
    } catch (...) {
      ::_exit(static_cast<int>(Ausgang::AndererFehler));
    }
  }
  int s = 0;
  ::waitpid(kind, &s, 0);
  return WIFEXITED(s) ? static_cast<Ausgang>(WEXITSTATUS(s)) : Ausgang::AndererFehler;
}

std::string NeuerOrdner() {
  char muster[] = "/tmp/ostrel-einzig-test-XXXXXX";
  const char* o = ::mkdtemp(muster);
  return o ? o : "";
}

TEST(Einzig, LockFolderMustBeAPrivateRealFolderOfTheUser) {
  // Without a runtime folder the lock folder lies in the cache folder, here the child's
  // own empty /tmp.
  Umgebungswerte werte{{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", "/tmp"}};
  const std::string ordner = Einzig::SperrOrdner();
  ASSERT_EQ(ordner, "/tmp/ostrel-einzig");
  auto mitModus = [ordner](mode_t modus) {
    return [ordner, modus] { return ::mkdir(ordner.c_str(), 0700) == 0 && ::chmod(ordner.c_str(), modus) == 0; };
  };
  struct Fall {
    const char* was;
    std::function<bool()> vorbereiten;
    Ausgang erwartet;
  } faelle[] = {
      {"missing: made 0700", [] { return true; }, Ausgang::Genommen},
      {"private", mitModus(0700), Ausgang::Genommen},
      {"open to the group", mitModus(0750), Ausgang::Verweigert},
      {"open to others", mitModus(0705), Ausgang::Verweigert},
      {"open to all", mitModus(0777), Ausgang::Verweigert},
      {"a link to a private folder",
       [ordner] { return ::mkdir("/tmp/echt", 0700) == 0 && ::symlink("/tmp/echt", ordner.c_str()) == 0; },
       Ausgang::Verweigert},
      {"a file", [ordner] { return ::close(::open(ordner.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; },
       Ausgang::Verweigert},
  };
  for (const auto& f : faelle) {
    const Ausgang a = InEigenemTmp(f.vorbereiten);
    if (a == Ausgang::OhneNamensraum) GTEST_SKIP() << "no mount namespace for a private /tmp here";
    EXPECT_EQ(static_cast<int>(a), static_cast<int>(f.erwartet)) << f.was;
  }
  if (::geteuid() == 0) {  // only root can give the folder to another user
    const Ausgang a = InEigenemTmp(
        [ordner] { return ::mkdir(ordner.c_str(), 0700) == 0 && ::chown(ordner.c_str(), 4242, 4242) == 0; });
    EXPECT_EQ(static_cast<int>(a), static_cast<int>(Ausgang::Verweigert)) << "another user's folder";
  }
}

TEST(Einzig, LockFileLiesInThePrivateUserFolder) {
  // The runtime folder when it is a private folder of this user, else the cache folder
  // (made with its missing parents); the shared temporary folder never.
  const std::string laufzeit = NeuerOrdner(), cache = NeuerOrdner();
  ASSERT_FALSE(laufzeit.empty() || cache.empty());
  ASSERT_EQ(::chmod(laufzeit.c_str(), 0700), 0);
  const std::string offen = NeuerOrdner();
  ASSERT_EQ(::chmod(offen.c_str(), 0755), 0);
  const std::string tiefer = cache + "/a/b";
  struct Fall {
    const char* was;
    const char* laufzeit;
    const char* cache;
    std::string ordner;
  } faelle[] = {
      {"private runtime folder", laufzeit.c_str(), tiefer.c_str(), laufzeit + "/ostrel-einzig"},
      {"no runtime folder", nullptr, tiefer.c_str(), tiefer + "/ostrel-einzig"},
      {"runtime folder open to others", offen.c_str(), tiefer.c_str(), tiefer + "/ostrel-einzig"},
      {"relative runtime folder", "laufzeit", tiefer.c_str(), tiefer + "/ostrel-einzig"},
  };
  for (const auto& f : faelle) {
    Umgebungswerte werte{{"XDG_RUNTIME_DIR", f.laufzeit}, {"XDG_CACHE_HOME", f.cache}};
    const auto name = EinzigName("e");
    EXPECT_EQ(Einzig::SperrDatei(name), f.ordner + "/" + name + ".lock") << f.was;
    auto sperre = Einzig::Versuche(name);
    ASSERT_NE(sperre, nullptr) << f.was;
    EXPECT_EQ(::access(Einzig::SperrDatei(name).c_str(), F_OK), 0) << f.was;
    struct stat st {};
    ASSERT_EQ(::lstat(f.ordner.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << f.was;
  }
  std::filesystem::remove_all(laufzeit);
  std::filesystem::remove_all(cache);
  std::filesystem::remove_all(offen);
}

TEST(Einzig, AnotherProcessCannotTakeAHeldLock) {
  const auto name = EinzigName("f");
  {
    auto sperre = Einzig::Versuche(name);
    ASSERT_NE(sperre, nullptr);
    EXPECT_EQ(Helfer(name), 3);
  }
  EXPECT_EQ(Helfer(name), 0);
}

TEST(Einzig, LockHeldByAnotherProcessIsRefusedHereAndFreedOnRelease) {
  const auto name = EinzigName("g");
  Halter halter(name);
  EXPECT_EQ(Einzig::Versuche(name), nullptr);
  EXPECT_EQ(Helfer(name), 3);
  EXPECT_EQ(halter.Beende(), 0);
  EXPECT_NE(Einzig::Versuche(name), nullptr);
}

TEST(Einzig, KilledHolderReleasesTheLock) {
  const auto name = EinzigName("h");
  Halter halter(name);
  EXPECT_EQ(Helfer(name), 3);
  halter.Toete();
  EXPECT_EQ(Helfer(name), 0);
  EXPECT_NE(Einzig::Versuche(name), nullptr);
}

// Runs the helper in mode `art` and waits for it to end by itself; a helper that is
// still alive after a generous limit is killed and reported as -2 (it hangs).
int HelferBisEnde(const std::string& name, const char* art) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(OSTREL_EINZIG_HELFER, OSTREL_EINZIG_HELFER, name.c_str(), art, nullptr);
    ::_exit(127);
  }
  const auto grenze = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int s = 0;
  while (::waitpid(pid, &s, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > grenze) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &s, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

TEST(Einzig, HolderThreadDoesNotKeepTheProcessAlive) {
  // Released, leaked, left to the static teardown, or still held at std::exit: the
  // process ends by itself, and the lock is free afterwards.
  for (const char* art : {"freigeben", "vergessen", "statisch", "exit"}) {
    const auto name = EinzigName(art);
    EXPECT_EQ(HelferBisEnde(name, art), 0) << art;
    EXPECT_EQ(Helfer(name), 0) << art;
  }
}

TEST(Einzig, ChildProcessesDoNotInheritTheLock) {
  // A program started while the lock is held (the starter calls the IDE) must not keep
  // it alive after the holder released it.
  const auto name = EinzigName("i");
  auto sperre = Einzig::Versuche(name);
  ASSERT_NE(sperre, nullptr);
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::execl("/bin/sleep", "sleep", "5", nullptr);
    ::_exit(127);
  }
  sperre->Dispose();
  EXPECT_EQ(Helfer(name), 0);
  ::kill(kind, SIGKILL);
  ::waitpid(kind, nullptr, 0);
}

}  // namespace
