#pragma once
// The toolkit's built-in icons: 70 monochrome path geometries on a 16 × 16 grid, parsed
// together once on first use (from any thread) and shared by everyone who shows one.
// Holes run against their outline, so each icon fills alike under either rule; the
// parser's default non-zero rule keeps overlapping parts (the magnifier's handle, the
// calendar's squares, the half star's fill) whole. Icons carry no colour.

#include <array>
#include <cstddef>
#include <string_view>

#include "graphics/pfad.h"

namespace ostrel::ui {

class Symbole {
 public:
  static constexpr std::size_t Anzahl = 70;

  Symbole() = delete;

  static const graphics::GeometryPtr& Haken() { return Alle()[0]; }  // check mark
  static const graphics::GeometryPtr& Schliessen() { return Alle()[1]; }  // diagonal cross
  static const graphics::GeometryPtr& Plus() { return Alle()[2]; }  // plus
  static const graphics::GeometryPtr& Minus() { return Alle()[3]; }  // minus bar
  static const graphics::GeometryPtr& Maximieren() { return Alle()[4]; }  // square outline
  static const graphics::GeometryPtr& Wiederherstellen() { return Alle()[5]; }  // two overlapping squares
  static const graphics::GeometryPtr& ChevronOben() { return Alle()[6]; }  // chevron up
  static const graphics::GeometryPtr& ChevronUnten() { return Alle()[7]; }  // chevron down
  static const graphics::GeometryPtr& ChevronLinks() { return Alle()[8]; }  // chevron left
  static const graphics::GeometryPtr& ChevronRechts() { return Alle()[9]; }  // chevron right
  static const graphics::GeometryPtr& PfeilLinks() { return Alle()[10]; }  // arrow left
  static const graphics::GeometryPtr& PfeilRechts() { return Alle()[11]; }  // arrow right
  static const graphics::GeometryPtr& Suche() { return Alle()[12]; }  // magnifier
  static const graphics::GeometryPtr& Menue() { return Alle()[13]; }  // three bars
  static const graphics::GeometryPtr& Info() { return Alle()[14]; }  // letter i in a ring
  static const graphics::GeometryPtr& Warnung() { return Alle()[15]; }  // exclamation mark in a triangle
  static const graphics::GeometryPtr& Fehler() { return Alle()[16]; }  // cross in a ring
  static const graphics::GeometryPtr& Frage() { return Alle()[17]; }  // question mark in a ring
  static const graphics::GeometryPtr& Schild() { return Alle()[18]; }  // shield outline with an exclamation mark
  static const graphics::GeometryPtr& Ordner() { return Alle()[19]; }  // folder
  static const graphics::GeometryPtr& Datei() { return Alle()[20]; }  // page with a folded corner
  static const graphics::GeometryPtr& Nadel() { return Alle()[21]; }  // pushpin
  static const graphics::GeometryPtr& Speichern() { return Alle()[22]; }  // floppy disk
  static const graphics::GeometryPtr& Loeschen() { return Alle()[23]; }  // waste bin
  static const graphics::GeometryPtr& Bearbeiten() { return Alle()[24]; }  // pencil
  static const graphics::GeometryPtr& Kopieren() { return Alle()[25]; }  // two sheets
  static const graphics::GeometryPtr& Aktualisieren() { return Alle()[26]; }  // circular arrow
  static const graphics::GeometryPtr& Startseite() { return Alle()[27]; }  // house
  static const graphics::GeometryPtr& Stern() { return Alle()[28]; }  // filled star
  static const graphics::GeometryPtr& Kalender() { return Alle()[29]; }  // calendar sheet with two rings and six day squares
  static const graphics::GeometryPtr& Uhrzeit() { return Alle()[30]; }  // clock ring with hands
  static const graphics::GeometryPtr& SternUmriss() { return Alle()[31]; }  // five-pointed star outline
  static const graphics::GeometryPtr& SternHalb() { return Alle()[32]; }  // star outline with the left half filled
  static const graphics::GeometryPtr& Abspielen() { return Alle()[33]; }  // triangle pointing right
  static const graphics::GeometryPtr& Anhalten() { return Alle()[34]; }  // filled square
  static const graphics::GeometryPtr& Pause() { return Alle()[35]; }  // two vertical bars
  static const graphics::GeometryPtr& Zweig() { return Alle()[36]; }  // branch: two stacked nodes joined by a line, a third node top right curving into it
  static const graphics::GeometryPtr& Etikett() { return Alle()[37]; }  // tag with a hole
  static const graphics::GeometryPtr& Raute() { return Alle()[38]; }  // filled diamond
  static const graphics::GeometryPtr& Zusammenfuehren() { return Alle()[39]; }  // two stacked small nodes joined, a third to the right linked to the line
  static const graphics::GeometryPtr& Abrufen() { return Alle()[40]; }  // dashed arrow down onto a base line
  static const graphics::GeometryPtr& Herunterziehen() { return Alle()[41]; }  // arrow down onto a base line
  static const graphics::GeometryPtr& Hochschieben() { return Alle()[42]; }  // arrow up from a base line
  static const graphics::GeometryPtr& Synchronisieren() { return Alle()[43]; }  // two circular arrows
  static const graphics::GeometryPtr& Mehr() { return Alle()[44]; }  // three dots in a row
  static const graphics::GeometryPtr& Commit() { return Alle()[45]; }  // ring on a vertical line
  static const graphics::GeometryPtr& Einlagern() { return Alle()[46]; }  // ring on a short line above an open tray
  static const graphics::GeometryPtr& Herunterladen() { return Alle()[47]; }  // arrow down into an open tray
  static const graphics::GeometryPtr& Zahnrad() { return Alle()[48]; }  // gear with a ring
  static const graphics::GeometryPtr& ZweigNeu() { return Alle()[49]; }  // branch with a four-pointed spark
  static const graphics::GeometryPtr& Verlauf() { return Alle()[50]; }  // clock with a counter-clockwise arrow
  static const graphics::GeometryPtr& Aenderungsanfrage() { return Alle()[51]; }  // two nodes joined, a third with a line up to an arrow pointing left
  static const graphics::GeometryPtr& Globus() { return Alle()[52]; }  // globe with meridian and parallels
  static const graphics::GeometryPtr& Terminal() { return Alle()[53]; }  // window with a prompt chevron and an underscore
  static const graphics::GeometryPtr& Zauberstab() { return Alle()[54]; }  // wand with three sparks
  static const graphics::GeometryPtr& Datenbank() { return Alle()[55]; }  // cylinder with two bands
  static const graphics::GeometryPtr& Tabelle() { return Alle()[56]; }  // frame with four cells
  static const graphics::GeometryPtr& Schloss() { return Alle()[57]; }  // padlock with keyhole
  static const graphics::GeometryPtr& KreisMinus() { return Alle()[58]; }  // filled circle with a bar cut out
  static const graphics::GeometryPtr& Verknuepfung() { return Alle()[59]; }  // two chain links joined by a bar
  static const graphics::GeometryPtr& Fensterrahmen() { return Alle()[60]; }  // window frame with a title bar
  static const graphics::GeometryPtr& Bereich() { return Alle()[61]; }  // window frame with an inner panel
  static const graphics::GeometryPtr& Erweiterung() { return Alle()[62]; }  // puzzle piece
  static const graphics::GeometryPtr& Hierarchie() { return Alle()[63]; }  // two boxes joined by an elbow line
  static const graphics::GeometryPtr& Paket() { return Alle()[64]; }  // cube with three faces
  static const graphics::GeometryPtr& Sechseck() { return Alle()[65]; }  // hexagon outline
  static const graphics::GeometryPtr& Werkzeug() { return Alle()[66]; }  // wrench
  static const graphics::GeometryPtr& Blitz() { return Alle()[67]; }  // lightning bolt
  static const graphics::GeometryPtr& Endpunkt() { return Alle()[68]; }  // ring with a bar to its left
  static const graphics::GeometryPtr& Gliederung() { return Alle()[69]; }  // two offset boxes joined by an elbow line

  // Every icon in table order, and their names.
  static const std::array<graphics::GeometryPtr, Anzahl>& Alle();
  static const std::array<std::string_view, Anzahl>& Namen();
  // The path data an icon was parsed from.
  static std::u16string_view Pfaddaten(std::size_t index) noexcept;
  // True exactly for the icons that point somewhere and mirror in right-to-left flow
  // (chevrons and arrows left and right, the half star), by identity.
  static bool HatRichtung(const graphics::PathGeometry* geometrie) noexcept;
};

}  // namespace ostrel::ui
