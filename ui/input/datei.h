#pragma once
// File items exchanged by drags: an abstract item with an optional full path, the item
// for a path, and the promised file a host may offer (no part of this system makes one).

#include <memory>
#include <optional>
#include <string>

namespace ostrel::ui {

class Datei {
 public:
  virtual ~Datei() = default;
  // The full path, or absent for items not backed by a path.
  virtual std::optional<std::u16string> get_Pfad() const = 0;
  // The file-name part of the path (empty without one).
  std::u16string ToString() const;
};

using DateiPtr = std::shared_ptr<const Datei>;

class Pfaddatei final : public Datei {
 public:
  // ArgumentFehler "Eine Pfaddatei braucht einen vollen Pfad." ("pfad") for an empty,
  // blank or relative path. The path is kept in its lexical full form.
  explicit Pfaddatei(std::u16string_view pfad);
  std::optional<std::u16string> get_Pfad() const override { return pfad_; }

  // The lexical full form of an absolute path: runs of "/" are one, "." parts go, ".."
  // removes the part before it (never above the root), no trailing "/" except the root.
  // The file system is not asked, so links are not resolved.
  static std::u16string VollerForm(std::u16string_view pfad);

 private:
  std::u16string pfad_;
};

// A file that a drag source promises to make when dropped. No part of this system makes
// one; hosts only test whether a data object carries any.
class Dateiversprechen {
 public:
  virtual ~Dateiversprechen() = default;
};

using DateiversprechenPtr = std::shared_ptr<const Dateiversprechen>;

}  // namespace ostrel::ui
