#pragma once
// A change subscription of one property on one object (OstrelObject::Abonniere).

#include <cstdint>
#include <memory>
#include <utility>

#include "ui/core/ostrel_vorwaerts.h"

namespace ostrel::ui {

// One change subscription. Disposing removes exactly its handler; a second Dispose
// does nothing. Only the object's owner thread may dispose; from another thread
// Dispose fails and the subscription stays active. Destruction disposes on the owner
// thread; on another thread, or after Behalte(), the handler stays for the object's life.
class Abmeldung {
 public:
  Abmeldung() = default;
  Abmeldung(Abmeldung&& o) noexcept { *this = std::move(o); }
  Abmeldung& operator=(Abmeldung&& o) noexcept;
  Abmeldung(const Abmeldung&) = delete;
  Abmeldung& operator=(const Abmeldung&) = delete;
  ~Abmeldung();

  void Dispose();
  void Behalte() noexcept { speicher_ = nullptr; }
  bool Aktiv() const noexcept { return speicher_ != nullptr; }

 private:
  friend class OstrelObject;
  Abmeldung(OstrelObject* objekt, WertspeicherBasis* speicher, std::uint64_t kennung, std::weak_ptr<const void> lebt)
      : objekt_(objekt), speicher_(speicher), kennung_(kennung), lebt_(std::move(lebt)) {}

  OstrelObject* objekt_ = nullptr;
  WertspeicherBasis* speicher_ = nullptr;  // none once disposed
  std::uint64_t kennung_ = 0;
  std::weak_ptr<const void> lebt_;  // expires with the object
};

}  // namespace ostrel::ui
