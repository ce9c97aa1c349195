#pragma once
// Test objects for the property system: a tree node that lists its inheritance
// children, derived classes for per-type defaults, and a recorder of the
// application's unhandled-exception reports.

#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/ostrel_object_intern.h"

namespace ostrel::ui::test {

class Knoten : public OstrelObject {
  OSTREL_KLASSE(Knoten, OstrelObject)

 public:
  std::vector<OstrelObject*> kinder;

  std::size_t SpeicherAnzahl() const noexcept { return detail::Einblick::SpeicherAnzahl(*this); }

  std::int32_t get_VererbungsKinderAnzahl() const override { return static_cast<std::int32_t>(kinder.size()); }
  OstrelObject* VererbungsKind(std::int32_t i) const override {
    if (static_cast<std::size_t>(i) >= kinder.size()) return OstrelObject::VererbungsKind(i);
    return kinder[static_cast<std::size_t>(i)];
  }
  // Lists the child and makes this its inheritance parent.
  void Haenge(OstrelObject& kind) {
    kinder.push_back(&kind);
    try {
      kind.SetzeVererbungsEltern(this);
    } catch (...) {
      kinder.pop_back();
      throw;
    }
  }
};

class Abgeleitet : public Knoten {
  OSTREL_KLASSE(Abgeleitet, Knoten)
};
class Enkel : public Abgeleitet {
  OSTREL_KLASSE(Enkel, Abgeleitet)
};
class Fremd : public OstrelObject {
  OSTREL_KLASSE(Fremd, OstrelObject)
};

// Records every report; marks them handled when asked to.
struct Meldungen {
  std::vector<std::exception_ptr> gesehen;
  bool markiere = false;
  std::function<void()> zusaetzlich;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& a) {
    gesehen.push_back(a.Exception);
    if (zusaetzlich) zusaetzlich();
    a.Handled = markiere;
  });
};

// Runs f on a new thread and returns the exception it raised, if any.
inline std::exception_ptr AufAnderemThread(const std::function<void()>& f) {
  std::exception_ptr fehler;
  std::thread t([&] {
    try {
      f();
    } catch (...) {
      fehler = std::current_exception();
    }
  });
  t.join();
  return fehler;
}

// Runs f on a new thread (which starts without a dispatcher or context) and rethrows
// what it raised.
inline void AufEigenemThread(const std::function<void()>& f) {
  if (auto fehler = AufAnderemThread(f)) std::rethrow_exception(fehler);
}

// The message of what f raised, or "(kein Fehler)".
template <class F>
std::string FehlerText(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

inline std::string MeldungVonPtr(const std::exception_ptr& e) { return MeldungVon(e); }

}  // namespace ostrel::ui::test
