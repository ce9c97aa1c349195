#pragma once
// A list of doubles that can stand wherever a dash array is taken, with observers that
// learn of every change. Values may change on any thread: a reader takes a copy
// (Werte) or reads through the span on the thread that alone changes the list.

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

namespace ostrel::graphics {

class DoubleCollection {
 public:
  static constexpr std::int32_t HoechstensBeobachter = 1024;

  // Told after each change, on the changing thread, with the list's lock held: it must
  // be quick and must not touch the list. An observer that Vergiss has returned for is
  // never called again.
  class Beobachter {
   public:
    virtual void WerteGeaendert() noexcept = 0;

   protected:
    ~Beobachter() = default;
  };

  DoubleCollection() = default;
  DoubleCollection(std::initializer_list<double> werte) : werte_(werte) {}
  explicit DoubleCollection(std::vector<double> werte) : werte_(std::move(werte)) {}
  // A copy takes the values, not the observers.
  DoubleCollection(const DoubleCollection& andere) : werte_(andere.Werte()) {}
  DoubleCollection& operator=(const DoubleCollection&) = delete;

  std::int32_t get_Count() const;
  double operator[](std::size_t i) const;
  std::vector<double> Werte() const;
  // The values in place, for a list only one thread changes.
  operator std::span<const double>() const noexcept { return werte_; }

  void Add(double wert);
  void Clear();
  void set_Item(std::size_t i, double wert);
  void RemoveAt(std::size_t i);

  // False when 1024 observers are registered already; registering one twice counts once.
  bool Beobachte(Beobachter* beobachter);
  void Vergiss(Beobachter* beobachter);
  std::int32_t get_BeobachterAnzahl() const;

 private:
  void Melde() noexcept;

  mutable std::mutex sperre_;
  std::vector<double> werte_;
  std::vector<Beobachter*> beobachter_;
};

}  // namespace ostrel::graphics
