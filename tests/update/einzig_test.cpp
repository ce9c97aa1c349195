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
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/fehler.h"
#include "tests/update/test_hilfen.h"

namespace {

using ostrel::update::Einzig;
using ostrel::update::test::TempOrdner;
using ostrel::update::test::Umgebungswerte;

std::string EinzigName(const char* zusatz) {
  return std::string("Ostrel.Test.") + std::to_string(::getpid()) + "." + zusatz;
}

// Runs the helper program; returns its exit code.
int Helfer(const std::string& name) {
  const std::string befehl = "'" + std::string(OSTREL_EINZIG_HELFER) + "' '" + name + "'";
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

// A scratch home for one case, removed at the end of the scope.
struct Heim {
  TempOrdner ordner;
  const std::string& pfad = ordner.Pfad();
  std::string Ordner() const { return pfad + "/.cache/ostrel-einzig"; }
};

enum class Ausgang { Genommen, Verweigert, AndererFehler };

Ausgang Versuch(const std::string& name) {
  try {
    return Einzig::Versuche(name) ? Ausgang::Genommen : Ausgang::AndererFehler;
  } catch (const ostrel::ZugriffVerweigert&) {
    return Ausgang::Verweigert;
  } catch (...) {
    return Ausgang::AndererFehler;
  }
}

TEST(Einzig, LockFolderMustBeAPrivateRealFolderOfTheUser) {
  auto mitModus = [](mode_t modus) {
    return [modus](const std::string& o) { return ::mkdir(o.c_str(), 0700) == 0 && ::chmod(o.c_str(), modus) == 0; };
  };
  struct Fall {
    const char* was;
    std::function<bool(const std::string&)> vorbereiten;
    Ausgang erwartet;
  } faelle[] = {
      {"missing: made 0700", [](const std::string&) { return true; }, Ausgang::Genommen},
      {"private", mitModus(0700), Ausgang::Genommen},
      {"open to the group", mitModus(0750), Ausgang::Verweigert},
      {"open to others", mitModus(0705), Ausgang::Verweigert},
      {"open to all", mitModus(0777), Ausgang::Verweigert},
      {"a link to a private folder",
       [](const std::string& o) {
         const std::string echt = o + "-echt";
         return ::mkdir(echt.c_str(), 0700) == 0 && ::symlink(echt.c_str(), o.c_str()) == 0;
       },
       Ausgang::Verweigert},
      {"a file", [](const std::string& o) { return ::close(::open(o.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; },
       Ausgang::Verweigert},
  };
  for (const auto& f : faelle) {
    Heim h;
    Umgebungswerte werte{{"HOME", h.pfad.c_str()}};
    ASSERT_EQ(Einzig::SperrOrdner(), h.Ordner());
    ASSERT_EQ(::mkdir((h.pfad + "/.cache").c_str(), 0700), 0);
    ASSERT_TRUE(f.vorbereiten(h.Ordner())) << f.was;
    EXPECT_EQ(static_cast<int>(Versuch(EinzigName("privat"))), static_cast<int>(f.erwartet)) << f.was;
  }
  if (::geteuid() == 0) {  // only root can give the folder to another user
    Heim h;
    Umgebungswerte werte{{"HOME", h.pfad.c_str()}};
    ASSERT_EQ(::mkdir((h.pfad + "/.cache").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(h.Ordner().c_str(), 0700), 0);
    ASSERT_EQ(::chown(h.Ordner().c_str(), 4242, 4242), 0);
    EXPECT_EQ(static_cast<int>(Versuch(EinzigName("privat"))), static_cast<int>(Ausgang::Verweigert))
        << "another user's folder";
  }
}

TEST(Einzig, LockFileIsOpenedWithoutFollowingAPlantedLink) {
  // What stands at the lock file's name in the private folder: only a plain file of
  // ours is locked; a link is never followed, neither to a file of ours (which would
  // then be locked in its stead) nor into nothing (which would create its target).
  struct Fall {
    const char* was;
    std::function<bool(const std::string& datei, const std::string& ziel)> vorbereiten;
    Ausgang erwartet;
  } faelle[] = {
      {"a file an earlier holder left",
       [](const std::string& d, const std::string&) { return ::close(::open(d.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; },
       Ausgang::Genommen},
      {"a link to a file of ours",
       [](const std::string& d, const std::string& z) {
         return ::close(::open(z.c_str(), O_CREAT | O_WRONLY, 0600)) == 0 && ::symlink(z.c_str(), d.c_str()) == 0;
       },
       Ausgang::Verweigert},
      {"a link into nothing",
       [](const std::string& d, const std::string& z) { return ::symlink(z.c_str(), d.c_str()) == 0; },
       Ausgang::Verweigert},
      {"a folder", [](const std::string& d, const std::string&) { return ::mkdir(d.c_str(), 0700) == 0; },
       Ausgang::Verweigert},
      {"a FIFO", [](const std::string& d, const std::string&) { return ::mkfifo(d.c_str(), 0600) == 0; },
       Ausgang::Verweigert},
  };
  for (const auto& f : faelle) {
    Heim h;
    Umgebungswerte werte{{"HOME", h.pfad.c_str()}};
    const auto name = EinzigName("link");
    const std::string ziel = h.pfad + "/ziel";
    ASSERT_EQ(::mkdir((h.pfad + "/.cache").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(h.Ordner().c_str(), 0700), 0);
    ASSERT_TRUE(f.vorbereiten(Einzig::SperrDatei(name), ziel)) << f.was;
    struct stat vorher {};
    const bool zielDa = ::lstat(ziel.c_str(), &vorher) == 0;
    EXPECT_EQ(static_cast<int>(Versuch(name)), static_cast<int>(f.erwartet)) << f.was;
    // The link's target is neither made nor locked.
    struct stat nachher {};
    EXPECT_EQ(::lstat(ziel.c_str(), &nachher) == 0, zielDa) << f.was;
    if (zielDa) {
      const int fd = ::open(ziel.c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << f.was;
      ::close(fd);
    }
  }
}

TEST(Einzig, OneLockPerUserWhateverTheSessionSays) {
  // A desktop run (private runtime folder, maybe its own cache variable) and a run from
  // cron, ssh or a timer (neither) of the same user share the lock file below the home.
  Heim h;
  const std::string laufzeit = h.pfad + "/laufzeit", offen = h.pfad + "/offen", anderer = h.pfad + "/anderer-cache";
  ASSERT_EQ(::mkdir(laufzeit.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(offen.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(offen.c_str(), 0755), 0);
  struct Sitzung {
    const char* was;
    const char* laufzeit;
    const char* cache;
  } sitzungen[] = {
      {"desktop", laufzeit.c_str(), nullptr},
      {"desktop with its own cache variable", laufzeit.c_str(), anderer.c_str()},
      {"cron", nullptr, nullptr},
      {"runtime folder open to others", offen.c_str(), nullptr},
      {"relative runtime folder", "laufzeit", "cache"},
  };
  for (const auto& halter : sitzungen) {
    const auto name = EinzigName("sitzung");
    std::unique_ptr<Einzig> sperre;
    {
      Umgebungswerte werte{{"HOME", h.pfad.c_str()}, {"XDG_RUNTIME_DIR", halter.laufzeit}, {"XDG_CACHE_HOME", halter.cache}};
      EXPECT_EQ(Einzig::SperrDatei(name), h.Ordner() + "/" + name + ".lock") << halter.was;
      sperre = Einzig::Versuche(name);
      ASSERT_NE(sperre, nullptr) << halter.was;
      struct stat st {};
      ASSERT_EQ(::lstat(h.Ordner().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u) << halter.was;
      ASSERT_EQ(::lstat(Einzig::SperrDatei(name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << halter.was;
    }
    for (const auto& andere : sitzungen) {
      Umgebungswerte werte{{"HOME", h.pfad.c_str()}, {"XDG_RUNTIME_DIR", andere.laufzeit}, {"XDG_CACHE_HOME", andere.cache}};
      EXPECT_EQ(Helfer(name), 3) << halter.was << " holds, " << andere.was << " tries";
    }
  }
  // Nothing was made where the session variables point.
  EXPECT_TRUE(std::filesystem::is_empty(laufzeit));
  EXPECT_FALSE(std::filesystem::exists(anderer));
}

TEST(Einzig, WithoutHomeThePasswordDatabaseGivesTheFolder) {
  Umgebungswerte werte{{"HOME", nullptr}};
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_TRUE(pw && pw->pw_dir);
  EXPECT_EQ(Einzig::SperrOrdner(), std::string(pw->pw_dir) + "/.cache/ostrel-einzig");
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
