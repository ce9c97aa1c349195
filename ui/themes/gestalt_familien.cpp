// The family writers: each stores the sizes, flags and colours that the templates and
// controls of one family look up. Colours are constants, the very brush of an entry
// written before (palette or an earlier family), or an entry's colour with another alpha.
#include "ui/controls/symbole.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/gestalt.h"
#include "ui/themes/gestalt_intern.h"
#include "ui/themes/gestalt_tabellen_intern.h"

namespace ostrel::ui {

using namespace gestalt;

// Reads nothing from the dictionary, so it can run on its own; TrageEingabe also calls it as a
// part of its family. The brush is black at alpha 0x9E (158/255, about 62 %) in a light theme and
// white at 0xC5 (about 77 %) in a dark one.
void Gestalt::TragePlatzhalter(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& F = ThemeFarben::Alle();
  s.Konstante(F.PlatzhalterText, PlatzhalterText);
}

// Takes the theme by non-const reference, unlike the other writers here that get a theme, and
// hands it on to FluentEingabe::Trage. That call comes first, so for a key both sides write, the
// value set below is the one that stays. GriffGroesse stored here is looked up by
// TrageBereichsregler, which therefore belongs after this family.
void Gestalt::TrageEingabe(Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  // A theme of another design takes the input styles from here; Fluent registers them itself.
  if (t.get_Designart() != 1) FluentEingabe::Trage(t);
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  // M.FeldHoehe is the key, the bare FeldHoehe the table of the same name from namespace gestalt.
  // Mass deduces T from both, so a key and a table of different value types do not compile.
  s.Mass(M.FeldHoehe, FeldHoehe);
  s.Mass(M.FeldAbstand, FeldAbstand);
  s.Mass(M.FeldRadius, FeldRadius);
  s.Mass(M.FokuslinieDicke, FokuslinieDicke);
  s.Mass(M.GriffGroesse, GriffGroesse);
  s.Mass(M.ReglerPunkt, ReglerPunkt);
  s.Mass(M.BalkenLinie, BalkenLinie);
  s.Mass(M.BalkenAnzeiger, BalkenAnzeiger);
  s.Mass(M.KippBreite, KippBreite);
  s.Mass(M.KippHoehe, KippHoehe);
  s.Mass(M.KippKnopf, KippKnopf);
  // The nested call opens a second Schreiber on the same dictionary. A Schreiber buffers nothing,
  // so the entry is in place as soon as the call returns.
  TragePlatzhalter(t, kontrast);
  // Hands over an empty brush pointer instead of a colour, the same value Wie passes on when its
  // source has no brush. No table holds a constant for this key.
  s.Leer(F.FeldRandFokus);
}

// Later families copy brushes written here: TrageTeiler takes Trennlinie; TrageDatumsfelder,
// TrageVorschlaege and TrageKlappknoepfe take KlappFlaeche and KlappRand. Run it before them, or
// they copy an empty or outdated brush. FluentTextPrimaer and FluentAkzent have to be stored
// before this method starts.
void Gestalt::TrageListen(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.ZeileHoehe, ZeileHoehe);
  s.Mass(M.ZeileAbstand, ZeileAbstand);
  s.Mass(M.BaumAbstand, BaumAbstand);
  s.Mass(M.MenueAbstand, MenueAbstand);
  s.Mass(M.ZeileRadius, ZeileRadius);
  s.Mass(M.MarkeBreite, MarkeBreite);
  s.Mass(M.MarkeHoehe, MarkeHoehe);
  s.Mass(M.Einrueckung, Einrueckung);
  s.Mass(M.KlappRadius, KlappRadius);
  s.Mass(M.KlappAbstand, KlappAbstand);
  s.Mass(M.ReiterHoehe, ReiterHoehe);
  s.Mass(M.ReiterStrich, ReiterStrich);
  s.Konstante(F.ZeileUeber, ZeileUeber);
  s.Konstante(F.ZeileGewaehlt, ZeileGewaehlt);
  s.Konstante(F.ZeileGewaehltUeber, ZeileGewaehltUeber);
  // Wie looks the source up now and stores the brush it finds, not a link between the two keys. If
  // FluentTextPrimaer is replaced later, this entry keeps the old brush until the family is
  // written again.
  s.Wie(F.ZeileGewaehltText, F.FluentTextPrimaer);
  s.Konstante(F.KlappFlaeche, KlappFlaeche);
  s.Konstante(F.KlappRand, KlappRand);
  s.Konstante(F.Trennlinie, Trennlinie);
  s.Wie(F.ZeileMarke, F.FluentAkzent);
  // Reads an entry this method wrote itself, so it has to stay below the Konstante call for
  // ZeileUeber. Focused and hovered rows then share one brush object.
  s.Wie(F.ZeileFokus, F.ZeileUeber);
  s.Wie(F.ZeileFokusText, F.FluentTextPrimaer);
}

// Icons follow the text colours: both brushes are the palette's text brushes, so the palette must
// be stored first. Only the size, 16, comes from a table.
void Gestalt::TrageBilder(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.IconGroesse, IconGroesse);
  s.Wie(F.Icon, F.FluentTextPrimaer);
  s.Wie(F.IconAus, F.FluentTextAus);
}

// Every colour is a table constant picked by the theme's dark flag, so this family depends on no
// earlier one. The other side of that: a changed palette does not reach the grid.
void Gestalt::TrageGitter(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.GitterZeileHoehe, GitterZeileHoehe);
  s.Mass(M.GitterKopfHoehe, GitterKopfHoehe);
  s.Mass(M.GitterZellAbstand, GitterZellAbstand);
  s.Konstante(F.GitterFlaeche, GitterFlaeche);
  s.Konstante(F.GitterLinie, GitterLinie);
  s.Konstante(F.GitterKopf, GitterKopf);
  s.Konstante(F.GitterKopfText, GitterKopfText);
  s.Konstante(F.GitterKopfUeber, GitterKopfUeber);
  s.Konstante(F.GitterKopfGedrueckt, GitterKopfGedrueckt);
  s.Konstante(F.GitterZeileAbwechselnd, GitterZeileAbwechselnd);
}

// Uses all three colour sources: a copy of Trennlinie from TrageListen, table constants, and the
// palette's accent with less alpha. Both the palette and TrageListen must have run.
void Gestalt::TrageTeiler(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.TeilerBreite, TeilerBreite);
  s.Mass(M.TeilerTreffer, TeilerTreffer);
  s.Mass(M.TeilerGriffLaenge, TeilerGriffLaenge);
  s.Wie(F.TeilerFlaeche, F.Trennlinie);
  s.Konstante(F.TeilerGriff, TeilerGriff);
  s.Konstante(F.TeilerUeber, TeilerUeber);
  // 0x99 is 153 of 255, so 60 % opacity: an accent of 0xFF0067C0 gives 0x990067C0. Anteil makes a
  // new brush, which leaves the shared accent brush as it is for its other users.
  s.Anteil(F.TeilerGedrueckt, F.FluentAkzent, 0x99);
  s.Konstante(F.TeilerVorschau, TeilerVorschau);
}

// The link colours are constants and not derived from FluentAkzent, so a theme with another accent
// keeps them. To tie links to the accent, these calls would have to become Wie or Anteil and run
// after the palette.
void Gestalt::TrageVerweise(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.VerweisKnopfUnterstrichen, VerweisKnopfUnterstrichen);
  s.Konstante(F.Verweis, Verweis);
  s.Konstante(F.VerweisUeber, VerweisUeber);
  s.Konstante(F.VerweisGedrueckt, VerweisGedrueckt);
  s.Konstante(F.VerweisBesucht, VerweisBesucht);
}

// Needs no earlier entries. Mass also carries the yes/no switches of the dialog layout; their
// tables hold false, and that false is stored like any other value, so a lookup finds an entry.
void Gestalt::TrageDialoge(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.DialogBreiteMin, DialogBreiteMin);
  s.Mass(M.DialogBreiteMax, DialogBreiteMax);
  s.Mass(M.DialogEckenRadius, DialogEckenRadius);
  s.Mass(M.DialogAbstand, DialogAbstand);
  s.Mass(M.DialogKnopfAbstand, DialogKnopfAbstand);
  s.Mass(M.DialogBestaetigenZuletzt, DialogBestaetigenZuletzt);
  s.Mass(M.DialogTitelImInhalt, DialogTitelImInhalt);
  s.Mass(M.DialogTextMittig, DialogTextMittig);
  s.Mass(M.DialogKnoepfeGestapelt, DialogKnoepfeGestapelt);
  s.Mass(M.DialogTextknoepfe, DialogTextknoepfe);
  s.Konstante(F.DialogFlaeche, DialogFlaeche);
  s.Konstante(F.DialogRand, DialogRand);
  s.Konstante(F.DialogFussFlaeche, DialogFussFlaeche);
  s.Konstante(F.DialogAbdunklung, DialogAbdunklung);
  s.Konstante(F.SymbolInfo, SymbolInfo);
  s.Konstante(F.SymbolWarnung, SymbolWarnung);
  s.Konstante(F.SymbolFehler, SymbolFehler);
  s.Konstante(F.SymbolFrage, SymbolFrage);
  s.Konstante(F.DialogKopfbandBlau, DialogKopfbandBlau);
  s.Konstante(F.DialogKopfbandGrau, DialogKopfbandGrau);
  s.Konstante(F.DialogKopfbandGelb, DialogKopfbandGelb);
  s.Konstante(F.DialogKopfbandRot, DialogKopfbandRot);
  s.Konstante(F.DialogKopfbandGruen, DialogKopfbandGruen);
  s.Konstante(F.DialogKopfbandText, DialogKopfbandText);
}

// Apart from KalenderRand the colours come from palette entries, so the palette must be stored
// first. Text, area and edge of a day state have separate keys; when one changes, check the others
// of that state, since for example KalenderHeuteText is the text-on-accent brush and relies on
// KalenderHeuteFlaeche being the accent.
void Gestalt::TrageKalender(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Wie(F.KalenderFlaeche, F.FluentFensterHintergrund);
  s.Konstante(F.KalenderRand, KalenderRand);
  s.Wie(F.KalenderTitelText, F.FluentTextPrimaer);
  s.Wie(F.KalenderWochentagText, F.FluentTextSekundaer);
  s.Wie(F.KalenderTagText, F.FluentTextPrimaer);
  s.Wie(F.KalenderAndererMonatText, F.FluentTextSekundaer);
  s.Wie(F.KalenderTagUeber, F.FluentFlaecheUeber);
  s.Wie(F.KalenderTagGedrueckt, F.FluentFlaecheGedrueckt);
  // Copies KalenderRand from above, whose table value is 0x00000000. A selected day thus gets a
  // fully transparent area, and its accent colour sits in KalenderAuswahlRand. Giving KalenderRand
  // a visible colour would fill the selected day too.
  s.Wie(F.KalenderAuswahlFlaeche, F.KalenderRand);
  s.Wie(F.KalenderAuswahlText, F.FluentTextPrimaer);
  s.Wie(F.KalenderAuswahlRand, F.FluentAkzent);
  s.Wie(F.KalenderHeuteFlaeche, F.FluentAkzent);
  s.Wie(F.KalenderHeuteText, F.FluentTextAufAkzent);
  s.Wie(F.KalenderHeuteRand, F.FluentTextAufAkzent);
  s.Wie(F.KalenderGesperrtText, F.FluentTextAus);
  s.Wie(F.KalenderWocheText, F.FluentTextSekundaer);
  // 0x33 is 51 of 255, a 20 % tint of the accent.
  s.Anteil(F.KalenderBereichFlaeche, F.FluentAkzent, 0x33);
  s.Mass(M.KalenderZelle, KalenderZelle);
  s.Mass(M.KalenderZellRadius, KalenderZellRadius);
  s.Mass(M.KalenderHeuteGefuellt, KalenderHeuteGefuellt);
  s.Mass(M.KalenderGesperrtDurchgestrichen, KalenderGesperrtDurchgestrichen);
  s.Mass(M.KalenderWochentagLaenge, KalenderWochentagLaenge);
  s.Mass(M.KalenderTitelOben, KalenderTitelOben);
  s.Mass(M.KalenderBereichAlsBand, KalenderBereichAlsBand);
  s.Mass(M.KalenderWochentagGross, KalenderWochentagGross);
  s.Mass(M.KalenderHeuteFett, KalenderHeuteFett);
  s.Mass(M.KalenderAuswahlFett, KalenderAuswahlFett);
  s.Mass(M.KalenderWochenKopf, KalenderWochenKopf);
  s.Mass(M.KalenderRingDicke, KalenderRingDicke);
  s.Mass(M.KalenderRandDicke, KalenderRandDicke);
  s.Mass(M.KalenderZustandAlsRand, KalenderZustandAlsRand);
  s.Mass(M.KalenderFettGewicht, KalenderFettGewicht);
}

// Area and border of the drop-down are the brushes TrageListen stored under KlappFlaeche and
// KlappRand, so that family comes first. The radius is a table value of its own and does not
// follow KlappRadius.
void Gestalt::TrageDatumsfelder(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  // The symbol does not vary by design and has no table, so it bypasses Mass and goes straight
  // into the dictionary. The template argument is spelled out as const PathGeometry to fix the
  // entry's type.
  s.d.Setze<const graphics::PathGeometry>(M.DatumsfeldKnopfSymbol, Symbole::Kalender());
  s.Mass(M.DatumsfeldKnopfBreite, DatumsfeldKnopfBreite);
  s.Mass(M.DatumsfeldDrehknopfBreite, DatumsfeldDrehknopfBreite);
  s.Mass(M.DatumsklappeRadius, DatumsklappeRadius);
  s.Mass(M.DatumsklappeAbstand, DatumsklappeAbstand);
  s.Mass(M.DatumsklappeSchatten, DatumsklappeSchatten);
  s.Wie(F.DatumsklappeFlaeche, F.KlappFlaeche);
  s.Wie(F.DatumsklappeRand, F.KlappRand);
  s.Wie(F.SegmentAuswahlFlaeche, F.FluentAkzent);
  s.Wie(F.SegmentAuswahlText, F.FluentTextAufAkzent);
  s.Wie(F.SegmentPlatzhalterText, F.FluentTextSekundaer);
}

// Needs only the palette, no other family. The selected row pairs FluentAkzent with
// FluentTextAufAkzent; change both together to keep the text readable.
void Gestalt::TrageZeitauswahl(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.d.Setze<const graphics::PathGeometry>(M.ZeitfeldKnopfSymbol, Symbole::Uhrzeit());
  s.Mass(M.WalzeZeilenHoehe, WalzeZeilenHoehe);
  s.Mass(M.WalzeZeilen, WalzeZeilen);
  s.Mass(M.ZeitklappeBreite, ZeitklappeBreite);
  s.Mass(M.ZeitklappeKnopfleiste, ZeitklappeKnopfleiste);
  s.Wie(F.WalzeAuswahlFlaeche, F.FluentAkzent);
  s.Wie(F.WalzeAuswahlText, F.FluentTextAufAkzent);
  s.Wie(F.WalzeText, F.FluentTextPrimaer);
  s.Wie(F.WalzeTextAus, F.FluentTextAus);
}

// The area without focus gets the same accent brush as the one with focus, so the two states do
// not differ in colour. No sizes belong to this family, hence no ThemeMasse.
void Gestalt::TrageTextauswahl(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& F = ThemeFarben::Alle();
  s.Wie(F.TextauswahlFlaeche, F.FluentAkzent);
  s.Wie(F.TextauswahlText, F.FluentTextAufAkzent);
  s.Wie(F.TextauswahlFlaecheOhneFokus, F.FluentAkzent);
}

// Runs after TrageListen because of KlappFlaeche and KlappRand. The search field itself uses the
// plain palette surface and border instead, so restyling the drop-downs leaves the field alone.
void Gestalt::TrageVorschlaege(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.VorschlagEckenRadius, VorschlagEckenRadius);
  s.Mass(M.VorschlagSchatten, VorschlagSchatten);
  s.Mass(M.SuchfeldEckenRadius, SuchfeldEckenRadius);
  s.Mass(M.SuchsymbolRechts, SuchsymbolRechts);
  s.Wie(F.VorschlagFlaeche, F.KlappFlaeche);
  s.Wie(F.VorschlagRand, F.KlappRand);
  s.Wie(F.VorschlagTrefferText, F.FluentTextPrimaer);
  s.Wie(F.SuchsymbolFarbe, F.FluentTextSekundaer);
  s.Wie(F.LoeschknopfFarbe, F.FluentTextSekundaer);
  s.Wie(F.SuchfeldFlaeche, F.FluentFlaeche);
  s.Wie(F.SuchfeldRand, F.FluentRand);
}

// The drop-down reuses KlappFlaeche and KlappRand and so needs TrageListen first, while the
// separator and the switched-on state come from the palette.
void Gestalt::TrageKlappknoepfe(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.KlappknopfTrennerAbstand, KlappknopfTrennerAbstand);
  s.Mass(M.KlappknopfPfeilBreite, KlappknopfPfeilBreite);
  s.Mass(M.KlappknopfKlappeRadius, KlappknopfKlappeRadius);
  s.Mass(M.KlappknopfKlappeSchatten, KlappknopfKlappeSchatten);
  s.Wie(F.KlappknopfTrenner, F.FluentRand);
  s.Wie(F.KlappknopfKlappeFlaeche, F.KlappFlaeche);
  s.Wie(F.KlappknopfKlappeRand, F.KlappRand);
  s.Wie(F.UmschaltknopfAn, F.FluentAkzent);
}

// Chips have a border key of their own for the selected state; segments have none, only area and
// text change with the selection and SegmentRand applies to both. Everything but the sizes and
// switches is a palette brush.
void Gestalt::TrageAuswahlknoepfe(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.ChipHoehe, ChipHoehe);
  s.Mass(M.ChipRadius, ChipRadius);
  s.Mass(M.ChipAbstand, ChipAbstand);
  s.Mass(M.SegmentHoehe, SegmentHoehe);
  s.Mass(M.SegmentRadius, SegmentRadius);
  s.Mass(M.SegmentSchieber, SegmentSchieber);
  s.Mass(M.SegmentHaken, SegmentHaken);
  s.Wie(F.ChipFlaeche, F.FluentFlaeche);
  s.Wie(F.ChipRand, F.FluentRand);
  s.Wie(F.ChipText, F.FluentTextPrimaer);
  s.Wie(F.ChipFlaecheGewaehlt, F.FluentAkzent);
  s.Wie(F.ChipRandGewaehlt, F.FluentAkzent);
  s.Wie(F.ChipTextGewaehlt, F.FluentTextAufAkzent);
  s.Wie(F.SegmentFlaeche, F.FluentFlaeche);
  s.Wie(F.SegmentRand, F.FluentRand);
  s.Wie(F.SegmentText, F.FluentTextPrimaer);
  s.Wie(F.SegmentFlaecheGewaehlt, F.FluentAkzent);
  s.Wie(F.SegmentTextGewaehlt, F.FluentTextAufAkzent);
  s.Wie(F.SegmentTrenner, F.FluentRand);
}

// Sets only the hover area and the separator line; there is no key here for a resting or pressed
// area. The three switches choose the button layout and are all false in the tables.
void Gestalt::TrageDrehknoepfe(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.DrehknopfBreite, DrehknopfBreite);
  s.Mass(M.DrehknopfSymbolGroesse, DrehknopfSymbolGroesse);
  s.Mass(M.DrehknopfGeteilt, DrehknopfGeteilt);
  s.Mass(M.DrehknopfUebereinander, DrehknopfUebereinander);
  s.Mass(M.DrehknopfPlusMinus, DrehknopfPlusMinus);
  s.Wie(F.DrehknopfFlaecheUeber, F.FluentFlaecheUeber);
  s.Wie(F.DrehknopfTrenner, F.FluentRand);
}

void Gestalt::TrageBereichsregler(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.BereichsreglerDicke, BereichsreglerDicke);
  // Takes the handle size already stored under GriffGroesse and uses the table only when there is
  // none. With 24 stored there, Gefunden fills all columns with 24 and Mass writes 24 whatever the
  // column; with nothing stored it writes the table's 20.
  s.Mass(M.BereichsreglerGriffGroesse, s.Gefunden(M.GriffGroesse, BereichsreglerGriffGroesse));
  s.Wie(F.BereichsreglerSpur, F.FluentAkzent);
  s.Wie(F.BereichsreglerSpurAus, F.FluentTextAus);
  s.Wie(F.BereichsreglerBahn, F.FluentRandStark);
}

// The preview uses the accent's hover shade, so it stands apart from the filled stars in
// FluentAkzent.
void Gestalt::TrageBewertung(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.BewertungGroesse, BewertungGroesse);
  s.Mass(M.BewertungAbstand, BewertungAbstand);
  s.Wie(F.BewertungStern, F.FluentAkzent);
  s.Wie(F.BewertungLeer, F.FluentTextSekundaer);
  s.Wie(F.BewertungVorschau, F.FluentAkzentUeber);
  s.Wie(F.BewertungAus, F.FluentTextAus);
}

// The two Schachbrett colours are constants, so the pattern stays neutral whatever the palette's
// accent.
void Gestalt::TrageFarbwahl(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.FarbflaecheRadius, FarbflaecheRadius);
  s.Mass(M.FarbauswahlRing, FarbauswahlRing);
  s.Mass(M.FarbreglerHoehe, FarbreglerHoehe);
  s.Mass(M.FarbreglerRadius, FarbreglerRadius);
  s.Mass(M.FarbfeldGroesse, FarbfeldGroesse);
  s.Mass(M.FarbfeldRadius, FarbfeldRadius);
  s.Mass(M.FarbfeldAbstand, FarbfeldAbstand);
  s.Mass(M.FarbvorschauHoehe, FarbvorschauHoehe);
  s.Mass(M.FarbwahlKlappeBreite, FarbwahlKlappeBreite);
  s.Wie(F.FarbflaecheRand, F.FluentRand);
  s.Konstante(F.Schachbrett1, Schachbrett1);
  s.Konstante(F.Schachbrett2, Schachbrett2);
}

// Writes FluentErfolg and FluentWarnung, which look like palette keys but get their constants
// here. A family that copies them with Wie has to run after this one.
void Gestalt::TrageLeisten(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.LeisteRadius, LeisteRadius);
  s.Mass(M.BenachrichtigungRadius, BenachrichtigungRadius);
  s.Mass(M.SnackbarRadius, SnackbarRadius);
  s.Mass(M.KarteRadius, KarteRadius);
  s.Konstante(F.FluentErfolg, Erfolg);
  s.Konstante(F.FluentWarnung, Warnung);
}

// The active title pairs the accent with its text colour. AndockTitel and AndockLeiste share the
// hover surface brush, while the selected tab takes the plain surface and so stands out from the
// strip.
void Gestalt::TrageAndocken(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& M = ThemeMasse::Alle();
  const auto& F = ThemeFarben::Alle();
  s.Mass(M.AndockReiterRadius, AndockReiterRadius);
  s.Mass(M.AndockFensterRadius, AndockFensterRadius);
  s.Mass(M.AndockLinie, AndockLinie);
  s.Wie(F.AndockTitelAktiv, F.FluentAkzent);
  s.Wie(F.AndockTitelAktivText, F.FluentTextAufAkzent);
  s.Wie(F.AndockTitel, F.FluentFlaecheUeber);
  s.Wie(F.AndockReiterGewaehlt, F.FluentFlaeche);
  s.Wie(F.AndockLeiste, F.FluentFlaecheUeber);
}

// Only palette copies, no constants: if the palette is not stored yet, all three entries come out
// empty.
void Gestalt::TrageDiagramm(const Theme& t, [[maybe_unused]] const Systemfarben* kontrast) {
  Schreiber s(t);
  const auto& F = ThemeFarben::Alle();
  s.Wie(F.DiagrammKante, F.FluentTextSekundaer);
  s.Wie(F.DiagrammAuswahl, F.FluentAkzent);
  s.Wie(F.DiagrammHintergrund, F.FluentFensterHintergrund);
}

// Works on a bare dictionary and a design number, without a Theme. The false passed as the dark
// flag has no effect, as only sizes are written; a Konstante call added here would always pick the
// light colour.
void Gestalt::TrageMasse(ResourceDictionary& d, std::uint8_t designart) {
  Schreiber s(d, Spalte(designart), false);
  const auto& M = ThemeMasse::Alle();
  s.Mass(M.Eckenradius, Eckenradius);
  s.Mass(M.Schaltflaechenhoehe, Schaltflaechenhoehe);
  s.Mass(M.Innenabstand, Innenabstand);
  s.Mass(M.Randdicke, Randdicke);
  s.Mass(M.Kaestchen, Kaestchen);
  // Derived, not tabled: half of Kaestchen, 20 / 2 = 10, turns a box of that size into a circle.
  // If a design gets another Kaestchen, the radius follows.
  s.d.Setze<CornerRadius>(M.KreisRadius, CornerRadius(Kaestchen[s.spalte] / 2));
  s.Mass(M.KaestchenRadius, KaestchenRadius);
  s.Mass(M.KaestchenRand, KaestchenRand);
  s.Mass(M.Punkt, Punkt);
  s.Mass(M.AuswahlAbstand, AuswahlAbstand);
  s.Mass(M.FokusDicke, FokusDicke);
  s.Mass(M.FokusInnenDicke, FokusInnenDicke);
  s.Mass(M.FokusAbstand, FokusAbstand);
  s.Mass(M.Leistendicke, Leistendicke);
  s.Mass(M.Griffdicke, Griffdicke);
  s.Mass(M.GriffdickeUeber, GriffdickeUeber);
  s.Mass(M.GriffRadius, GriffRadius);
  s.Mass(M.QuickInfoRadius, QuickInfoRadius);
  s.Mass(M.QuickInfoAbstand, QuickInfoAbstand);
  s.Mass(M.QuickInfoSchrift, QuickInfoSchrift);
  s.Mass(M.QuickInfoBreite, QuickInfoBreite);
}

// Light or dark is decided by IstDunklerGrund from the dictionary, not by the theme's flag in
// s.dunkel, so the entries it reads must be written before.
void Gestalt::TrageCodeGrund(const Theme& t, const Systemfarben*) {
  Schreiber s(t);
  const auto& F = ThemeFarben::Alle();
  // There are only six code palettes for seven design columns, so the column is capped: 0 stays 0,
  // 6 becomes 5. Both arrays have the same type, so the reference binds to the table itself and
  // nothing is copied.
  const auto& palette = (IstDunklerGrund(s.d) ? CodeDunkel : CodeHell)[std::min<std::size_t>(Codepaletten - 1, static_cast<std::size_t>(s.spalte))];
  // The order is the contract with CodeHell0 and CodeDunkel0: entry i here receives colour i
  // there. The 8 in the loop has to match both lengths.
  const PinselSchluessel* ziele[] = {&F.CodeSchluesselwort, &F.CodeZeichenkette, &F.CodeZahl, &F.CodeKommentar, &F.CodeOperator, &F.CodeTyp, &F.CodeFunktion, &F.CodeVariable};
  for (std::size_t i = 0; i < 8; ++i) s.d.Setze<const graphics::Brush>(*ziele[i], Pinsel(palette[i]));
  graphics::BrushPtr text;
  // Unlike Wie, this writes only when the source exists; without FluentTextPrimaer an earlier
  // CodeBezeichner stays untouched.
  if (s.d.TryGet(F.FluentTextPrimaer, text)) s.d.Setze<const graphics::Brush>(F.CodeBezeichner, text);
}

// Uses the same test of the dictionary's ground as TrageCodeGrund, so both code colour sets switch
// to dark together. The design column in s.spalte is not used.
void Gestalt::TrageSemantisch(const Theme& t, const Systemfarben*) {
  Schreiber s(t);
  const auto& F = ThemeFarben::Alle();
  // Other designs would choose their own semantic colours; no theme of this system has one.
  const auto& palette = IstDunklerGrund(s.d) ? SemantischDunkel : SemantischHell;
  // Paired by index with SemantischHell and SemantischDunkel: CodeNamensraum takes entry 0,
  // CodeMakro entry 7, which is 0xFF6F008A on a light ground.
  const PinselSchluessel* ziele[] = {&F.CodeNamensraum, &F.CodeEigenschaft, &F.CodeParameter, &F.CodeKonstante, &F.CodeAufzaehlung, &F.CodeSchnittstelle, &F.CodeStruktur, &F.CodeMakro};
  for (std::size_t i = 0; i < 8; ++i) s.d.Setze<const graphics::Brush>(*ziele[i], Pinsel(palette[i]));
}

}  // namespace ostrel::ui
