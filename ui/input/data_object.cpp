/*
 * Stores drag data as a small list of name and value pairs and gives typed access to the
 * well-known formats. The typed setters copy their input into a new list and go through SetData,
 * which alone enforces the name rule and the format limit. The typed getters go through Lies, so a
 * value of an unexpected type under a known name reads as absent.
 */
#include "ui/input/data_object.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/core/nahtstellen.h"
#include "ui/input/ziehordner.h"

namespace ostrel::ui {

namespace {
// One shared empty list per element type, so getters can return a list that is not null without
// allocating each time.
template <class T>
Liste<T> LeereListe() {
  static const Liste<T> leer = MacheListe<T>();
  return leer;
}

// A data object has no text form of its own; like every such class it prints its type
// name, and an input event shows it that way.
const bool druckform = [] {
  Nahtstellen::DatenDruckform = [](const DataObject&) { return std::string("DataObject"); };
  return true;
}();
}  // namespace

// The pointer leads into the stored any and is good only until the next SetData. any_cast needs
// the exact type: a string literal stored under "Text" is not found as std::u16string.
template <class T>
const T* DataObject::Lies(std::u16string_view format) const {
  for (const auto& [name, wert] : formate_)
    if (name == format) return std::any_cast<T>(&wert);
  return nullptr;
}

void DataObject::SetData(std::u16string_view format, std::any wert) {
  if (format.empty()) throw ArgumentFehler("Der Formatname darf nicht leer sein.", "format");
  auto it = std::find_if(formate_.begin(), formate_.end(), [&](const auto& e) { return e.first == format; });
  // Removal comes before the limit check, and removing an absent format does nothing.
  if (!wert.has_value()) {
    if (it != formate_.end()) formate_.erase(it);
    return;
  }
  if (it != formate_.end()) {
    it->second = std::move(wert);
    return;
  }
  if (formate_.size() >= HoechstensFormate) throw UngueltigeOperation(ZuVieleFormate);
  formate_.emplace_back(std::u16string(format), std::move(wert));
}

std::any DataObject::GetData(std::u16string_view format) const {
  for (const auto& [name, wert] : formate_)
    if (name == format) return wert;
  return {};
}

void DataObject::SetText(std::u16string text) { SetData(FormatText, std::move(text)); }

std::optional<std::u16string> DataObject::GetText() const {
  if (const auto* t = Lies<std::u16string>(FormatText)) return *t;
  return std::nullopt;
}

void DataObject::SetFiles(std::span<const std::u16string> dateien) {
  SetData(FormatDateiliste, MacheListe(std::vector<std::u16string>(dateien.begin(), dateien.end())));
}

Liste<std::u16string> DataObject::GetFiles() const {
  const auto* l = Lies<Liste<std::u16string>>(FormatDateiliste);
  if (!l || !*l) return LeereListe<std::u16string>();
  const auto& pfade = **l;
  // Without marker files the stored list itself is returned; a filtered copy is built only when
  // one is present.
  if (std::none_of(pfade.begin(), pfade.end(), [](const auto& p) { return Ziehordner::IstMarke(p); })) return *l;
  std::vector<std::u16string> ohne;
  for (const auto& p : pfade)
    if (!Ziehordner::IstMarke(p)) ohne.push_back(p);
  return MacheListe(std::move(ohne));
}

void DataObject::SetDateien(std::span<const DateiPtr> dateien) {
  SetData(FormatDateien, MacheListe(std::vector<DateiPtr>(dateien.begin(), dateien.end())));
}

Liste<DateiPtr> DataObject::GetDateien() const {
  const auto* l = Lies<Liste<DateiPtr>>(FormatDateien);
  return l && *l ? *l : LeereListe<DateiPtr>();
}

void DataObject::SetAdressen(std::span<const std::u16string> adressen) {
  SetData(FormatAdressen, MacheListe(std::vector<std::u16string>(adressen.begin(), adressen.end())));
}

Liste<std::u16string> DataObject::GetAdressen() const {
  const auto* l = Lies<Liste<std::u16string>>(FormatAdressen);
  return l && *l ? *l : LeereListe<std::u16string>();
}

// Null here means no promises, while the other list getters answer with an empty list.
Liste<DateiversprechenPtr> DataObject::GetVersprechen() const {
  const auto* l = Lies<Liste<DateiversprechenPtr>>(FormatVersprechen);
  return l ? *l : nullptr;
}

Liste<std::u16string> DataObject::AlleDateipfade() const {
  const auto dateien = GetFiles();
  std::vector<std::u16string> alle(dateien->begin(), dateien->end());
  for (const auto& d : *GetDateien()) {
    if (!d) continue;
    auto p = d->get_Pfad();
    if (!p) continue;
    // A drop from a URI list stores "/tmp/a" under both formats; this check lists it once.
    if (std::find(dateien->begin(), dateien->end(), *p) != dateien->end()) continue;
    alle.push_back(std::move(*p));
  }
  return MacheListe(std::move(alle));
}

// Formats under other names do not count, so an object holding only application values gives
// false.
bool DataObject::get_HatSystemformat() const {
  return GetVersprechen() != nullptr || GetText().has_value() || !AlleDateipfade()->empty() ||
         !GetAdressen()->empty() || Lies<std::u16string>(FormatHtml) != nullptr;
}

}  // namespace ostrel::ui
