#pragma once
// Shortening a path to a width: leading folders give way to "…" while the root and the
// last segments stay (C:\…\Projekt\Datei.txt, /…/lib/datei.so). Knows no fonts: every
// candidate's width comes from the caller's function, which should cache, since
// measuring means formatting.

#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::ui {

class Pfadkuerzung {
 public:
  using BreiteVon = std::function<double(const std::u16string&)>;
  static constexpr char16_t Auslassung = u'\u2026';

  // The candidates of a path, each built when asked for; every enumeration starts afresh.
  class Kandidatenfolge {
   public:
    class Iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = std::u16string;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = std::u16string;
      Iterator() = default;
      std::u16string operator*() const;
      Iterator& operator++() { ++k_; return *this; }
      void operator++(int) { ++k_; }
      friend bool operator==(const Iterator& a, const Iterator& b) { return a.k_ == b.k_; }

     private:
      friend class Kandidatenfolge;
      Iterator(const Kandidatenfolge* folge, std::size_t k) : folge_(folge), k_(k) {}
      const Kandidatenfolge* folge_ = nullptr;
      std::size_t k_ = 0;
    };
    Iterator begin() const { return {this, segmente_.size() < 2 ? segmente_.size() : 1}; }
    Iterator end() const { return {this, segmente_.size()}; }
    bool empty() const { return segmente_.size() < 2; }
    // The candidate that keeps only the last segment (for a path with candidates).
    std::u16string Letzter() const { return Baue(segmente_.size() - 1); }

   private:
    friend class Pfadkuerzung;
    explicit Kandidatenfolge(std::u16string pfad);
    std::u16string Baue(std::size_t k) const;
    std::u16string pfad_;
    char16_t trenner_ = u'/';
    int wurzel_ = 0;
    std::vector<std::pair<int, int>> segmente_;  // start, length in pfad_
  };

  // The path itself when it fits (or is empty), else the first candidate that fits,
  // else the last candidate (or the path) cut at its end.
  static std::u16string Kuerze(std::u16string_view pfad, const BreiteVon& breiteVon, double breite);
  // "\" when the path holds a backslash anywhere, else "/".
  static char16_t Trenner(std::u16string_view pfad) noexcept;
  // Length of the part of the path that is never shortened (UNC share, drive, "/", "~/").
  static int WurzelLaenge(std::u16string_view pfad, char16_t trenner) noexcept;
  static Kandidatenfolge Kandidaten(std::u16string_view pfad);
  // The longest prefix that fits with "…" after it (trailing spaces kept); "…" alone
  // when nothing fits. A surrogate pair is never split.
  static std::u16string AmEnde(std::u16string_view text, const BreiteVon& breiteVon, double breite);
  // The search both cuts share: the largest number of leading units, never inside a
  // surrogate pair, for which `passt` answers true (0 when none), asking `passt` with
  // growing precision at most `runden` times. `passt` must be monotonic.
  // `unten` is a cut known to fit already (0: none).
  static int LaengsterSchnitt(std::u16string_view text, const std::function<bool(int)>& passt,
                              int runden = std::numeric_limits<int>::max(), int unten = 0);
};

}  // namespace ostrel::ui
