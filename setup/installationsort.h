#pragma once
// Where the product lives for one user, and every path derived from that base folder.
// The lock name computed here is the contract with the separate starter program: both
// derive it from the same base folder the same way.

#include <memory>
#include <string>

#include "base/druckform.h"
#include "update/ablage.h"
#include "update/einzig.h"

namespace ostrel::setup {

struct Installationsort {
  std::string Basis;  // absolute base folder of everything written for this user
  std::string Rid;    // platform identifier of the installed build

  // The current user's location: ~/Library/Application Support/Ostrel, own platform.
  static Installationsort Eigener();

  std::string get_Ort() const;            // Basis/produkte/studio: the version store
  std::string get_StarterPfad() const;    // Basis/ostrel (".exe" on "win-")
  std::string get_InstallerPfad() const;  // Basis/installer/ostrel-studio-installer
  std::string get_Protokoll() const;      // Basis/protokoll/installer.log
  // The starter keeps its own log beside the installer's; messages name it.
  std::string get_StarterProtokoll() const;  // Basis/protokoll/starter.log

  // A fresh store object with the product's settings; one per operation.
  std::unique_ptr<update::Ablage> Ablage(update::Paketpruefung pruefung) const;

  // "Ostrel.Starter.studio." + the first 12 hexadecimal digits of the SHA-256 of the
  // upper-cased full path of Basis, so folders differing only in case share one lock.
  std::string SperrName() const;

  // The held product lock, or null when another process or thread holds it.
  std::unique_ptr<update::Einzig> Sperren() const;

  bool operator==(const Installationsort&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::setup
