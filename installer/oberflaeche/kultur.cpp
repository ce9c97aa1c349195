/*
 * Compares and searches text by the rules of the UI culture through ICU. Vergleiche and Enthaelt
 * both get their collators from Aktuell, which keeps one set per thread and rebuilds it when the
 * culture name changes. Where ICU yields no usable collator or reports an error while setting up,
 * they fall back to OrdinalVergleich or to a search over GrossInvariant text.
 */
#include "installer/oberflaeche/kultur_intern.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include "base/text.h"
#include "ui/core/anwendung.h"

namespace ostrel::installer::kultur {

namespace {

// The collators of one culture, made once per thread and culture (the UI thread's).
struct Vergleicher {
  std::string name;
  std::unique_ptr<icu::Collator> streng;   // case counts
  std::unique_ptr<icu::Collator> ohneFall; // case ignored
};

icu::Locale LocaleVon(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale l = icu::Locale::forLanguageTag(name, status);
  // A tag that ICU rejects gives the root locale, so there is still a sort order.
  if (U_FAILURE(status) || l.isBogus()) return icu::Locale::getRoot();
  return l;
}

std::unique_ptr<icu::Collator> Collator(const icu::Locale& l, icu::Collator::ECollationStrength staerke) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(l, status));
  if (U_FAILURE(status) || !c) {
    // ICU calls do nothing when handed a failed status, so it is cleared before the second try. If
    // the root fails too, the result is null and callers must check it.
    status = U_ZERO_ERROR;
    c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (c) c->setStrength(staerke);
  return c;
}

// The reference points at the thread's own set, which a later call rewrites after a culture
// change, so use it at once.
const Vergleicher& Aktuell() {
  thread_local Vergleicher v;
  std::string name = Utf16ZuUtf8(ui::Anwendung::get_UiKultur());
  if (!v.streng || v.name != name) {
    const icu::Locale l = LocaleVon(name);
    v.streng = Collator(l, icu::Collator::TERTIARY);
    v.ohneFall = Collator(l, icu::Collator::SECONDARY);
    v.name = std::move(name);
  }
  return v;
}

icu::UnicodeString Icu(std::u16string_view s) {
  // Aliases the characters without copying; false says they need not end in a null. The viewed
  // text must outlive the result.
  return icu::UnicodeString(false, s.data(), static_cast<int32_t>(s.size()));
}

}  // namespace

int Vergleiche(std::u16string_view a, std::u16string_view b) {
  const Vergleicher& v = Aktuell();
  if (!v.streng) return OrdinalVergleich(a, b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = v.streng->compare(Icu(a), Icu(b), status);
  if (U_FAILURE(status)) return OrdinalVergleich(a, b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

bool Enthaelt(std::u16string_view text, std::u16string_view teil) {
  // Answered before ICU is asked, as its string search rejects an empty pattern or text with an
  // error.
  if (teil.empty()) return true;
  if (text.empty()) return false;
  const Vergleicher& v = Aktuell();
  // StringSearch needs a rule-based collator. The cast also gives null for a missing one, so one
  // check covers both.
  auto* regel = dynamic_cast<icu::RuleBasedCollator*>(v.ohneFall.get());
  if (!regel) return GrossInvariant(text).find(GrossInvariant(teil)) != std::u16string::npos;
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString muster = Icu(teil), ziel = Icu(text);
  icu::StringSearch suche(muster, ziel, regel, nullptr, status);
  if (U_FAILURE(status)) return GrossInvariant(text).find(GrossInvariant(teil)) != std::u16string::npos;
  const int32_t fund = suche.first(status);
  // USEARCH_DONE is -1, so a match at index 0 counts as found.
  return U_SUCCESS(status) && fund != USEARCH_DONE;
}

}  // namespace ostrel::installer::kultur
