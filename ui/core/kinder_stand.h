#pragma once
// A snapshot of an object's inheritance children (OstrelObject::NimmVererbungsStand).

#include <cstdint>
#include <utility>

#include "base/liste.h"
#include "ui/core/ostrel_vorwaerts.h"

namespace ostrel::ui {

// Taken so that the children can be walked while handlers run. A snapshot with a
// non-zero token must be given back to its owner, which Dispose (or destruction) does
// once; Dispose also lets go of the array, so a disposed snapshot is empty.
class KinderStand {
 public:
  KinderStand() = default;
  KinderStand(OstrelObject* besitzer, Liste<OstrelObject*> kinder, std::int64_t token, std::int64_t vorher,
              std::int32_t anzahl) noexcept
      : besitzer_(besitzer), kinder_(std::move(kinder)), token_(token), vorher_(vorher), anzahl_(anzahl) {}
  KinderStand(KinderStand&& o) noexcept
      : besitzer_(o.besitzer_),
        kinder_(std::move(o.kinder_)),
        token_(std::exchange(o.token_, 0)),
        vorher_(o.vorher_),
        anzahl_(o.anzahl_) {}
  KinderStand& operator=(KinderStand&& o) noexcept;
  KinderStand(const KinderStand&) = delete;
  KinderStand& operator=(const KinderStand&) = delete;
  ~KinderStand() { Dispose(); }

  OstrelObject* get_Besitzer() const noexcept { return besitzer_; }
  // None: no snapshot; the live operations are to be used.
  const Liste<OstrelObject*>& get_Kinder() const noexcept { return kinder_; }
  std::int64_t get_Token() const noexcept { return token_; }
  std::int64_t get_VorherigerToken() const noexcept { return vorher_; }
  std::int32_t get_Count() const noexcept { return anzahl_; }
  OstrelObject* get_Item(std::int32_t index) const;

  void Dispose() noexcept;

 private:
  OstrelObject* besitzer_ = nullptr;
  Liste<OstrelObject*> kinder_;
  std::int64_t token_ = 0;
  std::int64_t vorher_ = 0;
  std::int32_t anzahl_ = 0;
};

}  // namespace ostrel::ui
