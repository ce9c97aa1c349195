#include "fonts/cff2_charstring_interpreter.h"

#include <cmath>

#include "base/fehler.h"
#include "fonts/saettigend.h"

namespace ostrel::fonts {
namespace {
[[noreturn]] void Beschaedigt(const char* meldung) { throw BeschaedigteDaten(meldung); }
}  // namespace

Cff2CharstringInterpreter::Cff2CharstringInterpreter(std::span<const std::uint8_t> table, const Cff2Tables& tables,
                                                     const std::vector<std::vector<double>>& scalars)
    : table_(table), tables_(tables), scalars_(scalars) {
  if (!scalars_.empty()) current_ = &scalars_[0];
}

std::int64_t Cff2CharstringInterpreter::Bias(std::size_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

void Cff2CharstringInterpreter::Push(double v) {
  if (stack_.size() >= HoechsteOperanden) Beschaedigt("CFF2: zu viele Operanden auf dem Stapel.");
  stack_.push_back(v);
}

void Cff2CharstringInterpreter::NewContour(double x, double y) {
  CloseContour();
  x_ = x;
  y_ = y;
  open_ = true;
  commands_.push_back({Cff2PathKind::Move, MacheListe<std::pair<double, double>>({{x, y}})});
}

void Cff2CharstringInterpreter::LineTo(double x, double y) {
  x_ = x;
  y_ = y;
  commands_.push_back({Cff2PathKind::Line, MacheListe<std::pair<double, double>>({{x, y}})});
}

void Cff2CharstringInterpreter::Curve(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  const double x1 = x_ + dx1, y1 = y_ + dy1, x2 = x1 + dx2, y2 = y1 + dy2, x3 = x2 + dx3, y3 = y2 + dy3;
  commands_.push_back({Cff2PathKind::Curve, MacheListe<std::pair<double, double>>({{x1, y1}, {x2, y2}, {x3, y3}})});
  x_ = x3;
  y_ = y3;
}

void Cff2CharstringInterpreter::CloseContour() {
  if (!open_) return;
  commands_.push_back({Cff2PathKind::Close, MacheListe<std::pair<double, double>>()});
  open_ = false;
}

Cff2GlyphOutline Cff2CharstringInterpreter::Run(std::int32_t glyph) {
  const std::size_t g = static_cast<std::size_t>(glyph);
  const std::size_t fd = g < tables_.FdSelect.size() ? static_cast<std::size_t>(tables_.FdSelect[g]) : 0;
  local_ = fd < tables_.LocalSubrs.size() ? &tables_.LocalSubrs[fd] : nullptr;
  const auto [offset, laenge] = tables_.CharStrings.at(g);
  Execute(offset, laenge, 0);
  CloseContour();
  return {MacheListe(std::move(commands_))};
}

void Cff2CharstringInterpreter::CallSubr(const Cff2Tables::Index& subrs, int depth) {
  if (stack_.empty()) return;
  const std::int64_t index = Bias(subrs.size()) + SaettigendGanz(stack_.back());
  stack_.pop_back();
  if (index < 0 || index >= static_cast<std::int64_t>(subrs.size())) return;
  const auto [o, l] = subrs[static_cast<std::size_t>(index)];
  Execute(o, l, depth + 1);
}

void Cff2CharstringInterpreter::Blend() {
  if (stack_.empty()) return;
  const std::int64_t n = SaettigendGanz(stack_.back());
  stack_.pop_back();
  if (n <= 0) return;
  const std::int64_t k = current_ ? static_cast<std::int64_t>(current_->size()) : 0;
  const std::int64_t vorhanden = static_cast<std::int64_t>(stack_.size());
  if (n > vorhanden || n * (k + 1) > vorhanden) return;
  const std::int64_t basis = vorhanden - n * (k + 1);
  std::vector<double> werte(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    double v = stack_[static_cast<std::size_t>(basis + i)];
    for (std::int64_t j = 0; j < k; ++j)
      v += stack_[static_cast<std::size_t>(basis + n + i * k + j)] * (*current_)[static_cast<std::size_t>(j)];
    werte[static_cast<std::size_t>(i)] = v;
  }
  stack_.resize(static_cast<std::size_t>(basis));
  stack_.insert(stack_.end(), werte.begin(), werte.end());
}

void Cff2CharstringInterpreter::Execute(std::int64_t offset, std::int64_t length, int depth) {
  if (depth > HoechsteTiefe || ended_) return;
  const std::int64_t tabelle = static_cast<std::int64_t>(table_.size());
  const std::uint8_t* d = table_.data();
  std::int64_t pos = offset;
  const std::int64_t ende = offset + length;
  auto braucht = [&](std::int64_t n) {
    if (pos < 0 || pos + n > tabelle) Beschaedigt("CFF2: CharString jenseits der Tabelle.");
  };
  auto& st = stack_;
  while (pos < ende && !ended_) {
    if (++operations_ > HoechsteOperationen) Beschaedigt("CFF2: zu viele CharString-Operationen.");
    braucht(1);
    const std::uint8_t b = d[pos];
    if (b == 28) {
      braucht(3);
      Push(static_cast<std::int16_t>(d[pos + 1] << 8 | d[pos + 2]));
      pos += 3;
      continue;
    }
    if (b >= 32) {
      if (b <= 246) {
        Push(b - 139);
        pos += 1;
      } else if (b <= 250) {
        braucht(2);
        Push((b - 247) * 256 + d[pos + 1] + 108);
        pos += 2;
      } else if (b <= 254) {
        braucht(2);
        Push(-(b - 251) * 256 - d[pos + 1] - 108);
        pos += 2;
      } else {
        braucht(5);
        const std::int32_t w = static_cast<std::int32_t>(std::uint32_t{d[pos + 1]} << 24 | std::uint32_t{d[pos + 2]} << 16 |
                                                         std::uint32_t{d[pos + 3]} << 8 | d[pos + 4]);
        Push(w / 65536.0);
        pos += 5;
      }
      continue;
    }
    ++pos;
    const std::size_t n = st.size();
    auto arg = [&](std::size_t i) { return i < n ? st[i] : 0.0; };
    switch (b) {
      case 1: case 3: case 18: case 23:
        stems_ += static_cast<std::int64_t>(n / 2);
        break;
      case 4:
        NewContour(x_, y_ + arg(0));
        break;
      case 21:
        NewContour(x_ + arg(0), y_ + arg(1));
        break;
      case 22:
        NewContour(x_ + arg(0), y_);
        break;
      case 5:
        for (std::size_t i = 0; i + 1 < n; i += 2) LineTo(x_ + st[i], y_ + st[i + 1]);
        break;
      case 6: case 7: {
        bool waagrecht = b == 6;
        for (std::size_t i = 0; i < n; ++i, waagrecht = !waagrecht)
          waagrecht ? LineTo(x_ + st[i], y_) : LineTo(x_, y_ + st[i]);
        break;
      }
      case 8:
        for (std::size_t i = 0; i + 5 < n; i += 6) Curve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
        break;
      case 24: {
        std::size_t i = 0;
        for (; i + 6 <= n && i + 6 <= n - 2 && n >= 2; i += 6) Curve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
        if (i + 2 > n) Beschaedigt("CFF2: rcurveline ohne Linie.");
        LineTo(x_ + st[i], y_ + st[i + 1]);
        break;
      }
      case 25: {
        std::size_t i = 0;
        for (; i + 2 + 6 <= n; i += 2) LineTo(x_ + st[i], y_ + st[i + 1]);
        if (i + 6 > n) Beschaedigt("CFF2: rlinecurve ohne Kurve.");
        Curve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
        break;
      }
      case 26: case 27: {
        std::size_t i = 0;
        double erst = 0;
        if (n % 4 == 1) erst = st[i++];
        for (; i + 3 < n; i += 4, erst = 0) {
          if (b == 26) Curve(erst, st[i], st[i + 1], st[i + 2], 0, st[i + 3]);
          else Curve(st[i], erst, st[i + 1], st[i + 2], st[i + 3], 0);
        }
        break;
      }
      case 30: case 31: {
        bool waagrecht = b == 31;
        for (std::size_t i = 0; i + 3 < n; i += 4, waagrecht = !waagrecht) {
          const double letzt = n - i == 5 ? st[i + 4] : 0;
          if (waagrecht) Curve(st[i], 0, st[i + 1], st[i + 2], letzt, st[i + 3]);
          else Curve(0, st[i], st[i + 1], st[i + 2], st[i + 3], letzt);
        }
        break;
      }
      case 10:
        if (local_) CallSubr(*local_, depth);
        else if (!st.empty()) st.pop_back();
        continue;
      case 29:
        CallSubr(tables_.GlobalSubrs, depth);
        continue;
      case 11:
        return;
      case 12: {
        if (pos >= ende) continue;  // a trailing escape byte: skipped, the stack stays
        braucht(1);
        const std::uint8_t e = d[pos++];
        if (e == 35 && n >= 12) {
          Curve(st[0], st[1], st[2], st[3], st[4], st[5]);
          Curve(st[6], st[7], st[8], st[9], st[10], st[11]);
        } else if (e == 34 && n >= 7) {
          Curve(st[0], 0, st[1], st[2], st[3], 0);
          Curve(st[4], 0, st[5], -st[2], st[6], 0);
        } else if (e == 36 && n >= 9) {
          Curve(st[0], st[1], st[2], st[3], st[4], 0);
          Curve(st[5], 0, st[6], st[7], st[8], -(st[1] + st[3] + st[7]));
        } else if (e == 37 && n >= 11) {
          const double dx = st[0] + st[2] + st[4] + st[6] + st[8];
          const double dy = st[1] + st[3] + st[5] + st[7] + st[9];
          Curve(st[0], st[1], st[2], st[3], st[4], st[5]);
          if (std::fabs(dx) > std::fabs(dy)) Curve(st[6], st[7], st[8], st[9], st[10], -dy);
          else Curve(st[6], st[7], st[8], st[9], -dx, st[10]);
        }
        break;
      }
      case 14:
        ended_ = true;
        break;
      case 15:
        if (n >= 1) {
          const std::int64_t v = SaettigendGanz(st.back());
          current_ = v >= 0 && v < static_cast<std::int64_t>(scalars_.size()) ? &scalars_[static_cast<std::size_t>(v)] : nullptr;
        }
        break;
      case 16:
        Blend();
        continue;
      case 19: case 20:
        stems_ += static_cast<std::int64_t>(n / 2);
        st.clear();
        pos += (stems_ + 7) / 8;
        break;
      default:
        break;
    }
    st.clear();
  }
}

}  // namespace ostrel::fonts
