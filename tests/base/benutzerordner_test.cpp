/*
 * Checks how the user's folders are derived from HOME and TMPDIR, with a guard object that sets a
 * variable for one scope and then restores it. The environment belongs to the whole process, so
 * guards must end in reverse order, which nested scopes ensure.
 */
#include "base/benutzerordner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ostrel {
namespace {

// Sets an environment variable for one scope and restores it after.
class Umgebung {
 public:
  Umgebung(const char* name, const char* wert) : name_(name) {
    // Copied into a string, since the pointer from getenv may become invalid once the variable is
    // changed.
    if (const char* alt = std::getenv(name)) alt_ = alt;
    if (wert)
      ::setenv(name, wert, 1);
    else
      ::unsetenv(name);
  }
  ~Umgebung() {
    if (alt_)
      ::setenv(name_, alt_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a literal does.
  const char* name_;
  // Absent means the variable was not set, which differs from set but empty.
  std::optional<std::string> alt_;
};

TEST(Benutzerordner, FoldersBelowHome) {
  Umgebung heim("HOME", "/home/nutzer");
  EXPECT_EQ(Heimordner(), "/home/nutzer");
  EXPECT_EQ(Anwendungsdatenordner(), "/home/nutzer/Library/Application Support");
  EXPECT_EQ(OstrelBasisordner(), "/home/nutzer/Library/Application Support/Ostrel");
  // The cache folder follows the home alone, whatever the session's variable says.
  for (const char* cache : {static_cast<const char*>(nullptr), "/run/user/1000/cache", "relativ"}) {
    Umgebung c("XDG_CACHE_HOME", cache);
#if defined(__APPLE__)
    EXPECT_EQ(Cacheordner(), "/home/nutzer/Library/Caches");
#else
    EXPECT_EQ(Cacheordner(), "/home/nutzer/.cache");
#endif
  }
}

TEST(Benutzerordner, WithoutHomeThePasswordDatabaseAnswers) {
  Umgebung heim("HOME", nullptr);
  EXPECT_FALSE(Heimordner().empty());
}

TEST(Benutzerordner, TemporaryFolder) {
  {
    Umgebung t("TMPDIR", "/var/tmp/x//");
    EXPECT_EQ(TemporaererOrdner(), "/var/tmp/x");
  }
  {
    Umgebung t("TMPDIR", "");
    // An empty value counts like a missing one.
    EXPECT_EQ(TemporaererOrdner(), "/tmp");
  }
  {
    Umgebung t("TMPDIR", nullptr);
    EXPECT_EQ(TemporaererOrdner(), "/tmp");
  }
}

}  // namespace
}  // namespace ostrel
