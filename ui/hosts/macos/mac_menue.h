#pragma once
// The macOS menu bar: the toolkit's menus as NSMenu and NSMenuItem objects behind the
// standard application menu, key equivalents derived from the shortcut texts, and the
// user's choices routed back to the toolkit's items. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/eingabe_arten.h"
#include "ui/hosts/macos/objc.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/input/natives_menue.h"

namespace ostrel::ui::macos {

// AppKit's modifier masks.
inline constexpr std::uint64_t MaskeShift = 0x20000;
inline constexpr std::uint64_t MaskeControl = 0x40000;
inline constexpr std::uint64_t MaskeOption = 0x80000;
inline constexpr std::uint64_t MaskeCommand = 0x100000;

class MacTaskleistenplan {
 public:
  struct Anwendungseintrag {
    std::u16string Titel;
    std::string Selektor;  // empty: a separator
    std::u16string Taste;
    std::uint64_t Umschalter = 0;
    friend bool operator==(const Anwendungseintrag&, const Anwendungseintrag&) = default;
    std::string ToString() const;
  };
  // A key equivalent: found, its key string and its modifier mask.
  struct Tastenkombination {
    bool Gefunden = false;
    std::u16string Taste;
    std::uint64_t Maske = 0;
    friend bool operator==(const Tastenkombination&, const Tastenkombination&) = default;
  };
  // Longer shortcut texts have no key equivalent.
  static constexpr std::size_t LaengsterKuerzeltext = 64;

  static std::array<Anwendungseintrag, 5> Anwendungsmenue(std::u16string_view anwendung);
  static Tastenkombination Tastenaequivalent(const NativerMenueeintrag& eintrag);
  // The text rule alone, for a shortcut text.
  static Tastenkombination AusKuerzel(std::u16string_view kuerzel);
  static std::optional<std::u16string> Zeichen(std::u16string_view text);
  static std::optional<std::u16string> TasteZeichen(Key taste);
  static bool HatAktion(const NativerMenueeintrag& eintrag);
  static std::int64_t Zustand(const NativerMenueeintrag& eintrag);
  static std::vector<std::int32_t> Leistenmenues(const NativeEintraege& eintraege);
};

// What an owner of a menu target offers the target's methods.
class IMacMenuequelle {
 public:
  virtual ~IMacMenuequelle() = default;
  virtual const NativeEintraege& Eintraege() const = 0;
  virtual void Auffrischen(Handle menue) = 0;
  virtual void Beenden() = 0;
};

class MacMenue {
 public:
  static Handle NeuesZiel(IMacMenuequelle* besitzer);
  static std::vector<ObjCMethode> ZielMethoden();
  static void Loese(Handle ziel);
  static Handle NeuesMenue(std::u16string_view titel, Handle delegat);
  static Handle NeuerEintrag(std::u16string_view titel, Handle aktion, Handle ziel, std::u16string_view taste);
  static void Trenner(Handle menue);
  static void Fuelle(Handle menue, const NativeEintraege& eintraege, Handle ziel);

  // The target's methods, called by AppKit on the main thread.
  static void Klick(Handle self, Handle sel, Handle sender);
  static void Wahl(Handle self, Handle sel, Handle sender);
  static void Beenden(Handle self, Handle sel, Handle sender);
  static void Auffrischen(Handle self, Handle sel, Handle menue);
};

class MacMenueleiste final : public IMacMenuequelle {
 public:
  MacMenueleiste(Handle anwendung, std::u16string anwendungsname, std::function<void()> beenden);
  ~MacMenueleiste() override;
  MacMenueleiste(const MacMenueleiste&) = delete;
  MacMenueleiste& operator=(const MacMenueleiste&) = delete;

  // Builds and installs a new main menu: the application menu, then the menu's entries
  // that have children.
  void Zeige(const IMenue* menue);
  // Refills one bar menu from the remembered menu's current state.
  void Auffrischen(Handle menue) override;
  void Dispose();

  const NativeEintraege& Eintraege() const override { return eintraege_; }
  void Beenden() override;

 private:
  void BaueAnwendungsmenue(Handle hauptmenue);

  std::u16string name_;
  std::function<void()> beenden_;
  std::map<Handle, std::int32_t> leiste_;
  const IMenue* menue_ = nullptr;
  NativeEintraege eintraege_;
  Handle anwendung_;
  Handle ziel_ = 0;
  Handle hauptmenue_ = 0;
};

}  // namespace ostrel::ui::macos
