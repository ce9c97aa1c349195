/*
 * Holds the values as compile-time arrays with one slot per design, which the family writers index
 * with the column of the theme's design. Ueberall spreads a single value over all columns, and
 * Farbe does so for a light and a dark colour at once. Schreiber::Mass reads the plain tables and
 * Schreiber::Konstante the colour pairs; the code palettes at the end of the general part are
 * indexed by TrageCodeGrund and TrageSemantisch directly. Colours that a family copies from the
 * palette or another family have no table here.
 */
#pragma once
// The constant values of the family writers: the Fluent design's sizes, radii, flags and
// colours (#AARRGGBB), taken from the Fluent design language's values for this toolkit.
// Every table has seven design columns; only column 0, the Fluent design, is used by a
// theme of this system, so columns 1 to 6 hold column 0's values until a design of its
// own needs them.

#include <array>
#include <cstdint>

#include "ui/core/werte.h"

namespace ostrel::ui::gestalt {

// Schreiber indexes with [] and does not check, so a column must lie in 0 to 6. Raising this
// number extends every table built with Ueberall by itself, but not the hand-listed code palettes.
inline constexpr std::size_t Spaltenzahl = 7;
// The element type has to equal that of the key the table is stored under, since Schreiber::Mass
// deduces T from both.
template <class T>
using Spalten = std::array<T, Spaltenzahl>;

template <class T>
constexpr Spalten<T> Ueberall(T wert) {
  // The braces give every slot a value before the loop runs; before C++20 a constexpr function may
  // not declare an uninitialised variable.
  Spalten<T> s{};
  for (auto& x : s) x = wert;
  return s;
}

// A colour constant: one value per design for light and for dark themes.
struct Farbspalten {
  // Schreiber::Konstante picks Hell or Dunkel by the theme's flag first and the design column
  // second.
  Spalten<std::uint32_t> Hell;
  Spalten<std::uint32_t> Dunkel;
};
// Both parameters have the same type, so swapped arguments compile without notice: light comes
// first.
constexpr Farbspalten Farbe(std::uint32_t hell, std::uint32_t dunkel) { return {Ueberall(hell), Ueberall(dunkel)}; }


// General sizes.
inline constexpr Spalten<CornerRadius> Eckenradius = Ueberall(CornerRadius(4));
// The explicit <double> makes the type independent of the literal; a plain Ueberall(32) would
// deduce int and not convert to Spalten<double>.
inline constexpr Spalten<double> Schaltflaechenhoehe = Ueberall<double>(32.0);
inline constexpr Spalten<Thickness> Innenabstand = Ueberall(Thickness(11, 5, 11, 6));
inline constexpr Spalten<Thickness> Randdicke = Ueberall(Thickness(1, 1, 1, 1));
// Also the source of KreisRadius, which TrageMasse computes as half of it, here 10.
inline constexpr Spalten<double> Kaestchen = Ueberall<double>(20.0);
// Same radius as Eckenradius, but a separate table; changing one does not move the other.
inline constexpr Spalten<CornerRadius> KaestchenRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<Thickness> KaestchenRand = Ueberall(Thickness(1, 1, 1, 1));
// Smaller than the 20 of Kaestchen, so a centred dot leaves (20 - 12) / 2 = 4 on each side.
inline constexpr Spalten<double> Punkt = Ueberall<double>(12.0);
inline constexpr Spalten<Thickness> AuswahlAbstand = Ueberall(Thickness(8, 0, 0, 0));
inline constexpr Spalten<double> FokusDicke = Ueberall<double>(2.0);
inline constexpr Spalten<double> FokusInnenDicke = Ueberall<double>(1.0);
inline constexpr Spalten<double> FokusAbstand = Ueberall<double>(3.0);
inline constexpr Spalten<double> Leistendicke = Ueberall<double>(12.0);
inline constexpr Spalten<double> Griffdicke = Ueberall<double>(6.0);
inline constexpr Spalten<double> GriffdickeUeber = Ueberall<double>(8.0);
// Half of Griffdicke, so the 6 wide bar has fully round ends. At the hover width of 8 a full
// rounding would need 4.
inline constexpr Spalten<CornerRadius> GriffRadius = Ueberall(CornerRadius(3));
inline constexpr Spalten<CornerRadius> QuickInfoRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<Thickness> QuickInfoAbstand = Ueberall(Thickness(9, 6, 9, 8));
inline constexpr Spalten<double> QuickInfoSchrift = Ueberall<double>(12.0);
inline constexpr Spalten<double> QuickInfoBreite = Ueberall<double>(320.0);

// Code colours: palette entries 0 to 7 of the code palettes, and the semantic palette.
inline constexpr std::size_t Codepaletten = 6;
// Position decides the use, fixed by the key list in TrageCodeGrund: keyword, string, number,
// comment, operator, type, function, variable. Reordering recolours the code without any compile
// error.
inline constexpr std::array<std::uint32_t, 8> CodeHell0 = {0xFF0000FF, 0xFFFF0000, 0xFF098658, 0xFF008000, 0xFF808080, 0xFF2B91AF, 0xFFFF00FF, 0xFF1F377F};
inline constexpr std::array<std::uint32_t, 8> CodeDunkel0 = {0xFF569CD6, 0xFFCE9178, 0xFFB5CEA8, 0xFF57A64A, 0xFFB4B4B4, 0xFF4EC9B0, 0xFFDCDCAA, 0xFF9CDCFE};
// One palette per slot, listed by hand. If Codepaletten grows without a new entry, the added slots
// are zero-filled, and 0x00000000 is fully transparent text.
inline constexpr std::array<std::array<std::uint32_t, 8>, Codepaletten> CodeHell = {CodeHell0, CodeHell0, CodeHell0, CodeHell0, CodeHell0, CodeHell0};
inline constexpr std::array<std::array<std::uint32_t, 8>, Codepaletten> CodeDunkel = {CodeDunkel0, CodeDunkel0, CodeDunkel0, CodeDunkel0, CodeDunkel0, CodeDunkel0};
// Ordered by the key list in TrageSemantisch: namespace, property, parameter, constant,
// enumeration, interface, structure, macro. Entries 2 and 3 repeat the variable colour of
// CodeHell0 and entries 4 to 6 its type colour, so keep them in step when changing that palette.
inline constexpr std::array<std::uint32_t, 8> SemantischHell = {0xFF000000, 0xFF000000, 0xFF1F377F, 0xFF1F377F, 0xFF2B91AF, 0xFF2B91AF, 0xFF2B91AF, 0xFF6F008A};
// On a dark ground only the parameter colour repeats one of CodeDunkel0, the variable's
// 0xFF9CDCFE. Constants and structures get shades of their own here.
inline constexpr std::array<std::uint32_t, 8> SemantischDunkel = {0xFFDCDCDC, 0xFFDCDCDC, 0xFF9CDCFE, 0xFF4FC1FF, 0xFFB8D7A3, 0xFFB8D7A3, 0xFF86C691, 0xFFBEB7FF};

// Eingabe.
inline constexpr Spalten<double> FeldHoehe = Ueberall<double>(32.0);
inline constexpr Spalten<Thickness> FeldAbstand = Ueberall(Thickness(10, 5, 6, 6));
inline constexpr Spalten<CornerRadius> FeldRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<double> FokuslinieDicke = Ueberall<double>(2.0);
// Stored by TrageEingabe and then read back by TrageBereichsregler, so a change here also resizes
// the handles of the range slider.
inline constexpr Spalten<double> GriffGroesse = Ueberall<double>(20.0);
inline constexpr Spalten<double> ReglerPunkt = Ueberall<double>(12.0);
inline constexpr Spalten<double> BalkenLinie = Ueberall<double>(1.0);
inline constexpr Spalten<double> BalkenAnzeiger = Ueberall<double>(3.0);
inline constexpr Spalten<double> KippBreite = Ueberall<double>(40.0);
inline constexpr Spalten<double> KippHoehe = Ueberall<double>(20.0);
// A centred knob leaves (20 - 12) / 2 = 4 above and below within KippHoehe.
inline constexpr Spalten<double> KippKnopf = Ueberall<double>(12.0);
inline constexpr Farbspalten PlatzhalterText = Farbe(0x9E000000, 0xC5FFFFFF);

// Listen.
inline constexpr Spalten<double> ZeileHoehe = Ueberall<double>(32.0);
inline constexpr Spalten<Thickness> ZeileAbstand = Ueberall(Thickness(12, 5, 12, 6));
inline constexpr Spalten<Thickness> BaumAbstand = Ueberall(Thickness(4, 0, 12, 0));
inline constexpr Spalten<Thickness> MenueAbstand = Ueberall(Thickness(11, 5, 11, 6));
inline constexpr Spalten<CornerRadius> ZeileRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<double> MarkeBreite = Ueberall<double>(3.0);
inline constexpr Spalten<double> MarkeHoehe = Ueberall<double>(16.0);
inline constexpr Spalten<double> Einrueckung = Ueberall<double>(16.0);
inline constexpr Spalten<CornerRadius> KlappRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<Thickness> KlappAbstand = Ueberall(Thickness(0, 2, 0, 2));
// Zero is stored as a regular entry, so a lookup succeeds and yields 0.0.
inline constexpr Spalten<double> ReiterHoehe = Ueberall<double>(0.0);
inline constexpr Spalten<double> ReiterStrich = Ueberall<double>(3.0);
inline constexpr Farbspalten ZeileUeber = Farbe(0x0F000000, 0x0BFFFFFF);
// Equal to ZeileUeber: a selected row and a hovered one have the same tint. Only the combined
// state is stronger, in a light theme 0x18 (24/255, about 9 %) against 0x0F (about 6 %).
inline constexpr Farbspalten ZeileGewaehlt = Farbe(0x0F000000, 0x0BFFFFFF);
inline constexpr Farbspalten ZeileGewaehltUeber = Farbe(0x18000000, 0x12FFFFFF);
// Opaque, since a drop-down lies over other content. Besides the lists, the date, suggestion and
// split-button drop-downs use this brush.
inline constexpr Farbspalten KlappFlaeche = Farbe(0xFFF9F9F9, 0xFF2C2C2C);
// Black in both themes, but 0x33 (20 %) in the dark one against 0x0F (6 %), because a faint black
// would vanish on a dark ground.
inline constexpr Farbspalten KlappRand = Farbe(0x0F000000, 0x33000000);
inline constexpr Farbspalten Trennlinie = Farbe(0x0F000000, 0x12FFFFFF);

// Bilder.
inline constexpr Spalten<double> IconGroesse = Ueberall<double>(16.0);

// Gitter.
inline constexpr Spalten<double> GitterZeileHoehe = Ueberall<double>(32.0);
inline constexpr Spalten<double> GitterKopfHoehe = Ueberall<double>(32.0);
inline constexpr Spalten<Thickness> GitterZellAbstand = Ueberall(Thickness(12, 0, 12, 0));
inline constexpr Farbspalten GitterFlaeche = Farbe(0xFFFFFFFF, 0xFF272727);
inline constexpr Farbspalten GitterLinie = Farbe(0x14000000, 0x1AFFFFFF);
inline constexpr Farbspalten GitterKopf = Farbe(0x0F000000, 0x14FFFFFF);
inline constexpr Farbspalten GitterKopfText = Farbe(0x9E000000, 0xC5FFFFFF);
inline constexpr Farbspalten GitterKopfUeber = Farbe(0x0F000000, 0x0BFFFFFF);
inline constexpr Farbspalten GitterKopfGedrueckt = Farbe(0x18000000, 0x12FFFFFF);
// A very weak tint, 7/255 or about 3 % black in a light theme, so the opaque GitterFlaeche still
// shows through.
inline constexpr Farbspalten GitterZeileAbwechselnd = Farbe(0x07000000, 0x0BFFFFFF);

// Teiler.
inline constexpr Spalten<double> TeilerBreite = Ueberall<double>(4.0);
// Wider than the visible 4 of TeilerBreite; centred on it, the area adds (8 - 4) / 2 = 2 on each
// side.
inline constexpr Spalten<double> TeilerTreffer = Ueberall<double>(8.0);
inline constexpr Spalten<double> TeilerGriffLaenge = Ueberall<double>(16.0);
inline constexpr Farbspalten TeilerGriff = Farbe(0x66000000, 0x80FFFFFF);
inline constexpr Farbspalten TeilerUeber = Farbe(0x29000000, 0x33FFFFFF);
inline constexpr Farbspalten TeilerVorschau = Farbe(0x55000000, 0x55FFFFFF);

// Verweise.
inline constexpr Spalten<bool> VerweisKnopfUnterstrichen = Ueberall<bool>(false);
inline constexpr Farbspalten Verweis = Farbe(0xFF0067C0, 0xFF99EBFF);
inline constexpr Farbspalten VerweisUeber = Farbe(0xFF003E92, 0xFF60CDFF);
inline constexpr Farbspalten VerweisGedrueckt = Farbe(0xFF005FB8, 0xFF4CC2FF);
inline constexpr Farbspalten VerweisBesucht = Farbe(0xFF5C2D91, 0xFFB79CED);

// Dialoge.
inline constexpr Spalten<double> DialogBreiteMin = Ueberall<double>(320.0);
inline constexpr Spalten<double> DialogBreiteMax = Ueberall<double>(548.0);
// A plain double, whereas the drop-down radii are CornerRadius; the table follows the type of its
// key.
inline constexpr Spalten<double> DialogEckenRadius = Ueberall<double>(8.0);
inline constexpr Spalten<Thickness> DialogAbstand = Ueberall(Thickness(24, 24, 24, 24));
inline constexpr Spalten<double> DialogKnopfAbstand = Ueberall<double>(8.0);
inline constexpr Spalten<bool> DialogBestaetigenZuletzt = Ueberall<bool>(false);
inline constexpr Spalten<bool> DialogTitelImInhalt = Ueberall<bool>(false);
inline constexpr Spalten<bool> DialogTextMittig = Ueberall<bool>(false);
inline constexpr Spalten<bool> DialogKnoepfeGestapelt = Ueberall<bool>(false);
inline constexpr Spalten<bool> DialogTextknoepfe = Ueberall<bool>(false);
inline constexpr Farbspalten DialogFlaeche = Farbe(0xFFFFFFFF, 0xFF2B2B2B);
inline constexpr Farbspalten DialogRand = Farbe(0x66757575, 0x66757575);
inline constexpr Farbspalten DialogFussFlaeche = Farbe(0xFFF3F3F3, 0xFF202020);
// 0x4D is 77 of 255, about 30 % black, the same for both themes.
inline constexpr Farbspalten DialogAbdunklung = Farbe(0x4D000000, 0x4D000000);
inline constexpr Farbspalten SymbolInfo = Farbe(0xFF0067C0, 0xFF60CDFF);
inline constexpr Farbspalten SymbolWarnung = Farbe(0xFF9D5D00, 0xFFFCE100);
inline constexpr Farbspalten SymbolFehler = Farbe(0xFFC42B1C, 0xFFFF99A4);
inline constexpr Farbspalten SymbolFrage = Farbe(0xFF0067C0, 0xFF60CDFF);
// The band text is white in both themes, so the bands stay dark in a dark theme too instead of
// turning bright like SymbolWarnung with 0xFFFCE100. A new band colour must be dark enough for
// white text.
inline constexpr Farbspalten DialogKopfbandBlau = Farbe(0xFF0067C0, 0xFF005A9E);
inline constexpr Farbspalten DialogKopfbandGrau = Farbe(0xFF5E5E5E, 0xFF4A4A4A);
inline constexpr Farbspalten DialogKopfbandGelb = Farbe(0xFF9D5D00, 0xFF7A4A00);
inline constexpr Farbspalten DialogKopfbandRot = Farbe(0xFFC42B1C, 0xFFA52214);
inline constexpr Farbspalten DialogKopfbandGruen = Farbe(0xFF0F7B0F, 0xFF107C10);
inline constexpr Farbspalten DialogKopfbandText = Farbe(0xFFFFFFFF, 0xFFFFFFFF);

// Kalender.
inline constexpr Farbspalten KalenderRand = Farbe(0x00000000, 0x00000000);
inline constexpr Spalten<double> KalenderZelle = Ueberall<double>(40.0);
// Half of KalenderZelle, 40 / 2 = 20, which makes the cell's shape a circle; change both together.
inline constexpr Spalten<double> KalenderZellRadius = Ueberall<double>(20.0);
inline constexpr Spalten<bool> KalenderHeuteGefuellt = Ueberall<bool>(true);
inline constexpr Spalten<bool> KalenderGesperrtDurchgestrichen = Ueberall<bool>(true);
inline constexpr Spalten<std::int32_t> KalenderWochentagLaenge = Ueberall<std::int32_t>(2);
inline constexpr Spalten<bool> KalenderTitelOben = Ueberall<bool>(true);
inline constexpr Spalten<bool> KalenderBereichAlsBand = Ueberall<bool>(false);
inline constexpr Spalten<bool> KalenderWochentagGross = Ueberall<bool>(false);
inline constexpr Spalten<bool> KalenderHeuteFett = Ueberall<bool>(false);
inline constexpr Spalten<bool> KalenderAuswahlFett = Ueberall<bool>(false);
inline constexpr Spalten<bool> KalenderWochenKopf = Ueberall<bool>(true);
inline constexpr Spalten<double> KalenderRingDicke = Ueberall<double>(2.0);
// All sides are 0, matching the transparent KalenderRand: a visible border needs both a width here
// and a colour there.
inline constexpr Spalten<Thickness> KalenderRandDicke = Ueberall(Thickness(0, 0, 0, 0));
inline constexpr Spalten<bool> KalenderZustandAlsRand = Ueberall<bool>(false);
inline constexpr Spalten<std::int32_t> KalenderFettGewicht = Ueberall<std::int32_t>(600);

// Datumsfelder.
inline constexpr Spalten<double> DatumsfeldKnopfBreite = Ueberall<double>(32.0);
inline constexpr Spalten<double> DatumsfeldDrehknopfBreite = Ueberall<double>(24.0);
// The same 8 as KlappRadius, but held separately: the drop-downs share their brushes, not their
// radii. VorschlagEckenRadius and KlappknopfKlappeRadius are further copies to keep in step.
inline constexpr Spalten<CornerRadius> DatumsklappeRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<double> DatumsklappeAbstand = Ueberall<double>(4.0);
inline constexpr Spalten<bool> DatumsklappeSchatten = Ueberall<bool>(true);

// Zeitauswahl.
inline constexpr Spalten<double> WalzeZeilenHoehe = Ueberall<double>(40.0);
// An odd number leaves one row in the exact middle. Seven rows of 40 make 280 in height.
inline constexpr Spalten<std::int32_t> WalzeZeilen = Ueberall<std::int32_t>(7);
inline constexpr Spalten<double> ZeitklappeBreite = Ueberall<double>(242.0);
inline constexpr Spalten<bool> ZeitklappeKnopfleiste = Ueberall<bool>(true);

// Textauswahl.

// Vorschlaege.
inline constexpr Spalten<CornerRadius> VorschlagEckenRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<bool> VorschlagSchatten = Ueberall<bool>(true);
inline constexpr Spalten<CornerRadius> SuchfeldEckenRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<bool> SuchsymbolRechts = Ueberall<bool>(true);

// Klappknoepfe.
inline constexpr Spalten<double> KlappknopfTrennerAbstand = Ueberall<double>(0.0);
inline constexpr Spalten<double> KlappknopfPfeilBreite = Ueberall<double>(36.0);
inline constexpr Spalten<CornerRadius> KlappknopfKlappeRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<bool> KlappknopfKlappeSchatten = Ueberall<bool>(true);

// Auswahlknoepfe.
inline constexpr Spalten<double> ChipHoehe = Ueberall<double>(28.0);
inline constexpr Spalten<CornerRadius> ChipRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<double> ChipAbstand = Ueberall<double>(8.0);
inline constexpr Spalten<double> SegmentHoehe = Ueberall<double>(32.0);
inline constexpr Spalten<CornerRadius> SegmentRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<bool> SegmentSchieber = Ueberall<bool>(false);
inline constexpr Spalten<bool> SegmentHaken = Ueberall<bool>(false);

// Drehknoepfe.
inline constexpr Spalten<double> DrehknopfBreite = Ueberall<double>(28.0);
inline constexpr Spalten<double> DrehknopfSymbolGroesse = Ueberall<double>(12.0);
inline constexpr Spalten<bool> DrehknopfGeteilt = Ueberall<bool>(false);
inline constexpr Spalten<bool> DrehknopfUebereinander = Ueberall<bool>(false);
inline constexpr Spalten<bool> DrehknopfPlusMinus = Ueberall<bool>(false);

// Bereichsregler.
inline constexpr Spalten<double> BereichsreglerDicke = Ueberall<double>(4.0);
// Equal to GriffGroesse, so the range slider's handle is 20 whether the stored value or this
// fallback is used.
inline constexpr Spalten<double> BereichsreglerGriffGroesse = Ueberall(20.0);  // when "Theme.GriffGroesse" has none

// Bewertung.
inline constexpr Spalten<double> BewertungGroesse = Ueberall<double>(20.0);
inline constexpr Spalten<double> BewertungAbstand = Ueberall<double>(4.0);

// Farbwahl.
inline constexpr Spalten<CornerRadius> FarbflaecheRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<double> FarbauswahlRing = Ueberall<double>(2.0);
inline constexpr Spalten<double> FarbreglerHoehe = Ueberall<double>(12.0);
// Half of FarbreglerHoehe, 12 / 2 = 6, for fully round ends.
inline constexpr Spalten<CornerRadius> FarbreglerRadius = Ueberall(CornerRadius(6));
inline constexpr Spalten<double> FarbfeldGroesse = Ueberall<double>(24.0);
inline constexpr Spalten<CornerRadius> FarbfeldRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<double> FarbfeldAbstand = Ueberall<double>(4.0);
inline constexpr Spalten<double> FarbvorschauHoehe = Ueberall<double>(24.0);
inline constexpr Spalten<double> FarbwahlKlappeBreite = Ueberall<double>(300.0);
inline constexpr Farbspalten Schachbrett1 = Farbe(0xFFFFFFFF, 0xFF3C3C3C);
// Has to differ from Schachbrett1 in both themes, or the pattern disappears.
inline constexpr Farbspalten Schachbrett2 = Farbe(0xFFD9D9D9, 0xFF2A2A2A);

// Leisten.
inline constexpr Spalten<CornerRadius> LeisteRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<CornerRadius> BenachrichtigungRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<CornerRadius> SnackbarRadius = Ueberall(CornerRadius(4));
inline constexpr Spalten<CornerRadius> KarteRadius = Ueberall(CornerRadius(8));
inline constexpr Farbspalten Erfolg = Farbe(0xFF0F7B0F, 0xFF6CCB5F);
// Stored under FluentWarnung. SymbolWarnung of the dialogs repeats the same two values in its own
// table, so change both to keep the warnings alike.
inline constexpr Farbspalten Warnung = Farbe(0xFF9D5D00, 0xFFFCE100);

// Andocken.
inline constexpr Spalten<CornerRadius> AndockReiterRadius = Ueberall(CornerRadius(6, 6, 0, 0));
// The single-value form rounds every corner alike; the tabs of the next table's neighbour need the
// four-value form to round two corners and leave two square.
inline constexpr Spalten<CornerRadius> AndockFensterRadius = Ueberall(CornerRadius(8));
inline constexpr Spalten<double> AndockLinie = Ueberall<double>(2.0);

// Diagramm.

}  // namespace ostrel::ui::gestalt
