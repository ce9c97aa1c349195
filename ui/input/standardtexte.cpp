#include "ui/input/standardtexte.h"

#include "ui/input/standardtexte_intern.h"

#include <atomic>

namespace ostrel::ui {

namespace {

using Tabelle = std::array<std::u16string_view, Standardtexte::Anzahl>;

constexpr Tabelle Deutsch = {
    u"OK",  // Ok
    u"Abbrechen",  // Abbrechen
    u"Ja",  // Ja
    u"Nein",  // Nein
    u"Wiederholen",  // Wiederholen
    u"Ignorieren",  // Ignorieren
    u"Beenden",  // Beenden
    u"Erneut versuchen",  // Erneut
    u"Weiter",  // Weiter
    u"Schliessen",  // Schliessen
    u"Hilfe",  // Hilfe
    u"Details einblenden",  // DetailsEin
    u"Details ausblenden",  // DetailsAus
    u"Teiler",  // Teiler
    u"Information",  // Information
    u"Warnung",  // Warnung
    u"Fehler",  // Fehler
    u"Frage",  // Frage
    u"Schild",  // Schild
    u"Kalender",  // Kalender
    u"Heute",  // Heute
    u"Vorheriger Monat",  // VorherigerMonat
    u"Nächster Monat",  // NaechsterMonat
    u"Vorheriges Jahr",  // VorherigesJahr
    u"Nächstes Jahr",  // NaechstesJahr
    u"Vorheriges Jahrzehnt",  // VorherigesJahrzehnt
    u"Nächstes Jahrzehnt",  // NaechstesJahrzehnt
    u"Ansicht wechseln",  // AnsichtWechseln
    u"Nicht verfügbar",  // NichtVerfuegbar
    u"Kalenderwoche",  // Kalenderwoche
    u"Kalender öffnen",  // KalenderOeffnen
    u"Datum wählen",  // DatumWaehlen
    u"Zeit wählen",  // ZeitWaehlen
    u"Tag",  // Tag
    u"Monat",  // Monat
    u"Jahr",  // Jahr
    u"Stunde",  // Stunde
    u"Minute",  // Minute
    u"Sekunde",  // Sekunde
    u"Tageszeit",  // Tageszeit
    u"Übernehmen",  // Uebernehmen
    u"Das Datum ist nicht lesbar.",  // DatumUnlesbar
    u"Das Datum liegt ausserhalb des erlaubten Bereichs.",  // DatumAusserhalb
    u"Dieses Datum ist nicht wählbar.",  // DatumGesperrt
    u"Die Zeit ist nicht lesbar.",  // ZeitUnlesbar
    u"Die Eingabe ist zu lang.",  // EingabeZuLang
    u"Suchen",  // Suchen
    u"Suche löschen",  // SucheLeeren
    u"Keine Treffer",  // KeineTreffer
    u"Vorschläge",  // Vorschlaege
    u"Weitere Optionen",  // WeitereOptionen
    u"Entfernen",  // Entfernen
    u"Kopieren",  // Kopieren
    u"Alles auswählen",  // AllesAuswaehlen
    u"Erhöhen",  // Erhoehen
    u"Verringern",  // Verringern
    u"Untergrenze",  // Untergrenze
    u"Obergrenze",  // Obergrenze
    u"Bewertung",  // Bewertung
    u"{0} von {1} Sternen",  // SterneVon
    u"Keine Bewertung",  // KeineBewertung
    u"Farbe",  // Farbe
    u"Farbe wählen",  // FarbeWaehlen
    u"Farbfläche",  // Farbflaeche
    u"Farbton",  // Farbton
    u"Sättigung",  // Saettigung
    u"Helligkeit",  // Helligkeit
    u"Deckkraft",  // Deckkraft
    u"Rot",  // Rot
    u"Grün",  // Gruen
    u"Blau",  // Blau
    u"Hexwert",  // Hexwert
    u"Farbpalette",  // Farbpalette
    u"Vorschau",  // Vorschau
    u"Die Eingabe ist unvollständig.",  // EingabeUnvollstaendig
    u"Dieses Zeichen ist hier nicht erlaubt.",  // ZeichenNichtErlaubt
    u"Der Farbwert ist nicht lesbar.",  // FarbeUnlesbar
    u"Kanäle",  // Farbkanaele
    u"Suchfeld",  // Suchfeld
    u"Drucken",  // Drucken
    u"Seite {0} von {1}",  // SeiteVon
    u"Vorherige Seite",  // VorherigeSeite
    u"Nächste Seite",  // NaechsteSeite
    u"Vergrössern",  // Vergroessern
    u"Verkleinern",  // Verkleinern
    u"Querformat",  // Querformat
    u"Papierformat",  // Papierformat
    u"Druckvorschau",  // Druckvorschau
    u"Farbe vom Bildschirm",  // Pipette
    u"Hinweis",  // Hinweis
    u"Erfolg",  // Erfolg
    u"{0} schliessen",  // InhaltSchliessen
    u"{0} andocken",  // InhaltAndocken
    u"{0} automatisch ausblenden",  // InhaltAusblenden
    u"Alle Reiter",  // AlleReiter
    u"Ersetzen",  // Ersetzen
    u"Alle ersetzen",  // AlleErsetzen
    u"Gross-/Kleinschreibung beachten",  // GrossKleinBeachten
    u"Nur ganze Wörter",  // GanzesWort
    u"Regulären Ausdruck verwenden",  // RegulaererAusdruck
    u"{0} von {1}",  // TrefferVon
    u"Gehe zu Zeile",  // GeheZuZeile
    u"Zeile (1–{0})",  // ZeileBis
    u"Nächster Treffer",  // NaechsterTreffer
    u"Voriger Treffer",  // VorigerTreffer
    u"Diagramm",  // Diagramm
    u"nach {0}",  // KanteNach
    u"von {0}",  // KanteVon
    u"Zurück",  // Zurueck
    u"Fertig stellen",  // FertigStellen
    u"Schritt {0} von {1}",  // SchrittVon
    u"Schritte",  // Schritte
    u"Verschiedenes",  // Verschiedenes
    u"Nach Kategorien",  // NachKategorien
    u"Alphabetisch",  // Alphabetisch
    u"Eigenschaften",  // Eigenschaften
    u"„{0}“ ist kein gültiger Wert.",  // UngueltigerWert
    u"Navigation",  // Navigation
    u"Aktualisieren",  // Aktualisieren
    u"Ziehgriff",  // Ziehgriff
    u"Reihe {0}",  // ReiheN
    u"Minimieren",  // Minimieren
    u"Maximieren",  // Maximieren
    u"Wiederherstellen",  // Wiederherstellen
    u"Schriftart",  // Schriftart
    u"Schriftschnitt",  // Schriftschnitt
    u"Schriftgrad",  // Schriftgrad
    u"Normal",  // Normal
    u"Kursiv",  // Kursiv
    u"Fett",  // Fett
    u"Fett kursiv",  // FettKursiv
    u"Unterstrichen",  // Unterstrichen
    u"Durchgestrichen",  // Durchgestrichen
    u"Befehlspalette",  // Befehlspalette
    u"Befehl eingeben",  // BefehlEingeben
    u"Nur in der Auswahl",  // NurInAuswahl
    u"Aktive Werkzeugfenster",  // AktiveWerkzeugfenster
    u"Aktive Dateien",  // AktiveDokumente
    u"Übersicht",  // Uebersichtskarte
    u"Übersicht des Texts",  // Minimap
    u"Navigator",  // Navigator
    u"Einstellungen",  // Einstellungen
    u"Zeile nach oben",  // ZeileHoch
    u"Zeile nach unten",  // ZeileRunter
    u"Zur Symbolleiste für den Schnellzugriff hinzufügen",  // ZumSchnellzugriffHinzufuegen
    u"Aus der Symbolleiste für den Schnellzugriff entfernen",  // AusSchnellzugriffEntfernen
    u"Knoten",  // Knoten
    u"Ein Knoten lässt sich nicht mit sich selbst verbinden.",  // VerbindungMitSichSelbst
    u"Diese Verbindung ist nicht erlaubt.",  // VerbindungNichtErlaubt
    u"Beschriftung",  // Beschriftung
    u"Verschieben",  // VerlaufVerschieben
    u"Grösse ändern",  // VerlaufGroesse
    u"Anlegen",  // VerlaufAnlegen
    u"Text ändern",  // VerlaufText
    u"Punkte ändern",  // VerlaufPunkte
    u"Löschen",  // VerlaufLoeschen
    u"Ausschneiden",  // VerlaufAusschneiden
    u"Einfügen",  // VerlaufEinfuegen
    u"Anordnen",  // VerlaufAnordnen
    u"Gruppe",  // Gruppe
    u"Ausrichten",  // VerlaufAusrichten
    u"Freihand",  // Freihand
    u"Haftnotiz",  // Haftnotiz
    u"Rahmen",  // Rahmen
    u"Bild",  // Bild
    u"Miniaturen",  // Miniaturen
    u"Lesezeichen",  // Lesezeichen
    u"Erster Datensatz",  // ErsterDatensatz
    u"Voriger Datensatz",  // VorigerDatensatz
    u"Nächster Datensatz",  // NaechsterDatensatz
    u"Letzter Datensatz",  // LetzterDatensatz
    u"Neuer Datensatz",  // NeuerDatensatz
    u"Datensatz löschen",  // DatensatzLoeschen
    u"Datensatz {0} von {1}",  // DatensatzVon
    u"„{0}“ ist ein Pflichtfeld.",  // Pflichtfeld
    u"Filter",  // Filter
    u"Zurücksetzen",  // Zuruecksetzen
    u"(leer)",  // LeererWert
    u"Vorgang",  // GanttVorgang
    u"Beginn",  // GanttBeginn
    u"Ende",  // GanttEnde
    u"Dauer",  // GanttDauer
    u"Fortschritt",  // GanttFortschritt
    u"{0} T",  // GanttTage
    u"KW {0}",  // GanttWoche
    u"Q{0}",  // GanttQuartal
    u"{0}, {1} bis {2}, {3} % erledigt",  // GanttBalken
    u"{0}, Meilenstein am {1}",  // GanttMeilenstein
    u"Zeitachse",  // Zeitachse
    u"Ressourcen",  // Ressourcen
    u"Arbeitswoche",  // Arbeitswoche
    u"Woche",  // Woche
    u"Planung",  // Planung
    u"Ganztägig",  // Ganztaegig
    u"Termin",  // Termin
    u"{0}, {1} bis {2}",  // TerminVon
    u"{0} von höchstens {1}",  // WipUeberschritten
    u"Spalte einklappen",  // SpalteEinklappen
    u"Spalte aufklappen",  // SpalteAufklappen
    u"Karte",  // Karte
    u"{0}, Spalte {1}",  // KarteIn
    u"Gesamt",  // Gesamt
    u"Felder",  // Felder
    u"Spalten",  // Spalten
    u"Zeilen",  // Zeilen
    u"Werte",  // Werte
    u"Rechtschreibung",  // Rechtschreibung
    u"Ändern",  // Aendern
    u"Alle ändern",  // AlleAendern
    u"Alle ignorieren",  // AlleIgnorieren
    u"Zum Wörterbuch hinzufügen",  // ZumWoerterbuch
    u"Nicht im Wörterbuch",  // NichtImWoerterbuch
    u"Die Rechtschreibprüfung ist abgeschlossen.",  // RechtschreibungFertig
    u"Ausschneiden",  // Ausschneiden
    u"Einfügen",  // Einfuegen
    u"Keine Vorschläge",  // KeineVorschlaege
    u"{0}, Spalte {1}, Stelle {2} von {3}",  // KarteAnStelle
    u"Nach rechts kopieren",  // NachRechtsKopieren
    u"Nach links kopieren",  // NachLinksKopieren
    u"Zeile kopieren",  // ZeileKopieren
    u"Abschnitt kopieren",  // AbschnittKopieren
    u"Einrückung erhöhen",  // EinrueckungErhoehen
    u"Einrückung verringern",  // EinrueckungVerringern
    u"Nächster Unterschied",  // NaechsterUnterschied
    u"Voriger Unterschied",  // VorigerUnterschied
    u"{0} gefilterte Zeilen",  // ZeilenAusgeblendet
    u"1 gefilterte Zeile",  // ZeileAusgeblendet
    u"Meldung",  // VerlaufMeldung
    u"Autor",  // VerlaufAutor
    u"Datum",  // VerlaufDatum
    u"ID",  // VerlaufId
    u"Commitverlauf",  // Commitverlauf
    u"{0} unterschiedliche Abschnitte",  // VergleichAbschnitte
    u"1 unterschiedlicher Abschnitt",  // VergleichAbschnitt
    u"Identisch",  // VergleichIdentisch
    u"Unwichtig",  // VergleichUnwichtig
    u"Geändert",  // VergleichGeaendert
    u"Nur links",  // VergleichNurLinks
    u"Nur rechts",  // VergleichNurRechts
    u"Einfügen",  // Einfuegemodus
    u"Überschreiben",  // Ueberschreibmodus
    u"Ladezeit: {0} Sekunden",  // Ladezeit
    u"Wird verglichen…",  // WirdVerglichen
    u"Branch/Tag",  // VerlaufVerweise
    u"Graph",  // VerlaufGraph
    u"Geänderte Dateien",  // Aenderungsbaum
    u"Fixierter Bildlauf: Zeile {0} – klicken springt hin",  // FixierteZeile
    u"Branchen und Tags",  // Zweigbaum
};

constexpr Tabelle Englisch = {
    u"OK",  // Ok
    u"Cancel",  // Abbrechen
    u"Yes",  // Ja
    u"No",  // Nein
    u"Retry",  // Wiederholen
    u"Ignore",  // Ignorieren
    u"Abort",  // Beenden
    u"Try again",  // Erneut
    u"Continue",  // Weiter
    u"Close",  // Schliessen
    u"Help",  // Hilfe
    u"Show details",  // DetailsEin
    u"Hide details",  // DetailsAus
    u"Splitter",  // Teiler
    u"Information",  // Information
    u"Warning",  // Warnung
    u"Error",  // Fehler
    u"Question",  // Frage
    u"Shield",  // Schild
    u"Calendar",  // Kalender
    u"Today",  // Heute
    u"Previous month",  // VorherigerMonat
    u"Next month",  // NaechsterMonat
    u"Previous year",  // VorherigesJahr
    u"Next year",  // NaechstesJahr
    u"Previous decade",  // VorherigesJahrzehnt
    u"Next decade",  // NaechstesJahrzehnt
    u"Change view",  // AnsichtWechseln
    u"Not available",  // NichtVerfuegbar
    u"Calendar week",  // Kalenderwoche
    u"Open calendar",  // KalenderOeffnen
    u"Choose date",  // DatumWaehlen
    u"Choose time",  // ZeitWaehlen
    u"Day",  // Tag
    u"Month",  // Monat
    u"Year",  // Jahr
    u"Hour",  // Stunde
    u"Minute",  // Minute
    u"Second",  // Sekunde
    u"AM/PM",  // Tageszeit
    u"Apply",  // Uebernehmen
    u"The date cannot be read.",  // DatumUnlesbar
    u"The date is outside the allowed range.",  // DatumAusserhalb
    u"This date cannot be chosen.",  // DatumGesperrt
    u"The time cannot be read.",  // ZeitUnlesbar
    u"The input is too long.",  // EingabeZuLang
    u"Search",  // Suchen
    u"Clear search",  // SucheLeeren
    u"No results",  // KeineTreffer
    u"Suggestions",  // Vorschlaege
    u"More options",  // WeitereOptionen
    u"Remove",  // Entfernen
    u"Copy",  // Kopieren
    u"Select all",  // AllesAuswaehlen
    u"Increase",  // Erhoehen
    u"Decrease",  // Verringern
    u"Lower limit",  // Untergrenze
    u"Upper limit",  // Obergrenze
    u"Rating",  // Bewertung
    u"{0} of {1} stars",  // SterneVon
    u"No rating",  // KeineBewertung
    u"Colour",  // Farbe
    u"Choose colour",  // FarbeWaehlen
    u"Colour area",  // Farbflaeche
    u"Hue",  // Farbton
    u"Saturation",  // Saettigung
    u"Brightness",  // Helligkeit
    u"Opacity",  // Deckkraft
    u"Red",  // Rot
    u"Green",  // Gruen
    u"Blue",  // Blau
    u"Hex value",  // Hexwert
    u"Colour palette",  // Farbpalette
    u"Preview",  // Vorschau
    u"The input is incomplete.",  // EingabeUnvollstaendig
    u"This character is not allowed here.",  // ZeichenNichtErlaubt
    u"The colour value cannot be read.",  // FarbeUnlesbar
    u"Channels",  // Farbkanaele
    u"search box",  // Suchfeld
    u"Print",  // Drucken
    u"Page {0} of {1}",  // SeiteVon
    u"Previous page",  // VorherigeSeite
    u"Next page",  // NaechsteSeite
    u"Zoom in",  // Vergroessern
    u"Zoom out",  // Verkleinern
    u"Landscape",  // Querformat
    u"Paper size",  // Papierformat
    u"Print preview",  // Druckvorschau
    u"Colour from screen",  // Pipette
    u"Note",  // Hinweis
    u"Success",  // Erfolg
    u"Close {0}",  // InhaltSchliessen
    u"Dock {0}",  // InhaltAndocken
    u"Auto-hide {0}",  // InhaltAusblenden
    u"All tabs",  // AlleReiter
    u"Replace",  // Ersetzen
    u"Replace all",  // AlleErsetzen
    u"Match case",  // GrossKleinBeachten
    u"Whole words only",  // GanzesWort
    u"Use regular expression",  // RegulaererAusdruck
    u"{0} of {1}",  // TrefferVon
    u"Go to line",  // GeheZuZeile
    u"Line (1–{0})",  // ZeileBis
    u"Next match",  // NaechsterTreffer
    u"Previous match",  // VorigerTreffer
    u"Diagram",  // Diagramm
    u"to {0}",  // KanteNach
    u"from {0}",  // KanteVon
    u"Back",  // Zurueck
    u"Finish",  // FertigStellen
    u"Step {0} of {1}",  // SchrittVon
    u"Steps",  // Schritte
    u"Miscellaneous",  // Verschiedenes
    u"By category",  // NachKategorien
    u"Alphabetical",  // Alphabetisch
    u"Properties",  // Eigenschaften
    u"\"{0}\" is not a valid value.",  // UngueltigerWert
    u"Navigation",  // Navigation
    u"Refresh",  // Aktualisieren
    u"Drag handle",  // Ziehgriff
    u"Row {0}",  // ReiheN
    u"Minimize",  // Minimieren
    u"Maximize",  // Maximieren
    u"Restore",  // Wiederherstellen
    u"Font",  // Schriftart
    u"Font style",  // Schriftschnitt
    u"Size",  // Schriftgrad
    u"Regular",  // Normal
    u"Italic",  // Kursiv
    u"Bold",  // Fett
    u"Bold italic",  // FettKursiv
    u"Underline",  // Unterstrichen
    u"Strikethrough",  // Durchgestrichen
    u"Command palette",  // Befehlspalette
    u"Type a command",  // BefehlEingeben
    u"Only in selection",  // NurInAuswahl
    u"Active tool windows",  // AktiveWerkzeugfenster
    u"Active files",  // AktiveDokumente
    u"Overview",  // Uebersichtskarte
    u"Overview of the text",  // Minimap
    u"Navigator",  // Navigator
    u"Settings",  // Einstellungen
    u"Line up",  // ZeileHoch
    u"Line down",  // ZeileRunter
    u"Add to Quick Access Toolbar",  // ZumSchnellzugriffHinzufuegen
    u"Remove from Quick Access Toolbar",  // AusSchnellzugriffEntfernen
    u"Node",  // Knoten
    u"A node cannot be connected to itself.",  // VerbindungMitSichSelbst
    u"This connection is not allowed.",  // VerbindungNichtErlaubt
    u"Label",  // Beschriftung
    u"Move",  // VerlaufVerschieben
    u"Resize",  // VerlaufGroesse
    u"Create",  // VerlaufAnlegen
    u"Edit text",  // VerlaufText
    u"Edit points",  // VerlaufPunkte
    u"Delete",  // VerlaufLoeschen
    u"Cut",  // VerlaufAusschneiden
    u"Paste",  // VerlaufEinfuegen
    u"Arrange",  // VerlaufAnordnen
    u"Group",  // Gruppe
    u"Align",  // VerlaufAusrichten
    u"Freehand",  // Freihand
    u"Sticky note",  // Haftnotiz
    u"Frame",  // Rahmen
    u"Image",  // Bild
    u"Thumbnails",  // Miniaturen
    u"Bookmarks",  // Lesezeichen
    u"First record",  // ErsterDatensatz
    u"Previous record",  // VorigerDatensatz
    u"Next record",  // NaechsterDatensatz
    u"Last record",  // LetzterDatensatz
    u"New record",  // NeuerDatensatz
    u"Delete record",  // DatensatzLoeschen
    u"Record {0} of {1}",  // DatensatzVon
    u"\"{0}\" is required.",  // Pflichtfeld
    u"Filter",  // Filter
    u"Reset",  // Zuruecksetzen
    u"(empty)",  // LeererWert
    u"Task",  // GanttVorgang
    u"Start",  // GanttBeginn
    u"End",  // GanttEnde
    u"Duration",  // GanttDauer
    u"Progress",  // GanttFortschritt
    u"{0} d",  // GanttTage
    u"W{0}",  // GanttWoche
    u"Q{0}",  // GanttQuartal
    u"{0}, {1} to {2}, {3} % done",  // GanttBalken
    u"{0}, milestone on {1}",  // GanttMeilenstein
    u"Timeline",  // Zeitachse
    u"Resources",  // Ressourcen
    u"Work week",  // Arbeitswoche
    u"Week",  // Woche
    u"Schedule",  // Planung
    u"All day",  // Ganztaegig
    u"Appointment",  // Termin
    u"{0}, {1} to {2}",  // TerminVon
    u"{0} of at most {1}",  // WipUeberschritten
    u"Collapse column",  // SpalteEinklappen
    u"Expand column",  // SpalteAufklappen
    u"Card",  // Karte
    u"{0}, column {1}",  // KarteIn
    u"Total",  // Gesamt
    u"Fields",  // Felder
    u"Columns",  // Spalten
    u"Rows",  // Zeilen
    u"Values",  // Werte
    u"Spelling",  // Rechtschreibung
    u"Change",  // Aendern
    u"Change all",  // AlleAendern
    u"Ignore all",  // AlleIgnorieren
    u"Add to dictionary",  // ZumWoerterbuch
    u"Not in dictionary",  // NichtImWoerterbuch
    u"The spelling check is complete.",  // RechtschreibungFertig
    u"Cut",  // Ausschneiden
    u"Paste",  // Einfuegen
    u"No suggestions",  // KeineVorschlaege
    u"{0}, column {1}, position {2} of {3}",  // KarteAnStelle
    u"Copy to the right",  // NachRechtsKopieren
    u"Copy to the left",  // NachLinksKopieren
    u"Copy line",  // ZeileKopieren
    u"Copy block",  // AbschnittKopieren
    u"Increase indent",  // EinrueckungErhoehen
    u"Decrease indent",  // EinrueckungVerringern
    u"Next difference",  // NaechsterUnterschied
    u"Previous difference",  // VorigerUnterschied
    u"{0} filtered lines",  // ZeilenAusgeblendet
    u"1 filtered line",  // ZeileAusgeblendet
    u"Message",  // VerlaufMeldung
    u"Author",  // VerlaufAutor
    u"Date",  // VerlaufDatum
    u"ID",  // VerlaufId
    u"Commit history",  // Commitverlauf
    u"{0} differing blocks",  // VergleichAbschnitte
    u"1 differing block",  // VergleichAbschnitt
    u"Identical",  // VergleichIdentisch
    u"Unimportant",  // VergleichUnwichtig
    u"Changed",  // VergleichGeaendert
    u"Left only",  // VergleichNurLinks
    u"Right only",  // VergleichNurRechts
    u"Insert",  // Einfuegemodus
    u"Overwrite",  // Ueberschreibmodus
    u"Load time: {0} seconds",  // Ladezeit
    u"Comparing…",  // WirdVerglichen
    u"Branch/Tag",  // VerlaufVerweise
    u"Graph",  // VerlaufGraph
    u"Changed files",  // Aenderungsbaum
    u"Pinned scroll: line {0} – click to jump there",  // FixierteZeile
    u"Branches and tags",  // Zweigbaum
};

constexpr Tabelle Franzoesisch = {
    u"OK",  // Ok
    u"Annuler",  // Abbrechen
    u"Oui",  // Ja
    u"Non",  // Nein
    u"Recommencer",  // Wiederholen
    u"Ignorer",  // Ignorieren
    u"Abandonner",  // Beenden
    u"Réessayer",  // Erneut
    u"Continuer",  // Weiter
    u"Fermer",  // Schliessen
    u"Aide",  // Hilfe
    u"Afficher les détails",  // DetailsEin
    u"Masquer les détails",  // DetailsAus
    u"Séparateur",  // Teiler
    u"Information",  // Information
    u"Avertissement",  // Warnung
    u"Erreur",  // Fehler
    u"Question",  // Frage
    u"Bouclier",  // Schild
    u"Calendrier",  // Kalender
    u"Aujourd'hui",  // Heute
    u"Mois précédent",  // VorherigerMonat
    u"Mois suivant",  // NaechsterMonat
    u"Année précédente",  // VorherigesJahr
    u"Année suivante",  // NaechstesJahr
    u"Décennie précédente",  // VorherigesJahrzehnt
    u"Décennie suivante",  // NaechstesJahrzehnt
    u"Changer de vue",  // AnsichtWechseln
    u"Non disponible",  // NichtVerfuegbar
    u"Semaine",  // Kalenderwoche
    u"Ouvrir le calendrier",  // KalenderOeffnen
    u"Choisir une date",  // DatumWaehlen
    u"Choisir une heure",  // ZeitWaehlen
    u"Jour",  // Tag
    u"Mois",  // Monat
    u"Année",  // Jahr
    u"Heure",  // Stunde
    u"Minute",  // Minute
    u"Seconde",  // Sekunde
    u"AM/PM",  // Tageszeit
    u"Appliquer",  // Uebernehmen
    u"La date est illisible.",  // DatumUnlesbar
    u"La date est en dehors de la plage autorisée.",  // DatumAusserhalb
    u"Cette date ne peut pas être choisie.",  // DatumGesperrt
    u"L'heure est illisible.",  // ZeitUnlesbar
    u"La saisie est trop longue.",  // EingabeZuLang
    u"Rechercher",  // Suchen
    u"Effacer la recherche",  // SucheLeeren
    u"Aucun résultat",  // KeineTreffer
    u"Suggestions",  // Vorschlaege
    u"Plus d'options",  // WeitereOptionen
    u"Supprimer",  // Entfernen
    u"Copier",  // Kopieren
    u"Tout sélectionner",  // AllesAuswaehlen
    u"Augmenter",  // Erhoehen
    u"Diminuer",  // Verringern
    u"Limite inférieure",  // Untergrenze
    u"Limite supérieure",  // Obergrenze
    u"Évaluation",  // Bewertung
    u"{0} étoiles sur {1}",  // SterneVon
    u"Aucune évaluation",  // KeineBewertung
    u"Couleur",  // Farbe
    u"Choisir une couleur",  // FarbeWaehlen
    u"Zone de couleur",  // Farbflaeche
    u"Teinte",  // Farbton
    u"Saturation",  // Saettigung
    u"Luminosité",  // Helligkeit
    u"Opacité",  // Deckkraft
    u"Rouge",  // Rot
    u"Vert",  // Gruen
    u"Bleu",  // Blau
    u"Valeur hexadécimale",  // Hexwert
    u"Palette de couleurs",  // Farbpalette
    u"Aperçu",  // Vorschau
    u"La saisie est incomplète.",  // EingabeUnvollstaendig
    u"Ce caractère n'est pas autorisé ici.",  // ZeichenNichtErlaubt
    u"La valeur de couleur est illisible.",  // FarbeUnlesbar
    u"Canaux",  // Farbkanaele
    u"zone de recherche",  // Suchfeld
    u"Imprimer",  // Drucken
    u"Page {0} sur {1}",  // SeiteVon
    u"Page précédente",  // VorherigeSeite
    u"Page suivante",  // NaechsteSeite
    u"Agrandir",  // Vergroessern
    u"Réduire",  // Verkleinern
    u"Paysage",  // Querformat
    u"Format du papier",  // Papierformat
    u"Aperçu avant impression",  // Druckvorschau
    u"Couleur de l'écran",  // Pipette
    u"Remarque",  // Hinweis
    u"Succès",  // Erfolg
    u"Fermer {0}",  // InhaltSchliessen
    u"Ancrer {0}",  // InhaltAndocken
    u"Masquer automatiquement {0}",  // InhaltAusblenden
    u"Tous les onglets",  // AlleReiter
    u"Remplacer",  // Ersetzen
    u"Tout remplacer",  // AlleErsetzen
    u"Respecter la casse",  // GrossKleinBeachten
    u"Mots entiers uniquement",  // GanzesWort
    u"Utiliser une expression régulière",  // RegulaererAusdruck
    u"{0} sur {1}",  // TrefferVon
    u"Aller à la ligne",  // GeheZuZeile
    u"Ligne (1–{0})",  // ZeileBis
    u"Occurrence suivante",  // NaechsterTreffer
    u"Occurrence précédente",  // VorigerTreffer
    u"Diagramme",  // Diagramm
    u"vers {0}",  // KanteNach
    u"depuis {0}",  // KanteVon
    u"Précédent",  // Zurueck
    u"Terminer",  // FertigStellen
    u"Étape {0} sur {1}",  // SchrittVon
    u"Étapes",  // Schritte
    u"Divers",  // Verschiedenes
    u"Par catégorie",  // NachKategorien
    u"Alphabétique",  // Alphabetisch
    u"Propriétés",  // Eigenschaften
    u"« {0} » n'est pas une valeur valide.",  // UngueltigerWert
    u"Navigation",  // Navigation
    u"Actualiser",  // Aktualisieren
    u"Poignée",  // Ziehgriff
    u"Ligne {0}",  // ReiheN
    u"Réduire",  // Minimieren
    u"Agrandir",  // Maximieren
    u"Restaurer",  // Wiederherstellen
    u"Police",  // Schriftart
    u"Style de police",  // Schriftschnitt
    u"Taille",  // Schriftgrad
    u"Normal",  // Normal
    u"Italique",  // Kursiv
    u"Gras",  // Fett
    u"Gras italique",  // FettKursiv
    u"Souligné",  // Unterstrichen
    u"Barré",  // Durchgestrichen
    u"Palette de commandes",  // Befehlspalette
    u"Saisir une commande",  // BefehlEingeben
    u"Uniquement dans la sélection",  // NurInAuswahl
    u"Fenêtres d'outils actives",  // AktiveWerkzeugfenster
    u"Fichiers actifs",  // AktiveDokumente
    u"Vue d'ensemble",  // Uebersichtskarte
    u"Vue d'ensemble du texte",  // Minimap
    u"Navigateur",  // Navigator
    u"Paramètres",  // Einstellungen
    u"Ligne vers le haut",  // ZeileHoch
    u"Ligne vers le bas",  // ZeileRunter
    u"Ajouter à la barre d'outils Accès rapide",  // ZumSchnellzugriffHinzufuegen
    u"Supprimer de la barre d'outils Accès rapide",  // AusSchnellzugriffEntfernen
    u"Nœud",  // Knoten
    u"Un nœud ne peut pas être relié à lui-même.",  // VerbindungMitSichSelbst
    u"Cette connexion n'est pas autorisée.",  // VerbindungNichtErlaubt
    u"Étiquette",  // Beschriftung
    u"Déplacer",  // VerlaufVerschieben
    u"Redimensionner",  // VerlaufGroesse
    u"Créer",  // VerlaufAnlegen
    u"Modifier le texte",  // VerlaufText
    u"Modifier les points",  // VerlaufPunkte
    u"Supprimer",  // VerlaufLoeschen
    u"Couper",  // VerlaufAusschneiden
    u"Coller",  // VerlaufEinfuegen
    u"Disposer",  // VerlaufAnordnen
    u"Groupe",  // Gruppe
    u"Aligner",  // VerlaufAusrichten
    u"Main levée",  // Freihand
    u"Note adhésive",  // Haftnotiz
    u"Cadre",  // Rahmen
    u"Image",  // Bild
    u"Miniatures",  // Miniaturen
    u"Signets",  // Lesezeichen
    u"Premier enregistrement",  // ErsterDatensatz
    u"Enregistrement précédent",  // VorigerDatensatz
    u"Enregistrement suivant",  // NaechsterDatensatz
    u"Dernier enregistrement",  // LetzterDatensatz
    u"Nouvel enregistrement",  // NeuerDatensatz
    u"Supprimer l'enregistrement",  // DatensatzLoeschen
    u"Enregistrement {0} sur {1}",  // DatensatzVon
    u"« {0} » est obligatoire.",  // Pflichtfeld
    u"Filtre",  // Filter
    u"Réinitialiser",  // Zuruecksetzen
    u"(vide)",  // LeererWert
    u"Tâche",  // GanttVorgang
    u"Début",  // GanttBeginn
    u"Fin",  // GanttEnde
    u"Durée",  // GanttDauer
    u"Avancement",  // GanttFortschritt
    u"{0} j",  // GanttTage
    u"S{0}",  // GanttWoche
    u"T{0}",  // GanttQuartal
    u"{0}, du {1} au {2}, {3} % effectués",  // GanttBalken
    u"{0}, jalon le {1}",  // GanttMeilenstein
    u"Chronologie",  // Zeitachse
    u"Ressources",  // Ressourcen
    u"Semaine de travail",  // Arbeitswoche
    u"Semaine",  // Woche
    u"Planification",  // Planung
    u"Toute la journée",  // Ganztaegig
    u"Rendez-vous",  // Termin
    u"{0}, de {1} à {2}",  // TerminVon
    u"{0} sur {1} au maximum",  // WipUeberschritten
    u"Réduire la colonne",  // SpalteEinklappen
    u"Développer la colonne",  // SpalteAufklappen
    u"Carte",  // Karte
    u"{0}, colonne {1}",  // KarteIn
    u"Total",  // Gesamt
    u"Champs",  // Felder
    u"Colonnes",  // Spalten
    u"Lignes",  // Zeilen
    u"Valeurs",  // Werte
    u"Orthographe",  // Rechtschreibung
    u"Modifier",  // Aendern
    u"Tout modifier",  // AlleAendern
    u"Tout ignorer",  // AlleIgnorieren
    u"Ajouter au dictionnaire",  // ZumWoerterbuch
    u"Absent du dictionnaire",  // NichtImWoerterbuch
    u"La vérification orthographique est terminée.",  // RechtschreibungFertig
    u"Couper",  // Ausschneiden
    u"Coller",  // Einfuegen
    u"Aucune suggestion",  // KeineVorschlaege
    u"{0}, colonne {1}, position {2} sur {3}",  // KarteAnStelle
    u"Copier vers la droite",  // NachRechtsKopieren
    u"Copier vers la gauche",  // NachLinksKopieren
    u"Copier la ligne",  // ZeileKopieren
    u"Copier le bloc",  // AbschnittKopieren
    u"Augmenter le retrait",  // EinrueckungErhoehen
    u"Diminuer le retrait",  // EinrueckungVerringern
    u"Différence suivante",  // NaechsterUnterschied
    u"Différence précédente",  // VorigerUnterschied
    u"{0} lignes filtrées",  // ZeilenAusgeblendet
    u"1 ligne filtrée",  // ZeileAusgeblendet
    u"Message",  // VerlaufMeldung
    u"Auteur",  // VerlaufAutor
    u"Date",  // VerlaufDatum
    u"ID",  // VerlaufId
    u"Historique des commits",  // Commitverlauf
    u"{0} blocs différents",  // VergleichAbschnitte
    u"1 bloc différent",  // VergleichAbschnitt
    u"Identique",  // VergleichIdentisch
    u"Sans importance",  // VergleichUnwichtig
    u"Modifié",  // VergleichGeaendert
    u"Gauche uniquement",  // VergleichNurLinks
    u"Droite uniquement",  // VergleichNurRechts
    u"Insertion",  // Einfuegemodus
    u"Refrappe",  // Ueberschreibmodus
    u"Temps de chargement : {0} secondes",  // Ladezeit
    u"Comparaison…",  // WirdVerglichen
    u"Branche/Étiquette",  // VerlaufVerweise
    u"Graphe",  // VerlaufGraph
    u"Fichiers modifiés",  // Aenderungsbaum
    u"Défilement figé : ligne {0} – cliquer pour y aller",  // FixierteZeile
    u"Branches et étiquettes",  // Zweigbaum
};

constexpr Tabelle Italienisch = {
    u"OK",  // Ok
    u"Annulla",  // Abbrechen
    u"Sì",  // Ja
    u"No",  // Nein
    u"Riprova",  // Wiederholen
    u"Ignora",  // Ignorieren
    u"Interrompi",  // Beenden
    u"Riprova ancora",  // Erneut
    u"Continua",  // Weiter
    u"Chiudi",  // Schliessen
    u"Guida",  // Hilfe
    u"Mostra dettagli",  // DetailsEin
    u"Nascondi dettagli",  // DetailsAus
    u"Divisore",  // Teiler
    u"Informazioni",  // Information
    u"Avviso",  // Warnung
    u"Errore",  // Fehler
    u"Domanda",  // Frage
    u"Scudo",  // Schild
    u"Calendario",  // Kalender
    u"Oggi",  // Heute
    u"Mese precedente",  // VorherigerMonat
    u"Mese successivo",  // NaechsterMonat
    u"Anno precedente",  // VorherigesJahr
    u"Anno successivo",  // NaechstesJahr
    u"Decennio precedente",  // VorherigesJahrzehnt
    u"Decennio successivo",  // NaechstesJahrzehnt
    u"Cambia vista",  // AnsichtWechseln
    u"Non disponibile",  // NichtVerfuegbar
    u"Settimana",  // Kalenderwoche
    u"Apri calendario",  // KalenderOeffnen
    u"Scegli data",  // DatumWaehlen
    u"Scegli ora",  // ZeitWaehlen
    u"Giorno",  // Tag
    u"Mese",  // Monat
    u"Anno",  // Jahr
    u"Ora",  // Stunde
    u"Minuto",  // Minute
    u"Secondo",  // Sekunde
    u"AM/PM",  // Tageszeit
    u"Applica",  // Uebernehmen
    u"La data non è leggibile.",  // DatumUnlesbar
    u"La data è al di fuori dell'intervallo consentito.",  // DatumAusserhalb
    u"Questa data non è selezionabile.",  // DatumGesperrt
    u"L'ora non è leggibile.",  // ZeitUnlesbar
    u"L'input è troppo lungo.",  // EingabeZuLang
    u"Cerca",  // Suchen
    u"Cancella ricerca",  // SucheLeeren
    u"Nessun risultato",  // KeineTreffer
    u"Suggerimenti",  // Vorschlaege
    u"Altre opzioni",  // WeitereOptionen
    u"Rimuovi",  // Entfernen
    u"Copia",  // Kopieren
    u"Seleziona tutto",  // AllesAuswaehlen
    u"Aumenta",  // Erhoehen
    u"Diminuisci",  // Verringern
    u"Limite inferiore",  // Untergrenze
    u"Limite superiore",  // Obergrenze
    u"Valutazione",  // Bewertung
    u"{0} stelle su {1}",  // SterneVon
    u"Nessuna valutazione",  // KeineBewertung
    u"Colore",  // Farbe
    u"Scegli colore",  // FarbeWaehlen
    u"Area colore",  // Farbflaeche
    u"Tonalità",  // Farbton
    u"Saturazione",  // Saettigung
    u"Luminosità",  // Helligkeit
    u"Opacità",  // Deckkraft
    u"Rosso",  // Rot
    u"Verde",  // Gruen
    u"Blu",  // Blau
    u"Valore esadecimale",  // Hexwert
    u"Tavolozza colori",  // Farbpalette
    u"Anteprima",  // Vorschau
    u"L'input è incompleto.",  // EingabeUnvollstaendig
    u"Questo carattere non è consentito qui.",  // ZeichenNichtErlaubt
    u"Il valore del colore non è leggibile.",  // FarbeUnlesbar
    u"Canali",  // Farbkanaele
    u"casella di ricerca",  // Suchfeld
    u"Stampa",  // Drucken
    u"Pagina {0} di {1}",  // SeiteVon
    u"Pagina precedente",  // VorherigeSeite
    u"Pagina successiva",  // NaechsteSeite
    u"Ingrandisci",  // Vergroessern
    u"Riduci",  // Verkleinern
    u"Orizzontale",  // Querformat
    u"Formato carta",  // Papierformat
    u"Anteprima di stampa",  // Druckvorschau
    u"Colore dallo schermo",  // Pipette
    u"Nota",  // Hinweis
    u"Operazione riuscita",  // Erfolg
    u"Chiudi {0}",  // InhaltSchliessen
    u"Ancora {0}",  // InhaltAndocken
    u"Nascondi automaticamente {0}",  // InhaltAusblenden
    u"Tutte le schede",  // AlleReiter
    u"Sostituisci",  // Ersetzen
    u"Sostituisci tutto",  // AlleErsetzen
    u"Maiuscole/minuscole",  // GrossKleinBeachten
    u"Solo parole intere",  // GanzesWort
    u"Usa espressione regolare",  // RegulaererAusdruck
    u"{0} di {1}",  // TrefferVon
    u"Vai alla riga",  // GeheZuZeile
    u"Riga (1–{0})",  // ZeileBis
    u"Occorrenza successiva",  // NaechsterTreffer
    u"Occorrenza precedente",  // VorigerTreffer
    u"Diagramma",  // Diagramm
    u"verso {0}",  // KanteNach
    u"da {0}",  // KanteVon
    u"Indietro",  // Zurueck
    u"Fine",  // FertigStellen
    u"Passo {0} di {1}",  // SchrittVon
    u"Passi",  // Schritte
    u"Varie",  // Verschiedenes
    u"Per categoria",  // NachKategorien
    u"Alfabetico",  // Alphabetisch
    u"Proprietà",  // Eigenschaften
    u"«{0}» non è un valore valido.",  // UngueltigerWert
    u"Navigazione",  // Navigation
    u"Aggiorna",  // Aktualisieren
    u"Maniglia di trascinamento",  // Ziehgriff
    u"Riga {0}",  // ReiheN
    u"Riduci a icona",  // Minimieren
    u"Ingrandisci",  // Maximieren
    u"Ripristina",  // Wiederherstellen
    u"Tipo di carattere",  // Schriftart
    u"Stile",  // Schriftschnitt
    u"Dimensione",  // Schriftgrad
    u"Normale",  // Normal
    u"Corsivo",  // Kursiv
    u"Grassetto",  // Fett
    u"Grassetto corsivo",  // FettKursiv
    u"Sottolineato",  // Unterstrichen
    u"Barrato",  // Durchgestrichen
    u"Riquadro comandi",  // Befehlspalette
    u"Digita un comando",  // BefehlEingeben
    u"Solo nella selezione",  // NurInAuswahl
    u"Finestre strumenti attive",  // AktiveWerkzeugfenster
    u"File attivi",  // AktiveDokumente
    u"Panoramica",  // Uebersichtskarte
    u"Panoramica del testo",  // Minimap
    u"Navigatore",  // Navigator
    u"Impostazioni",  // Einstellungen
    u"Riga su",  // ZeileHoch
    u"Riga giù",  // ZeileRunter
    u"Aggiungi alla barra di accesso rapido",  // ZumSchnellzugriffHinzufuegen
    u"Rimuovi dalla barra di accesso rapido",  // AusSchnellzugriffEntfernen
    u"Nodo",  // Knoten
    u"Un nodo non può essere collegato a se stesso.",  // VerbindungMitSichSelbst
    u"Questo collegamento non è consentito.",  // VerbindungNichtErlaubt
    u"Etichetta",  // Beschriftung
    u"Sposta",  // VerlaufVerschieben
    u"Ridimensiona",  // VerlaufGroesse
    u"Crea",  // VerlaufAnlegen
    u"Modifica testo",  // VerlaufText
    u"Modifica punti",  // VerlaufPunkte
    u"Elimina",  // VerlaufLoeschen
    u"Taglia",  // VerlaufAusschneiden
    u"Incolla",  // VerlaufEinfuegen
    u"Disponi",  // VerlaufAnordnen
    u"Gruppo",  // Gruppe
    u"Allinea",  // VerlaufAusrichten
    u"A mano libera",  // Freihand
    u"Nota adesiva",  // Haftnotiz
    u"Cornice",  // Rahmen
    u"Immagine",  // Bild
    u"Miniature",  // Miniaturen
    u"Segnalibri",  // Lesezeichen
    u"Primo record",  // ErsterDatensatz
    u"Record precedente",  // VorigerDatensatz
    u"Record successivo",  // NaechsterDatensatz
    u"Ultimo record",  // LetzterDatensatz
    u"Nuovo record",  // NeuerDatensatz
    u"Elimina record",  // DatensatzLoeschen
    u"Record {0} di {1}",  // DatensatzVon
    u"«{0}» è obbligatorio.",  // Pflichtfeld
    u"Filtro",  // Filter
    u"Reimposta",  // Zuruecksetzen
    u"(vuoto)",  // LeererWert
    u"Attività",  // GanttVorgang
    u"Inizio",  // GanttBeginn
    u"Fine",  // GanttEnde
    u"Durata",  // GanttDauer
    u"Avanzamento",  // GanttFortschritt
    u"{0} g",  // GanttTage
    u"S{0}",  // GanttWoche
    u"T{0}",  // GanttQuartal
    u"{0}, dal {1} al {2}, {3} % completato",  // GanttBalken
    u"{0}, milestone il {1}",  // GanttMeilenstein
    u"Sequenza temporale",  // Zeitachse
    u"Risorse",  // Ressourcen
    u"Settimana lavorativa",  // Arbeitswoche
    u"Settimana",  // Woche
    u"Pianificazione",  // Planung
    u"Tutto il giorno",  // Ganztaegig
    u"Appuntamento",  // Termin
    u"{0}, dalle {1} alle {2}",  // TerminVon
    u"{0} su massimo {1}",  // WipUeberschritten
    u"Comprimi colonna",  // SpalteEinklappen
    u"Espandi colonna",  // SpalteAufklappen
    u"Scheda",  // Karte
    u"{0}, colonna {1}",  // KarteIn
    u"Totale",  // Gesamt
    u"Campi",  // Felder
    u"Colonne",  // Spalten
    u"Righe",  // Zeilen
    u"Valori",  // Werte
    u"Ortografia",  // Rechtschreibung
    u"Cambia",  // Aendern
    u"Cambia tutto",  // AlleAendern
    u"Ignora tutto",  // AlleIgnorieren
    u"Aggiungi al dizionario",  // ZumWoerterbuch
    u"Non nel dizionario",  // NichtImWoerterbuch
    u"Il controllo ortografico è completato.",  // RechtschreibungFertig
    u"Taglia",  // Ausschneiden
    u"Incolla",  // Einfuegen
    u"Nessun suggerimento",  // KeineVorschlaege
    u"{0}, colonna {1}, posizione {2} di {3}",  // KarteAnStelle
    u"Copia a destra",  // NachRechtsKopieren
    u"Copia a sinistra",  // NachLinksKopieren
    u"Copia riga",  // ZeileKopieren
    u"Copia blocco",  // AbschnittKopieren
    u"Aumenta rientro",  // EinrueckungErhoehen
    u"Riduci rientro",  // EinrueckungVerringern
    u"Differenza successiva",  // NaechsterUnterschied
    u"Differenza precedente",  // VorigerUnterschied
    u"{0} righe filtrate",  // ZeilenAusgeblendet
    u"1 riga filtrata",  // ZeileAusgeblendet
    u"Messaggio",  // VerlaufMeldung
    u"Autore",  // VerlaufAutor
    u"Data",  // VerlaufDatum
    u"ID",  // VerlaufId
    u"Cronologia dei commit",  // Commitverlauf
    u"{0} blocchi diversi",  // VergleichAbschnitte
    u"1 blocco diverso",  // VergleichAbschnitt
    u"Identico",  // VergleichIdentisch
    u"Irrilevante",  // VergleichUnwichtig
    u"Modificato",  // VergleichGeaendert
    u"Solo a sinistra",  // VergleichNurLinks
    u"Solo a destra",  // VergleichNurRechts
    u"Inserimento",  // Einfuegemodus
    u"Sovrascrittura",  // Ueberschreibmodus
    u"Tempo di caricamento: {0} secondi",  // Ladezeit
    u"Confronto in corso…",  // WirdVerglichen
    u"Branch/Tag",  // VerlaufVerweise
    u"Grafico",  // VerlaufGraph
    u"File modificati",  // Aenderungsbaum
    u"Scorrimento fisso: riga {0} – fare clic per saltarvi",  // FixierteZeile
    u"Branch e tag",  // Zweigbaum
};

constexpr std::array<const Tabelle*, 4> Tabellen = {&Deutsch, &Englisch, &Franzoesisch, &Italienisch};

std::atomic<std::size_t> sprache{0};

}  // namespace

Ereignis<>& detail::SpracheGeaendertEreignis() {
  static Ereignis<> ereignis;
  return ereignis;
}

std::u16string_view Standardtexte::TextIn(std::size_t s, Standardtext schluessel) noexcept {
  const auto i = static_cast<std::size_t>(schluessel);
  if (s >= Tabellen.size() || i >= Anzahl) return {};
  return (*Tabellen[s])[i];
}

std::u16string Standardtexte::Text(Standardtext schluessel) {
  return std::u16string(TextIn(sprache.load(std::memory_order_acquire), schluessel));
}

std::u16string_view Standardtexte::get_Sprache() noexcept { return Sprachen[sprache.load(std::memory_order_acquire)]; }

Abo Standardtexte::add_SpracheGeaendert(std::function<void()> handler) {
  return detail::SpracheGeaendertEreignis().Abonniere(std::move(handler));
}

}  // namespace ostrel::ui
