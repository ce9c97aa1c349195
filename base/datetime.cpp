/*
 * Turns tick counts into calendar fields and back by plain integer arithmetic, and asks the
 * platform's zone rules only for local time. Construction from fields runs through Versuche and
 * Tagesnummer, reading them through Datum and ZivilAusTagen, the inverse. The current time comes
 * from the source in gQuelle or the system clock, is clamped to the range and passes through
 * ToLocalTime for the local readings. Threads share gQuelle, which is atomic, and the zone lock,
 * which must be held around localtime_r and mktime.
 */
#include "base/datetime.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

#include <fmt/format.h>

#include "base/fehler.h"

namespace ostrel {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kTageBisUnix = 719'162;

// Division rounding towards minus infinity, where C++ rounds towards zero: Abrunden(-1, 400) is
// -1, not 0, which keeps the remainders taken from it non-negative.
constexpr std::int64_t Abrunden(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Civil date from a day number counted from 0001-01-01, by 400-year cycles of 146,097 days
// anchored on 1 March so that the leap day closes each year.
void ZivilAusTagen(std::int64_t n, std::int64_t& jahr, int& monat, int& tag) {
  const std::int64_t z = n + 306;  // days since 0000-03-01
  const std::int64_t era = Abrunden(z, 146'097);
  const std::int64_t doe = z - era * 146'097;
  // The corrections take out the leap days before dividing by 365. For 2024-02-29, doe is 8765:
  // uncorrected it gives year 24 of the cycle, with 8765 / 1460 = 6 subtracted it gives 23, still
  // the year begun in March 2023.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March = 0, and five of them from March on have 153 days. Day 365 gives mp
  // 11, so February, and tag 365 - 337 + 1 = 29.
  const std::int64_t mp = (5 * doy + 2) / 153;
  tag = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  monat = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next civil year.
  jahr = yoe + era * 400 + (monat <= 2 ? 1 : 0);
}

std::atomic<Zeitquelle> gQuelle{nullptr};

std::int64_t SystemUtcTicks() {
  const auto seit = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  return seit / 100 + kTageBisUnix * TicksProTag;
}

std::int64_t UtcTicksJetzt() {
  const Zeitquelle q = gQuelle.load(std::memory_order_acquire);
  return q ? q() : SystemUtcTicks();
}

// For results that may leave the range through an outside clock or a zone offset; the unchecked
// private constructor relies on it.
std::int64_t Klemme(std::int64_t t) { return t < 0 ? 0 : t > DateTime::HoechsteTicks ? DateTime::HoechsteTicks : t; }

[[noreturn]] void Ausserhalb() {
  throw BereichsFehler("value", std::nullopt, "Das Ergebnis liegt ausserhalb des gültigen Bereichs.");
}

// mktime re-reads the zone (tzset) on every call and glibc frees and copies the zone
// name there, so our calls into the zone rules go one at a time.
std::mutex& Zonensperre() {
  // Never deleted, so the lock still works for code that runs while static objects are destroyed.
  static std::mutex* m = new std::mutex();
  return *m;
}

// The zone's offset in seconds at a UTC instant given in Unix seconds.
long OffsetBei(std::time_t unix) {
  std::tm tm{};
  std::lock_guard sperre(Zonensperre());
  // A failed lookup counts as offset 0, so local time then equals UTC.
  if (localtime_r(&unix, &tm) == nullptr) return 0;
  return tm.tm_gmtoff;
}

// Local clock fields to Unix seconds by mktime, which also says how it read them.
bool MktimeVon(std::int64_t ortsTicks, std::time_t& unix, std::tm& tm) {
  std::int64_t jahr;
  int monat, tag;
  ZivilAusTagen(Abrunden(ortsTicks, TicksProTag), jahr, monat, tag);
  // tm holds whole seconds only; a caller that needs the fraction has to add it back.
  const std::int64_t imTag = ortsTicks - Abrunden(ortsTicks, TicksProTag) * TicksProTag;
  tm = {};
  tm.tm_year = static_cast<int>(jahr - 1900);
  tm.tm_mon = monat - 1;
  tm.tm_mday = tag;
  tm.tm_hour = static_cast<int>(imTag / TicksProStunde);
  tm.tm_min = static_cast<int>(imTag / TicksProMinute % 60);
  tm.tm_sec = static_cast<int>(imTag / TicksProSekunde % 60);
  // Leaves it to mktime to find out whether daylight saving time applies to this reading.
  tm.tm_isdst = -1;
  std::lock_guard sperre(Zonensperre());
  unix = mktime(&tm);
  return unix != static_cast<std::time_t>(-1) || (tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31);
}

}  // namespace

std::string_view NameVon(DateTimeKind k) {
  switch (k) {
    case DateTimeKind::Unspecified: return "Unspecified";
    case DateTimeKind::Utc: return "Utc";
    case DateTimeKind::Local: return "Local";
  }
  return "";
}

std::string_view NameVon(DayOfWeek d) {
  static constexpr std::string_view kNamen[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
  // The check must come first, as any other number would index past the table.
  return IstWochentag(d) ? kNamen[static_cast<int>(d)] : std::string_view();
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > HoechsteTicks) {
    throw BereichsFehler("ticks", std::to_string(ticks), "Die Ticks liegen ausserhalb des gültigen Bereichs.");
  }
}

DateTime::DateTime(int jahr, int monat, int tag, int stunde, int minute, int sekunde, DateTimeKind kind) {
  const auto d = Versuche(jahr, monat, tag, stunde, minute, sekunde, kind);
  if (!d) throw BereichsFehler("jahr", std::nullopt, "Die Angaben ergeben kein gültiges Datum.");
  *this = *d;
}

std::optional<DateTime> DateTime::Versuche(int jahr, int monat, int tag, int stunde, int minute, int sekunde,
                                           DateTimeKind kind) noexcept {
  // The month is tested before the day, since TageImMonat gives 0 for an invalid month.
  if (jahr < 1 || jahr > 9999 || monat < 1 || monat > 12 || tag < 1 || tag > TageImMonat(jahr, monat)) {
    return std::nullopt;
  }
  if (stunde < 0 || stunde > 23 || minute < 0 || minute > 59 || sekunde < 0 || sekunde > 59) return std::nullopt;
  const std::int64_t ticks = Tagesnummer(jahr, monat, tag) * TicksProTag + stunde * TicksProStunde +
                             minute * TicksProMinute + sekunde * TicksProSekunde;
  // The checked fields cannot leave the tick range, so the private constructor, which does not
  // throw, is enough in this noexcept function.
  return DateTime(ticks, kind, 0);
}

std::optional<DateTime> DateTime::AusTicks(std::int64_t ticks, DateTimeKind kind) noexcept {
  if (ticks < 0 || ticks > HoechsteTicks) return std::nullopt;
  return DateTime(ticks, kind, 0);
}

int DateTime::TageImMonat(int jahr, int monat) noexcept {
  static constexpr int kTage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (monat < 1 || monat > 12) return 0;
  return monat == 2 && IstSchaltjahr(jahr) ? 29 : kTage[monat - 1];
}

std::int64_t DateTime::Tagesnummer(std::int64_t jahr, int monat, int tag) noexcept {
  const std::int64_t y = monat <= 2 ? jahr - 1 : jahr;
  const std::int64_t era = Abrunden(y, 400);
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March: April starts at (153 * 1 + 2) / 5 = 31, January at 306. For 0001-01-01
  // that 306 cancels the 306 subtracted at the end, giving day 0.
  const std::int64_t doy = (153 * (monat > 2 ? monat - 3 : monat + 9) + 2) / 5 + tag - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + doe - 306;
}

void DateTime::Datum(int& jahr, int& monat, int& tag) const noexcept {
  std::int64_t j;
  ZivilAusTagen(ticks_ / TicksProTag, j, monat, tag);
  jahr = static_cast<int>(j);
}

int DateTime::get_Year() const noexcept {
  int j, m, t;
  Datum(j, m, t);
  return j;
}
int DateTime::get_Month() const noexcept {
  int j, m, t;
  Datum(j, m, t);
  return m;
}
int DateTime::get_Day() const noexcept {
  int j, m, t;
  Datum(j, m, t);
  return t;
}
int DateTime::get_DayOfYear() const noexcept {
  return static_cast<int>(ticks_ / TicksProTag - Tagesnummer(get_Year(), 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Compares against the room left on either side instead of adding first, so an extreme argument
  // cannot overflow.
  if (ticks > HoechsteTicks - ticks_ || ticks < -ticks_) Ausserhalb();
  return DateTime(ticks_ + ticks, kind_, 0);
}

DateTime DateTime::AddDays(std::int64_t tage) const {
  // Bounding the days first keeps the multiplication within 64 bits; AddTicks then checks the
  // exact result.
  if (tage > TageBis10000 || tage < -TageBis10000) Ausserhalb();
  return AddTicks(tage * TicksProTag);
}

DateTime DateTime::AddMonths(int monate) const {
  int j, m, t;
  Datum(j, m, t);
  // Counts months from year 0 so that year changes fall out of the division. 2024-01-31 plus one
  // month is 24289, which splits into 2024 and month 2, and the day drops from 31 to 29.
  const std::int64_t gesamt = static_cast<std::int64_t>(j) * 12 + (m - 1) + monate;
  const std::int64_t nj = Abrunden(gesamt, 12);
  const int nm = static_cast<int>(gesamt - nj * 12) + 1;
  if (nj < 1 || nj > 9999) Ausserhalb();
  const int nt = std::min(t, TageImMonat(static_cast<int>(nj), nm));
  return DateTime(Tagesnummer(nj, nm, nt) * TicksProTag + ticks_ % TicksProTag, kind_, 0);
}

DateTime DateTime::AddYears(int jahre) const {
  // Keeps the multiplication by 12 within int. 29 February moved to a common year becomes the 28th
  // through AddMonths.
  if (jahre > 10000 || jahre < -10000) Ausserhalb();
  return AddMonths(jahre * 12);
}

Zeitquelle DateTime::SetzeZeitquelle(Zeitquelle quelle) noexcept {
  // One atomic step swaps the source and yields the old one, which the caller can later put back.
  return gQuelle.exchange(quelle, std::memory_order_acq_rel);
}

DateTime DateTime::get_UtcNow() { return DateTime(Klemme(UtcTicksJetzt()), DateTimeKind::Utc, 0); }

DateTime DateTime::get_Now() { return get_UtcNow().ToLocalTime(); }

DateTime DateTime::get_Today() { return get_Now().get_Date(); }

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  // The zone lookup needs whole Unix seconds; the offset is then added to the full ticks, so the
  // fraction survives.
  const std::int64_t unix = Abrunden(ticks_, TicksProSekunde) - kTageBisUnix * 86'400;
  const long offset = OffsetBei(static_cast<std::time_t>(unix));
  return DateTime(Klemme(ticks_ + offset * TicksProSekunde), DateTimeKind::Local, 0);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  std::time_t unix;
  std::tm tm;
  // Without a result from MktimeVon the clock reading stays and only the kind changes.
  if (!MktimeVon(ticks_, unix, tm)) return DateTime(ticks_, DateTimeKind::Utc, 0);
  const std::int64_t bruch = ticks_ % TicksProSekunde;
  return DateTime(Klemme((static_cast<std::int64_t>(unix) + kTageBisUnix * 86'400) * TicksProSekunde + bruch),
                  DateTimeKind::Utc, 0);
}

bool DateTime::IstUngueltigeOrtszeit(const DateTime& ortszeit) {
  std::time_t unix;
  std::tm tm;
  if (!MktimeVon(ortszeit.ticks_, unix, tm)) return false;
  // mktime moves a skipped reading past the gap; read back, the clock shows another time.
  std::tm zurueck{};
  {
    // MktimeVon has released this non-recursive lock by now; holding it across that call would
    // deadlock.
    std::lock_guard sperre(Zonensperre());
    if (localtime_r(&unix, &zurueck) == nullptr) return false;
  }
  int j, m, t;
  ortszeit.Datum(j, m, t);
  return zurueck.tm_year + 1900 != j || zurueck.tm_mon + 1 != m || zurueck.tm_mday != t ||
         zurueck.tm_hour != ortszeit.get_Hour() || zurueck.tm_min != ortszeit.get_Minute() ||
         zurueck.tm_sec != ortszeit.get_Second();
}

std::string DateTime::ToString() const {
  int j, m, t;
  Datum(j, m, t);
  std::string s = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", j, m, t, get_Hour(), get_Minute(), get_Second());
  // Padded to seven digits because a tick is 100 ns: half a second, 5,000,000 ticks, prints as
  // ".5000000".
  if (const std::int64_t bruch = ticks_ % TicksProSekunde) s += fmt::format(".{:07}", bruch);
  return s;
}

}  // namespace ostrel
