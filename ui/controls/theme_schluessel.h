/*
 * Declares three holders of typed key objects, with which theme values are stored and found again
 * by object identity rather than by name. Each holder is reached through its static Alle(), keeps
 * its keys as constant shared pointers and also offers them as a flat list of untyped base
 * pointers. ThemeFarben refers to FluentFarben and repeats its keys as members of its own, while
 * ThemeMasse declares no link to either. No values are kept here: a key fixes only the type of
 * what is stored under it. The order of the declarations matters, because the members are
 * initialised in it.
 */
#pragma once
// The resource keys of the Fluent theme: the vocabulary in which the theme builder and the
// family writers store colours, sizes, radii, flags, fonts and glyphs, and in which
// templates, styles and controls look them up. A key is found only with its very object,
// so every key exists once per process: each holder creates all its keys together, on
// first use, in declaration order, and ThemeFarben creates Fluent::Farben first.
//
// "Fluent.Rand", "Fluent.Flaeche" and "Fluent.FlaecheUeber" are the card's key objects
// (ui/controls/card.h), which the library below the theme made first; the theme takes
// those objects so that the card finds what the theme stores.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/werte.h"

namespace ostrel::ui {

// T is the type of the stored value, so a Schluessel<double> does not fit where a Schluessel<bool>
// is wanted, and a mix-up fails to compile. T and const T make different key types too. Copying
// the pointer shares the key object and so keeps its identity; a second key made with the same
// name would be a different key.
template <class T>
using Schluessel = std::shared_ptr<const RessourcenSchluessel<T>>;
using PinselSchluessel = Schluessel<const graphics::Brush>;

// The 33 keys of the base palette; the theme names them Fluent::Farben.
struct FluentFarben {
  // The constructor is private, so other code has to come through here and cannot construct a
  // second set of keys, whose objects would match nothing the theme stored.
  static const FluentFarben& Alle();
  // Every key of the holder in declaration order.
  std::span<const RessourcenSchluesselBasis* const> get_Liste() const noexcept { return liste_; }

  // C++ initialises members in the order of their declaration, whatever order the constructor's
  // initialiser list has. Moving a line here therefore moves the creation of that key, and
  // get_Liste() promises the same order. The pointers are const, so a key cannot be exchanged
  // after construction.
  const PinselSchluessel TextPrimaer;
  const PinselSchluessel TextSekundaer;
  const PinselSchluessel TextAus;
  const PinselSchluessel FensterHintergrund;
  const PinselSchluessel Flaeche;
  const PinselSchluessel FlaecheUeber;
  const PinselSchluessel FlaecheGedrueckt;
  const PinselSchluessel FlaecheAus;
  const PinselSchluessel Rand;
  const PinselSchluessel RandUnten;
  const PinselSchluessel RandStark;
  const PinselSchluessel RandStarkAus;
  const PinselSchluessel AltFlaeche;
  const PinselSchluessel AltUeber;
  const PinselSchluessel AltGedrueckt;
  const PinselSchluessel Akzent;
  const PinselSchluessel AkzentUeber;
  const PinselSchluessel AkzentGedrueckt;
  const PinselSchluessel AkzentAus;
  const PinselSchluessel AkzentRand;
  const PinselSchluessel AkzentRandUnten;
  const PinselSchluessel TextAufAkzent;
  const PinselSchluessel TextAufAkzentAus;
  const PinselSchluessel FokusAussen;
  const PinselSchluessel FokusInnen;
  const PinselSchluessel ToolTipFlaeche;
  const PinselSchluessel ToolTipRand;
  const PinselSchluessel LeisteFlaeche;
  const PinselSchluessel EingabeAktiv;
  const PinselSchluessel Kritisch;
  const PinselSchluessel Erfolg;
  const PinselSchluessel Warnung;
  const PinselSchluessel KnopfFlaeche;
 private:
  // Has to give each member its key: a const shared_ptr left out of the initialisers still
  // compiles and stays null, so a forgotten key shows only at run time.
  FluentFarben();
  // Plain pointers that own nothing; the members above hold the keys. Declared last, the list is
  // constructed after them and destroyed before them, so its entries do not outlive the members.
  std::vector<const RessourcenSchluesselBasis*> liste_;
};

// The 143 colour and flag keys of the control families, and the 33 palette keys again
// (members "Fluent…", the very objects of Fluent::Farben).
struct ThemeFarben {
  // The first use also brings the palette holder into being, because fluent_ has to be bound
  // before the keys below are initialised. Code may therefore ask for either holder first and
  // meets the same palette objects.
  static const ThemeFarben& Alle();
  // Its own 143 keys in declaration order (the palette's are in Fluent::Farben's list).
  std::span<const RessourcenSchluesselBasis* const> get_Liste() const noexcept { return liste_; }

 private:
  // A reference, not a copy, so the palette holder has to live at least as long as this one. It
  // must stay above the keys: declared after the Fluent… members, it would not yet be bound when
  // they are initialised.
  const FluentFarben& fluent_;  // first, so the palette keys exist before ours

 public:
  // The holder's own keys run from here to AssistentKreise. Two keys may be given the same brush
  // and still remain separate entries, so one family can be recoloured without touching another.
  const PinselSchluessel Hinzugefuegt;
  const PinselSchluessel Geaendert;
  const PinselSchluessel Entfernt;
  const PinselSchluessel AndockTitelAktiv;
  const PinselSchluessel AndockTitelAktivText;
  const PinselSchluessel AndockTitel;
  const PinselSchluessel AndockReiterGewaehlt;
  const PinselSchluessel AndockLeiste;
  // Three pairs, each a plain key and its Gewaehlt twin. Nothing links the two objects, so storing
  // a brush under one leaves the other as it was.
  const PinselSchluessel ChipFlaeche;
  const PinselSchluessel ChipFlaecheGewaehlt;
  const PinselSchluessel ChipRand;
  const PinselSchluessel ChipRandGewaehlt;
  const PinselSchluessel ChipText;
  const PinselSchluessel ChipTextGewaehlt;
  // The pattern of the chips does not carry over fully: SegmentFlaeche and SegmentText have a
  // Gewaehlt twin, SegmentRand and SegmentTrenner have none.
  const PinselSchluessel SegmentFlaeche;
  const PinselSchluessel SegmentFlaecheGewaehlt;
  const PinselSchluessel SegmentRand;
  const PinselSchluessel SegmentText;
  const PinselSchluessel SegmentTextGewaehlt;
  const PinselSchluessel SegmentTrenner;
  const PinselSchluessel BereichsreglerSpur;
  const PinselSchluessel BereichsreglerSpurAus;
  const PinselSchluessel BereichsreglerBahn;
  const PinselSchluessel BewertungStern;
  const PinselSchluessel BewertungLeer;
  const PinselSchluessel BewertungVorschau;
  const PinselSchluessel BewertungAus;
  const PinselSchluessel Icon;
  const PinselSchluessel IconAus;
  // Seventeen brushes, up to CodeMakro. The font family and size that go with them are
  // CodeSchriftfamilie and CodeSchriftgroesse in ThemeMasse, so restyling code completely touches
  // both holders.
  const PinselSchluessel CodeSchluesselwort;
  const PinselSchluessel CodeBezeichner;
  const PinselSchluessel CodeZeichenkette;
  const PinselSchluessel CodeZahl;
  const PinselSchluessel CodeKommentar;
  const PinselSchluessel CodeOperator;
  const PinselSchluessel CodeTyp;
  const PinselSchluessel CodeFunktion;
  const PinselSchluessel CodeVariable;
  const PinselSchluessel CodeNamensraum;
  const PinselSchluessel CodeEigenschaft;
  const PinselSchluessel CodeParameter;
  const PinselSchluessel CodeKonstante;
  const PinselSchluessel CodeAufzaehlung;
  const PinselSchluessel CodeSchnittstelle;
  const PinselSchluessel CodeStruktur;
  const PinselSchluessel CodeMakro;
  const PinselSchluessel DatumsklappeFlaeche;
  const PinselSchluessel DatumsklappeRand;
  // Shares only the prefix with the Segment keys further up: SegmentAuswahlText and SegmentText
  // are different objects, and a value stored under one is not found with the other.
  const PinselSchluessel SegmentAuswahlFlaeche;
  const PinselSchluessel SegmentAuswahlText;
  const PinselSchluessel SegmentPlatzhalterText;
  const PinselSchluessel DiagrammKante;
  const PinselSchluessel DiagrammAuswahl;
  const PinselSchluessel DiagrammHintergrund;
  const PinselSchluessel DialogFlaeche;
  const PinselSchluessel DialogRand;
  const PinselSchluessel DialogFussFlaeche;
  const PinselSchluessel DialogAbdunklung;
  const PinselSchluessel SymbolInfo;
  const PinselSchluessel SymbolWarnung;
  const PinselSchluessel SymbolFehler;
  const PinselSchluessel SymbolFrage;
  const PinselSchluessel DialogKopfbandBlau;
  const PinselSchluessel DialogKopfbandGrau;
  const PinselSchluessel DialogKopfbandGelb;
  const PinselSchluessel DialogKopfbandRot;
  const PinselSchluessel DialogKopfbandGruen;
  const PinselSchluessel DialogKopfbandText;
  const PinselSchluessel DrehknopfFlaecheUeber;
  const PinselSchluessel DrehknopfTrenner;
  const PinselSchluessel FeldRandFokus;
  const PinselSchluessel GriffRand;
  const PinselSchluessel PlatzhalterText;
  const PinselSchluessel FarbflaecheRand;
  const PinselSchluessel Schachbrett1;
  const PinselSchluessel Schachbrett2;
  const PinselSchluessel GitterFlaeche;
  const PinselSchluessel GitterLinie;
  const PinselSchluessel GitterKopf;
  const PinselSchluessel GitterKopfText;
  const PinselSchluessel GitterKopfUeber;
  const PinselSchluessel GitterKopfGedrueckt;
  const PinselSchluessel GitterZeileAbwechselnd;
  const PinselSchluessel KalenderFlaeche;
  const PinselSchluessel KalenderRand;
  const PinselSchluessel KalenderTitelText;
  const PinselSchluessel KalenderWochentagText;
  const PinselSchluessel KalenderTagText;
  const PinselSchluessel KalenderAndererMonatText;
  const PinselSchluessel KalenderTagUeber;
  const PinselSchluessel KalenderTagGedrueckt;
  // KalenderAuswahl and KalenderHeute each have the same three keys, Flaeche, Text and Rand, while
  // KalenderBereich has only Flaeche. The types set no precedence for a day to which several of
  // them apply; the code that reads the keys has to choose.
  const PinselSchluessel KalenderAuswahlFlaeche;
  const PinselSchluessel KalenderAuswahlText;
  const PinselSchluessel KalenderAuswahlRand;
  const PinselSchluessel KalenderHeuteFlaeche;
  const PinselSchluessel KalenderHeuteText;
  const PinselSchluessel KalenderHeuteRand;
  const PinselSchluessel KalenderBereichFlaeche;
  const PinselSchluessel KalenderGesperrtText;
  const PinselSchluessel KalenderWocheText;
  const PinselSchluessel KlappknopfTrenner;
  const PinselSchluessel KlappknopfKlappeFlaeche;
  const PinselSchluessel KlappknopfKlappeRand;
  const PinselSchluessel UmschaltknopfAn;
  const PinselSchluessel ZeileUeber;
  const PinselSchluessel ZeileGewaehlt;
  // A key of its own for the combination, not derived from ZeileGewaehlt and ZeileUeber, so it
  // needs a brush stored under it separately.
  const PinselSchluessel ZeileGewaehltUeber;
  const PinselSchluessel ZeileGewaehltText;
  const PinselSchluessel ZeileFokus;
  const PinselSchluessel ZeileFokusText;
  const PinselSchluessel ZeileMarke;
  const PinselSchluessel KlappFlaeche;
  const PinselSchluessel KlappRand;
  const PinselSchluessel Trennlinie;
  const PinselSchluessel TeilerFlaeche;
  const PinselSchluessel TeilerGriff;
  const PinselSchluessel TeilerUeber;
  const PinselSchluessel TeilerGedrueckt;
  const PinselSchluessel TeilerVorschau;
  const PinselSchluessel TextauswahlFlaeche;
  const PinselSchluessel TextauswahlText;
  const PinselSchluessel TextauswahlFlaecheOhneFokus;
  const PinselSchluessel Verweis;
  const PinselSchluessel VerweisUeber;
  const PinselSchluessel VerweisGedrueckt;
  const PinselSchluessel VerweisBesucht;
  const PinselSchluessel VorschlagFlaeche;
  const PinselSchluessel VorschlagRand;
  const PinselSchluessel VorschlagTrefferText;
  const PinselSchluessel SuchfeldFlaeche;
  const PinselSchluessel SuchfeldRand;
  const PinselSchluessel SuchsymbolFarbe;
  const PinselSchluessel LoeschknopfFarbe;
  const PinselSchluessel WalzeAuswahlFlaeche;
  const PinselSchluessel WalzeAuswahlText;
  const PinselSchluessel WalzeText;
  const PinselSchluessel WalzeTextAus;
  const PinselSchluessel RandUeber;
  const PinselSchluessel SchaltflaecheText;
  const PinselSchluessel TextGedrueckt;
  const PinselSchluessel QuickInfoText;
  const PinselSchluessel LeisteGriff;
  // The only key in this holder that is not a brush. Code that walks get_Liste() sees base
  // pointers and must not take each entry for a colour.
  const Schluessel<bool> AssistentKreise;
  // From here on the members follow the order of FluentFarben one for one, from TextPrimaer to
  // KnopfFlaeche. They are copies of the shared pointers, so a brush stored under FluentRand is
  // found with Fluent::Farben's Rand and the other way round. A key added to the palette needs its
  // counterpart here as well.
  const PinselSchluessel FluentTextPrimaer;
  const PinselSchluessel FluentTextSekundaer;
  const PinselSchluessel FluentTextAus;
  const PinselSchluessel FluentFensterHintergrund;
  const PinselSchluessel FluentFlaeche;
  const PinselSchluessel FluentFlaecheUeber;
  const PinselSchluessel FluentFlaecheGedrueckt;
  const PinselSchluessel FluentFlaecheAus;
  const PinselSchluessel FluentRand;
  const PinselSchluessel FluentRandUnten;
  const PinselSchluessel FluentRandStark;
  const PinselSchluessel FluentRandStarkAus;
  const PinselSchluessel FluentAltFlaeche;
  const PinselSchluessel FluentAltUeber;
  const PinselSchluessel FluentAltGedrueckt;
  const PinselSchluessel FluentAkzent;
  const PinselSchluessel FluentAkzentUeber;
  const PinselSchluessel FluentAkzentGedrueckt;
  const PinselSchluessel FluentAkzentAus;
  const PinselSchluessel FluentAkzentRand;
  const PinselSchluessel FluentAkzentRandUnten;
  const PinselSchluessel FluentTextAufAkzent;
  const PinselSchluessel FluentTextAufAkzentAus;
  const PinselSchluessel FluentFokusAussen;
  const PinselSchluessel FluentFokusInnen;
  const PinselSchluessel FluentToolTipFlaeche;
  const PinselSchluessel FluentToolTipRand;
  const PinselSchluessel FluentLeisteFlaeche;
  const PinselSchluessel FluentEingabeAktiv;
  const PinselSchluessel FluentKritisch;
  const PinselSchluessel FluentErfolg;
  const PinselSchluessel FluentWarnung;
  const PinselSchluessel FluentKnopfFlaeche;
 private:
  ThemeFarben();
  // Leaving out the Fluent… members keeps the two colour lists disjoint: walking both meets 33 +
  // 143 = 176 keys once each, where listing them here too would visit 33 of them twice.
  std::vector<const RessourcenSchluesselBasis*> liste_;
};

// The 130 keys of sizes, spacings, radii, counts, flags, the code font and two glyphs,
// grouped by control family; the general sizes come last.
struct ThemeMasse {
  // Unlike ThemeFarben this holder has no reference member to another one, so its declaration sets
  // no order between sizes and colours.
  static const ThemeMasse& Alle();
  std::span<const RessourcenSchluesselBasis* const> get_Liste() const noexcept { return liste_; }

  // Strings and path geometries are keyed as const T, like the brushes, whereas numbers, flags,
  // CornerRadius and Thickness are keyed by the plain type. A lookup has to name the type exactly
  // as it is declared here.
  const Schluessel<const std::u16string> CodeSchriftfamilie;
  const Schluessel<double> CodeSchriftgroesse;
  const Schluessel<CornerRadius> AndockReiterRadius;
  const Schluessel<CornerRadius> AndockFensterRadius;
  const Schluessel<double> AndockLinie;
  const Schluessel<double> ChipHoehe;
  const Schluessel<CornerRadius> ChipRadius;
  const Schluessel<double> ChipAbstand;
  const Schluessel<double> SegmentHoehe;
  const Schluessel<CornerRadius> SegmentRadius;
  const Schluessel<bool> SegmentSchieber;
  const Schluessel<bool> SegmentHaken;
  const Schluessel<double> BereichsreglerGriffGroesse;
  const Schluessel<double> BereichsreglerDicke;
  const Schluessel<double> BewertungGroesse;
  const Schluessel<double> BewertungAbstand;
  const Schluessel<double> IconGroesse;
  // One of two keys whose value is a path geometry; the other is ZeitfeldKnopfSymbol. They are
  // separate entries, so replacing one drawing leaves the other.
  const Schluessel<const graphics::PathGeometry> DatumsfeldKnopfSymbol;
  const Schluessel<double> DatumsfeldKnopfBreite;
  const Schluessel<double> DatumsfeldDrehknopfBreite;
  const Schluessel<CornerRadius> DatumsklappeRadius;
  const Schluessel<double> DatumsklappeAbstand;
  const Schluessel<bool> DatumsklappeSchatten;
  const Schluessel<double> DialogBreiteMin;
  const Schluessel<double> DialogBreiteMax;
  // A plain double, as is KalenderZellRadius, while the other radii in this holder are
  // CornerRadius. The key therefore cannot stand in where a CornerRadius key is expected.
  const Schluessel<double> DialogEckenRadius;
  // Names ending in Abstand come in both types: this one is a Thickness, the next a double, and so
  // are ChipAbstand and DatumsklappeAbstand. The declared type decides, not the name.
  const Schluessel<Thickness> DialogAbstand;
  const Schluessel<double> DialogKnopfAbstand;
  // Five independent flags, up to DialogTextknoepfe. The types rule out none of the 32
  // combinations, so code that reads them has to cope with each.
  const Schluessel<bool> DialogBestaetigenZuletzt;
  const Schluessel<bool> DialogTitelImInhalt;
  const Schluessel<bool> DialogTextMittig;
  const Schluessel<bool> DialogKnoepfeGestapelt;
  const Schluessel<bool> DialogTextknoepfe;
  const Schluessel<double> DrehknopfBreite;
  const Schluessel<double> DrehknopfSymbolGroesse;
  const Schluessel<bool> DrehknopfGeteilt;
  const Schluessel<bool> DrehknopfUebereinander;
  const Schluessel<bool> DrehknopfPlusMinus;
  const Schluessel<double> FeldHoehe;
  const Schluessel<Thickness> FeldAbstand;
  const Schluessel<CornerRadius> FeldRadius;
  // Not the same key as FokusDicke or FokusInnenDicke near the end; changing those leaves this
  // thickness alone.
  const Schluessel<double> FokuslinieDicke;
  const Schluessel<double> GriffGroesse;
  const Schluessel<double> ReglerPunkt;
  const Schluessel<double> BalkenLinie;
  const Schluessel<double> BalkenAnzeiger;
  const Schluessel<double> KippBreite;
  const Schluessel<double> KippHoehe;
  const Schluessel<double> KippKnopf;
  const Schluessel<CornerRadius> FarbflaecheRadius;
  const Schluessel<double> FarbauswahlRing;
  const Schluessel<double> FarbreglerHoehe;
  const Schluessel<CornerRadius> FarbreglerRadius;
  const Schluessel<double> FarbfeldGroesse;
  const Schluessel<CornerRadius> FarbfeldRadius;
  const Schluessel<double> FarbfeldAbstand;
  const Schluessel<double> FarbvorschauHoehe;
  const Schluessel<double> FarbwahlKlappeBreite;
  const Schluessel<double> GitterZeileHoehe;
  const Schluessel<double> GitterKopfHoehe;
  const Schluessel<Thickness> GitterZellAbstand;
  // Fifteen keys, up to KalenderFettGewicht, complete the calendar's brushes in ThemeFarben. They
  // mix four types: double, bool, std::int32_t and one Thickness, KalenderRandDicke, beside the
  // plain double KalenderRingDicke.
  const Schluessel<double> KalenderZelle;
  const Schluessel<double> KalenderZellRadius;
  const Schluessel<bool> KalenderHeuteGefuellt;
  const Schluessel<bool> KalenderGesperrtDurchgestrichen;
  // One of three integer keys, with KalenderFettGewicht and WalzeZeilen. A value for them has to
  // be stored as std::int32_t, not as double like the sizes around them.
  const Schluessel<std::int32_t> KalenderWochentagLaenge;
  const Schluessel<bool> KalenderTitelOben;
  const Schluessel<bool> KalenderBereichAlsBand;
  const Schluessel<bool> KalenderWochentagGross;
  const Schluessel<bool> KalenderHeuteFett;
  const Schluessel<bool> KalenderAuswahlFett;
  const Schluessel<bool> KalenderWochenKopf;
  const Schluessel<double> KalenderRingDicke;
  const Schluessel<Thickness> KalenderRandDicke;
  const Schluessel<bool> KalenderZustandAlsRand;
  const Schluessel<std::int32_t> KalenderFettGewicht;
  const Schluessel<double> KlappknopfTrennerAbstand;
  const Schluessel<double> KlappknopfPfeilBreite;
  const Schluessel<CornerRadius> KlappknopfKlappeRadius;
  const Schluessel<bool> KlappknopfKlappeSchatten;
  const Schluessel<CornerRadius> LeisteRadius;
  const Schluessel<CornerRadius> BenachrichtigungRadius;
  const Schluessel<CornerRadius> SnackbarRadius;
  const Schluessel<CornerRadius> KarteRadius;
  const Schluessel<double> ZeileHoehe;
  const Schluessel<Thickness> ZeileAbstand;
  const Schluessel<Thickness> BaumAbstand;
  const Schluessel<Thickness> MenueAbstand;
  const Schluessel<CornerRadius> ZeileRadius;
  const Schluessel<double> MarkeBreite;
  const Schluessel<double> MarkeHoehe;
  const Schluessel<double> Einrueckung;
  const Schluessel<CornerRadius> KlappRadius;
  const Schluessel<Thickness> KlappAbstand;
  const Schluessel<double> ReiterHoehe;
  const Schluessel<double> ReiterStrich;
  const Schluessel<double> TeilerBreite;
  const Schluessel<double> TeilerTreffer;
  const Schluessel<double> TeilerGriffLaenge;
  const Schluessel<bool> VerweisKnopfUnterstrichen;
  const Schluessel<CornerRadius> VorschlagEckenRadius;
  const Schluessel<bool> VorschlagSchatten;
  const Schluessel<CornerRadius> SuchfeldEckenRadius;
  const Schluessel<bool> SuchsymbolRechts;
  const Schluessel<const graphics::PathGeometry> ZeitfeldKnopfSymbol;
  const Schluessel<double> WalzeZeilenHoehe;
  const Schluessel<std::int32_t> WalzeZeilen;
  const Schluessel<double> ZeitklappeBreite;
  const Schluessel<bool> ZeitklappeKnopfleiste;
  // The general sizes start here. A family key such as ChipRadius is an object of its own, so a
  // value stored under Eckenradius is not found with it; a family that should follow the general
  // radius needs the value stored under its own key too.
  const Schluessel<CornerRadius> Eckenradius;
  const Schluessel<double> Schaltflaechenhoehe;
  const Schluessel<Thickness> Innenabstand;
  const Schluessel<Thickness> Randdicke;
  const Schluessel<double> Kaestchen;
  const Schluessel<CornerRadius> KaestchenRadius;
  const Schluessel<CornerRadius> KreisRadius;
  const Schluessel<Thickness> KaestchenRand;
  const Schluessel<double> Punkt;
  const Schluessel<Thickness> AuswahlAbstand;
  const Schluessel<double> FokusDicke;
  const Schluessel<double> FokusInnenDicke;
  const Schluessel<double> FokusAbstand;
  const Schluessel<double> Leistendicke;
  const Schluessel<double> Griffdicke;
  const Schluessel<double> GriffdickeUeber;
  const Schluessel<CornerRadius> GriffRadius;
  const Schluessel<CornerRadius> QuickInfoRadius;
  const Schluessel<Thickness> QuickInfoAbstand;
  const Schluessel<double> QuickInfoSchrift;
  const Schluessel<double> QuickInfoBreite;
 private:
  ThemeMasse();
  // Holds keys of seven value types side by side, which is why the entries are base pointers; the
  // typed members are the way to a key whose value type is known at compile time.
  std::vector<const RessourcenSchluesselBasis*> liste_;
};

}  // namespace ostrel::ui
