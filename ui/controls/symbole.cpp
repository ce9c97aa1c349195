/*
 * Turns compiled-in path text into shared vector icons and answers lookups about them. Three
 * tables run in parallel: the path data here, the list of names, and the parsed geometries, with
 * the index as their only link. The first call to an accessor such as Haken() goes through Alle(),
 * which parses the whole data table into a static array; later calls only index into it. Names and
 * raw path text can be read without starting that parse. HatRichtung() compares pointers against
 * the same shared array, so its answers hold only for geometries that came from it.
 */
#include "ui/controls/symbole.h"

namespace ostrel::ui {

namespace {

// The position is the icon's identity: the accessors in the header use fixed indices, so an entry
// put in the middle shifts the later icons. Add at the end and extend Anzahl, Namen() and the
// accessors together. Too many entries fail to compile, but too few leave empty views at the end.
// Capital commands are absolute, small ones relative: in Plus, "M7.25 2h1.5v5.25H14" runs to x
// 8.75, down to y 7.25, then right to x 14. Circles are mostly two half arcs, since an SVG arc
// that ends where it starts draws nothing; Uhrzeit stops 0.01 short instead.
constexpr std::array<std::u16string_view, Symbole::Anzahl> Daten = {
    u"M2.3 8.6L3.4 7.5L6.2 10.3L12.6 3.9L13.7 5L6.2 12.5Z",  // Haken
    u"M3.5 2.4L8 6.9L12.5 2.4L13.6 3.5L9.1 8L13.6 12.5L12.5 13.6L8 9.1L3.5 13.6L2.4 12.5L6.9 8L2.4 3.5Z",  // Schliessen
    u"M7.25 2h1.5v5.25H14v1.5H8.75V14h-1.5V8.75H2v-1.5h5.25Z",  // Plus
    u"M2 7.25h12v1.5H2Z",  // Minus
    u"M2.5 2.5H13.5V13.5H2.5Z M4 4V12H12V4Z",  // Maximieren
    u"M5 2.5H13.5V11H12V4H5Z M2.5 5H11V13.5H2.5Z M4 6.5V12H9.5V6.5Z",  // Wiederherstellen
    u"M8 4.4L14.1 10.5L13 11.6L8 6.6L3 11.6L1.9 10.5Z",  // ChevronOben
    u"M8 11.6L1.9 5.5L3 4.4L8 9.4L13 4.4L14.1 5.5Z",  // ChevronUnten
    u"M4.4 8L10.5 1.9L11.6 3L6.6 8L11.6 13L10.5 14.1Z",  // ChevronLinks
    u"M11.6 8L5.5 14.1L4.4 13L9.4 8L4.4 3L5.5 1.9Z",  // ChevronRechts
    u"M2 8L7 3L8.06 4.06L4.87 7.25H14V8.75H4.87L8.06 11.94L7 13Z",  // PfeilLinks
    u"M14 8L9 13L7.94 11.94L11.13 8.75H2V7.25H11.13L7.94 4.06L9 3Z",  // PfeilRechts
    u"M6.5 1.5A5 5 0 1 1 6.5 11.5A5 5 0 1 1 6.5 1.5Z M6.5 3A3.5 3.5 0 1 0 6.5 10A3.5 3.5 0 1 0 6.5 3Z M10.1 9.04L14.53 13.47L13.47 14.53L9.04 10.1Z",  // Suche
    u"M2 3.25h12v1.5H2Z M2 7.25h12v1.5H2Z M2 11.25h12v1.5H2Z",  // Menue
    u"M8 1.5A6.5 6.5 0 1 1 8 14.5A6.5 6.5 0 1 1 8 1.5Z M8 3A5 5 0 1 0 8 13A5 5 0 1 0 8 3Z M8 4.1A0.9 0.9 0 1 1 8 5.9A0.9 0.9 0 1 1 8 4.1Z M7.25 7h1.5v4.5h-1.5Z",  // Info
    u"M8 1.5L15 14H1Z M8 4.6L3.6 12.5H12.4Z M7.3 6.5h1.4v3.5H7.3Z M8 10.6A0.8 0.8 0 1 1 8 12.2A0.8 0.8 0 1 1 8 10.6Z",  // Warnung
    u"M8 1.5A6.5 6.5 0 1 1 8 14.5A6.5 6.5 0 1 1 8 1.5Z M8 3A5 5 0 1 0 8 13A5 5 0 1 0 8 3Z M5.6 4.5L8 6.9L10.4 4.5L11.5 5.6L9.1 8L11.5 10.4L10.4 11.5L8 9.1L5.6 11.5L4.5 10.4L6.9 8L4.5 5.6Z",  // Fehler
    u"M8 1.5A6.5 6.5 0 1 1 8 14.5A6.5 6.5 0 1 1 8 1.5Z M8 3A5 5 0 1 0 8 13A5 5 0 1 0 8 3Z M5.6 6.1A2.4 2.4 0 0 1 10.4 6.1C10.4 7.9 8.75 8.3 8.75 9.5V9.9H7.25V9.1C7.25 7.8 9.1 7.6 9.1 6.1A1.1 1.1 0 0 0 6.9 6.1Z M8 10.9A0.8 0.8 0 1 1 8 12.5A0.8 0.8 0 1 1 8 10.9Z",  // Frage
    u"M8 1L14 3V8C14 11.4 11.6 13.9 8 15C4.4 13.9 2 11.4 2 8V3Z M8 2.6L3.6 4.1V8C3.6 10.5 5.3 12.3 8 13.3C10.7 12.3 12.4 10.5 12.4 8V4.1Z M7.25 4.8h1.5v4.6h-1.5Z M8 10.3A0.85 0.85 0 1 1 8 12A0.85 0.85 0 1 1 8 10.3Z",  // Schild
    u"M1.5 3.5H6L7.5 5H14.5V13H1.5Z M3 6.5V11.5H13V6.5Z",  // Ordner
    u"M3 1.5H9.5L13 5V14.5H3Z M4.5 3V13H11.5V6H8.5V3Z",  // Datei
    u"M5 1.5H11V3H10V7L12.5 9.5V11H8.75V14.5H7.25V11H3.5V9.5L6 7V3H5Z",  // Nadel
    u"M2 2H11.5L14 4.5V14H2Z M3.5 3.5V12.5H12.5V5.1L10.9 3.5Z M5 3.5H10V6.5H5Z M5 9H11V12.5H5Z",  // Speichern
    u"M2 3.5H14V5H2Z M6 1.5h4v2h-4Z M3.5 5H12.5L11.7 14.5H4.3Z M5 6.5L5.6 13H10.4L11 6.5Z",  // Loeschen
    u"M11 1.9L14.1 5L5.5 13.6L1.9 14.1L2.4 10.5Z",  // Bearbeiten
    u"M5 1.5H14.5V11H13V3H5Z M1.5 4.5H11.5V14.5H1.5Z M3 6V13H10V6Z",  // Kopieren
    u"M13.5 8A5.5 5.5 0 1 1 11.89 4.11L10.83 5.17A4 4 0 1 0 12 8Z M9.5 1.8H14V6.3Z",  // Aktualisieren
    u"M8 1.5L15 8L13.9 9.1L13 8.3V14.5H3V8.3L2.1 9.1L1 8Z M4.5 7V13H6.75V9.5H9.25V13H11.5V7L8 3.7Z",  // Startseite
    u"M8 1.6L9.7 6.05L14.47 6.3L10.76 9.3L12 13.9L8 11.3L4 13.9L5.24 9.3L1.53 6.3L6.3 6.05Z",  // Stern
    u"M3 2.5H13A1.5 1.5 0 0 1 14.5 4V13A1.5 1.5 0 0 1 13 14.5H3A1.5 1.5 0 0 1 1.5 13V4A1.5 1.5 0 0 1 3 2.5Z M3 6V13H13V6Z M4.5 1H6V3.5H4.5Z M10 1H11.5V3.5H10Z M4.25 7.5H6.25V9.5H4.25Z M7 7.5H9V9.5H7Z M9.75 7.5H11.75V9.5H9.75Z M4.25 10.5H6.25V12.5H4.25Z M7 10.5H9V12.5H7Z",  // Kalender
    u"M8 1.5A6.5 6.5 0 1 1 7.99 1.5Z M8 2.75A5.25 5.25 0 1 0 8.01 2.75Z M7.4 4H8.6V7.7L11.1 9.6L10.4 10.6L7.4 8.3Z",  // Uhrzeit
    u"M8 1.6L9.7 6.05L14.47 6.3L10.76 9.3L12 13.9L8 11.3L4 13.9L5.24 9.3L1.53 6.3L6.3 6.05Z M6.84 6.71L3.6 6.88L6.12 8.92L5.28 12.04L8 10.28L10.72 12.04L9.88 8.92L12.4 6.88L9.16 6.71L8 3.68Z",  // SternUmriss
    u"M8 1.6L9.7 6.05L14.47 6.3L10.76 9.3L12 13.9L8 11.3L4 13.9L5.24 9.3L1.53 6.3L6.3 6.05Z M6.84 6.71L3.6 6.88L6.12 8.92L5.28 12.04L8 10.28L10.72 12.04L9.88 8.92L12.4 6.88L9.16 6.71L8 3.68Z M8 1.6L8 11.3L4 13.9L5.24 9.3L1.53 6.3L6.3 6.05Z",  // SternHalb
    u"M4.5 2.5L13 8L4.5 13.5Z",  // Abspielen
    u"M3.5 3.5H12.5V12.5H3.5Z",  // Anhalten
    u"M4 2.5H6.5V13.5H4Z M9.5 2.5H12V13.5H9.5Z",  // Pause
    u"M4.5 1.5A2 2 0 1 1 4.5 5.5A2 2 0 1 1 4.5 1.5Z M4.5 2.7A0.8 0.8 0 1 0 4.5 4.3A0.8 0.8 0 1 0 4.5 2.7Z M3.9 5.5H5.1V10.5H3.9Z M4.5 10.5A2 2 0 1 1 4.5 14.5A2 2 0 1 1 4.5 10.5Z M4.5 11.7A0.8 0.8 0 1 0 4.5 13.3A0.8 0.8 0 1 0 4.5 11.7Z M11.5 2A2 2 0 1 1 11.5 6A2 2 0 1 1 11.5 2Z M11.5 3.2A0.8 0.8 0 1 0 11.5 4.8A0.8 0.8 0 1 0 11.5 3.2Z M12.1 6V7C12.1 9.6 10.2 10.6 6.5 11V9.8C9.5 9.5 10.9 8.6 10.9 7V6Z",  // Zweig
    u"M2 2H8.6L14.4 7.8L7.8 14.4L2 8.6Z M5 3.8A1.2 1.2 0 1 0 5 6.2A1.2 1.2 0 1 0 5 3.8Z",  // Etikett
    u"M8 1.5L14.5 8L8 14.5L1.5 8Z",  // Raute
    u"M4.5 1.4A1.8 1.8 0 1 1 4.5 5A1.8 1.8 0 1 1 4.5 1.4Z M4.5 2.55A0.65 0.65 0 1 0 4.5 3.85A0.65 0.65 0 1 0 4.5 2.55Z M3.9 5H5.1V11H3.9Z M4.5 11A1.8 1.8 0 1 1 4.5 14.6A1.8 1.8 0 1 1 4.5 11Z M4.5 12.15A0.65 0.65 0 1 0 4.5 13.45A0.65 0.65 0 1 0 4.5 12.15Z M11.5 6.2A1.8 1.8 0 1 1 11.5 9.8A1.8 1.8 0 1 1 11.5 6.2Z M11.5 7.35A0.65 0.65 0 1 0 11.5 8.65A0.65 0.65 0 1 0 11.5 7.35Z M5.1 7.4H9.7V8.6H5.1Z",  // Zusammenfuehren
    u"M7.25 1.5H8.75V3.1H7.25Z M7.25 4H8.75V5.6H7.25Z M7.25 6.5H8.75V9.4L10.9 7.25L11.95 8.3L8 12.25L4.05 8.3L5.1 7.25L7.25 9.4Z M2 13H14V14.5H2Z",  // Abrufen
    u"M7.25 1.5H8.75V9.4L10.9 7.25L11.95 8.3L8 12.25L4.05 8.3L5.1 7.25L7.25 9.4Z M2 13H14V14.5H2Z",  // Herunterziehen
    u"M8 1.75L11.95 5.7L10.9 6.75L8.75 4.6V12H7.25V4.6L5.1 6.75L4.05 5.7Z M2 13H14V14.5H2Z",  // Hochschieben
    u"M2.5 8A5.5 5.5 0 0 1 12.6 5L11.6 5.65A4.3 4.3 0 0 0 3.7 8Z M10.4 4.2L14.4 3.2L13.6 7.4Z M13.5 8A5.5 5.5 0 0 1 3.4 11L4.4 10.35A4.3 4.3 0 0 0 12.3 8ZM5.6 11.8L1.6 12.8L2.4 8.6Z",  // Synchronisieren
    u"M3.5 6.75A1.25 1.25 0 1 1 3.5 9.25A1.25 1.25 0 1 1 3.5 6.75Z M8 6.75A1.25 1.25 0 1 1 8 9.25A1.25 1.25 0 1 1 8 6.75Z M12.5 6.75A1.25 1.25 0 1 1 12.5 9.25A1.25 1.25 0 1 1 12.5 6.75Z",  // Mehr
    u"M8 5A3 3 0 1 1 8 11A3 3 0 1 1 8 5Z M8 6.2A1.8 1.8 0 1 0 8 9.8A1.8 1.8 0 1 0 8 6.2Z M7.25 1.5H8.75V5H7.25Z M7.25 11H8.75V14.5H7.25Z",  // Commit
    u"M8 1.6A2.4 2.4 0 1 1 8 6.4A2.4 2.4 0 1 1 8 1.6Z M8 2.8A1.2 1.2 0 1 0 8 5.2A1.2 1.2 0 1 0 8 2.8Z M7.4 6.4H8.6V9H7.4Z M1.5 9H3V12.5H13V9H14.5V14H1.5Z",  // Einlagern
    u"M7.25 1.5H8.75V7.9L10.9 5.75L11.95 6.8L8 10.75L4.05 6.8L5.1 5.75L7.25 7.9Z M1.5 9H3V12.5H13V9H14.5V14H1.5Z",  // Herunterladen
    u"M8 3.4A4.6 4.6 0 1 1 8 12.6A4.6 4.6 0 1 1 8 3.4Z M7.1 1.5L8.9 1.5L8.9 4L7.1 4Z M11.96 2.77L13.23 4.04L11.46 5.81L10.19 4.54Z M14.5 7.1L14.5 8.9L12 8.9L12 7.1Z M13.23 11.96L11.96 13.23L10.19 11.46L11.46 10.19Z M8.9 14.5L7.1 14.5L7.1 12L8.9 12Z M4.04 13.23L2.77 11.96L4.54 10.19L5.81 11.46Z M1.5 8.9L1.5 7.1L4 7.1L4 8.9Z M2.77 4.04L4.04 2.77L5.81 4.54L4.54 5.81Z M8 6A2 2 0 1 0 8 10A2 2 0 1 0 8 6Z",  // Zahnrad
    u"M4.5 1.5A2 2 0 1 1 4.5 5.5A2 2 0 1 1 4.5 1.5Z M4.5 2.7A0.8 0.8 0 1 0 4.5 4.3A0.8 0.8 0 1 0 4.5 2.7Z M3.9 5.5H5.1V10.5H3.9Z M4.5 10.5A2 2 0 1 1 4.5 14.5A2 2 0 1 1 4.5 10.5Z M4.5 11.7A0.8 0.8 0 1 0 4.5 13.3A0.8 0.8 0 1 0 4.5 11.7Z M11.5 1.5L12.4 4.1L15 5L12.4 5.9L11.5 8.5L10.6 5.9L8 5L10.6 4.1Z",  // ZweigNeu
    u"M2.5 8A5.5 5.5 0 1 0 4.11 4.11L5.17 5.17A4 4 0 1 1 4 8ZM6.5 1.8H2V6.3Z M7.4 4.5H8.6V7.7L10.6 9.2L9.9 10.2L7.4 8.3Z",  // Verlauf
    u"M4.5 1.5A2 2 0 1 1 4.5 5.5A2 2 0 1 1 4.5 1.5Z M4.5 2.7A0.8 0.8 0 1 0 4.5 4.3A0.8 0.8 0 1 0 4.5 2.7Z M3.9 5.5H5.1V10.5H3.9Z M4.5 10.5A2 2 0 1 1 4.5 14.5A2 2 0 1 1 4.5 10.5Z M4.5 11.7A0.8 0.8 0 1 0 4.5 13.3A0.8 0.8 0 1 0 4.5 11.7Z M11.5 10.5A2 2 0 1 1 11.5 14.5A2 2 0 1 1 11.5 10.5Z M11.5 11.7A0.8 0.8 0 1 0 11.5 13.3A0.8 0.8 0 1 0 11.5 11.7Z M10.9 4.6H12.1V10.5H10.9Z M8.5 3.4H12.1V4.6H8.5Z M6.5 4L9 1.8V6.2Z",  // Aenderungsanfrage
    u"M8 1.5A6.5 6.5 0 1 1 8 14.5A6.5 6.5 0 1 1 8 1.5Z M8 2.7A5.3 5.3 0 1 0 8 13.3A5.3 5.3 0 1 0 8 2.7Z M8 2.7A3.1 5.3 0 1 1 8 13.3A3.1 5.3 0 1 1 8 2.7Z M8 2.7A1.9 5.3 0 1 0 8 13.3A1.9 5.3 0 1 0 8 2.7Z M3.1 5.4H12.9V6.5H3.1Z M3.1 9.5H12.9V10.6H3.1Z M1.5 7.45H14.5V8.55H1.5Z",  // Globus
    u"M1.5 2.5H14.5V13.5H1.5Z M2.7 3.7V12.3H13.3V3.7Z M4 5.6L4.85 4.75L8.1 8L4.85 11.25L4 10.4L6.4 8Z M8.5 10.2H12V11.4H8.5Z",  // Terminal
    u"M2.83 14.23L10.53 6.53L9.47 5.47L1.77 13.17Z M12 1.7L12.45 3.05L13.8 3.5L12.45 3.95L12 5.3L11.55 3.95L10.2 3.5L11.55 3.05Z M13.5 7.2L13.85 8.15L14.8 8.5L13.85 8.85L13.5 9.8L13.15 8.85L12.2 8.5L13.15 8.15Z M7.5 1.2L7.85 2.15L8.8 2.5L7.85 2.85L7.5 3.8L7.15 2.85L6.2 2.5L7.15 2.15Z",  // Zauberstab
    u"M2.5 3.5A5.5 2 0 0 1 13.5 3.5A5.5 2 0 0 1 2.5 3.5Z M3.7 3.5A4.3 0.8 0 0 0 12.3 3.5A4.3 0.8 0 0 0 3.7 3.5Z M2.5 3.5H3.7V12.5H2.5Z M12.3 3.5H13.5V12.5H12.3Z M2.5 8A5.5 2 0 0 0 13.5 8V9.2A5.5 2 0 0 1 2.5 9.2Z M2.5 12A5.5 2 0 0 0 13.5 12V13.2A5.5 2 0 0 1 2.5 13.2Z",  // Datenbank
    u"M1.5 2.5H14.5V13.5H1.5Z M2.7 3.7V7.4H7.4V3.7Z M8.6 3.7V7.4H13.3V3.7Z M2.7 8.6V12.3H7.4V8.6Z M8.6 8.6V12.3H13.3V8.6Z",  // Tabelle
    u"M4.5 7V5A3.5 3.5 0 0 1 11.5 5V7H10.3V5A2.3 2.3 0 0 0 5.7 5V7Z M3 7H13V14.5H3Z M8 8.8A1.2 1.2 0 0 0 7.4 11.04V12.6H8.6V11.04A1.2 1.2 0 0 0 8 8.8Z",  // Schloss
    u"M8 1.5A6.5 6.5 0 1 1 8 14.5A6.5 6.5 0 1 1 8 1.5Z M4 7.25V8.75H12V7.25Z",  // KreisMinus
    u"M6.5 5H4.5A3 3 0 0 0 4.5 11H6.5V9.8H4.5A1.8 1.8 0 0 1 4.5 6.2H6.5Z M9.5 5H11.5A3 3 0 0 1 11.5 11H9.5V9.8H11.5A1.8 1.8 0 0 0 11.5 6.2H9.5Z M5 7.4H11V8.6H5Z",  // Verknuepfung
    u"M1.5 2H14.5V14H1.5Z M2.7 5V12.8H13.3V5Z",  // Fensterrahmen
    u"M1.5 2H14.5V14H1.5Z M2.7 3.2V12.8H13.3V3.2Z M4.2 4.7H8.2V11.3H4.2Z",  // Bereich
    u"M2 5H11V14H2Z M6.5 1.8A1.9 1.9 0 1 1 6.5 5.6A1.9 1.9 0 1 1 6.5 1.8Z M12.3 7.6A1.9 1.9 0 1 1 12.3 11.4A1.9 1.9 0 1 1 12.3 7.6Z",  // Erweiterung
    u"M1.5 1.5H6.5V5.5H1.5Z M2.7 2.7V4.3H5.3V2.7Z M9.5 10.5H14.5V14.5H9.5Z M10.7 11.7V13.3H13.3V11.7Z M3.4 5.5H4.6V12.6H3.4Z M3.4 11.4H9.5V12.6H3.4Z",  // Hierarchie
    u"M8 1.5L14 4.75L14 11.25L8 14.5L2 11.25L2 4.75Z M8 2.9L3.4 5.25L8 7.6L12.6 5.25Z M3.2 6.3L3.2 10.85L7.4 13.1L7.4 8.55Z M8.6 8.55L8.6 13.1L12.8 10.85L12.8 6.3Z",  // Paket
    u"M8 1.5L14 4.75L14 11.25L8 14.5L2 11.25L2 4.75Z M3.11 5.35L3.11 10.65L8 13.3L12.89 10.65L12.89 5.35L8 2.7Z",  // Sechseck
    u"M3.24 14.04L9.24 8.04L7.96 6.76L1.96 12.76Z M10.6 1.8A3.6 3.6 0 1 1 10.6 9A3.6 3.6 0 1 1 10.6 1.8Z M10.6 3.8A1.6 1.6 0 1 0 10.6 7A1.6 1.6 0 1 0 10.6 3.8Z",  // Werkzeug
    u"M9.5 1L3.5 9H7.5L6.5 15L12.5 7H8.5Z",  // Blitz
    u"M10 4.5A3.5 3.5 0 1 1 10 11.5A3.5 3.5 0 1 1 10 4.5Z M10 5.7A2.3 2.3 0 1 0 10 10.3A2.3 2.3 0 1 0 10 5.7Z M1.5 7.4H6.5V8.6H1.5Z",  // Endpunkt
    u"M1.5 1.5H7.5V5.5H1.5Z M2.7 2.7V4.3H6.3V2.7Z M6.5 10H14.5V14.5H6.5Z M7.7 11.2V13.3H13.3V11.2Z M3.4 5.5H4.6V13.45H3.4Z M3.4 11.65H6.5V12.85H3.4Z",  // Gliederung
};

}  // namespace

// Gives the names in the same order as the path data, so one index serves both: Namen()[12] is
// "Suche", Daten[12] is the magnifier's path and Suche() returns Alle()[12]. No name occurs twice,
// so a search by name finds at most one index. That index can then be used on Alle() or passed to
// Pfaddaten(). Reading the names parses nothing.
const std::array<std::string_view, Symbole::Anzahl>& Symbole::Namen() {
  // Built at compile time, so there is no first-call work here, unlike in Alle(). The compiler
  // rejects a surplus name but accepts a missing one, which would leave an empty view at the end.
  // It can't notice two names in the wrong order either, so compare this list with the trailing
  // comments in Daten after a change.
  static constexpr std::array<std::string_view, Anzahl> namen = {
      "Haken",
      "Schliessen",
      "Plus",
      "Minus",
      "Maximieren",
      "Wiederherstellen",
      "ChevronOben",
      "ChevronUnten",
      "ChevronLinks",
      "ChevronRechts",
      "PfeilLinks",
      "PfeilRechts",
      "Suche",
      "Menue",
      "Info",
      "Warnung",
      "Fehler",
      "Frage",
      "Schild",
      "Ordner",
      "Datei",
      "Nadel",
      "Speichern",
      "Loeschen",
      "Bearbeiten",
      "Kopieren",
      "Aktualisieren",
      "Startseite",
      "Stern",
      "Kalender",
      "Uhrzeit",
      "SternUmriss",
      "SternHalb",
      "Abspielen",
      "Anhalten",
      "Pause",
      "Zweig",
      "Etikett",
      "Raute",
      "Zusammenfuehren",
      "Abrufen",
      "Herunterziehen",
      "Hochschieben",
      "Synchronisieren",
      "Mehr",
      "Commit",
      "Einlagern",
      "Herunterladen",
      "Zahnrad",
      "ZweigNeu",
      "Verlauf",
      "Aenderungsanfrage",
      "Globus",
      "Terminal",
      "Zauberstab",
      "Datenbank",
      "Tabelle",
      "Schloss",
      "KreisMinus",
      "Verknuepfung",
      "Fensterrahmen",
      "Bereich",
      "Erweiterung",
      "Hierarchie",
      "Paket",
      "Sechseck",
      "Werkzeug",
      "Blitz",
      "Endpunkt",
      "Gliederung"};
  // The reference stays valid for the whole run, and the views point at string literals, so
  // callers may keep either without copying.
  return namen;
}

// Valid indices are 0 to 69. An index of 70 or more, including a negative number converted to
// std::size_t, gives an empty view instead of reading past the table. The check belongs here
// because operator[] on std::array makes none of its own. The view refers to a string literal and
// may be kept. The text comes straight from Daten, so asking for it doesn't start the parse in
// Alle().
std::u16string_view Symbole::Pfaddaten(std::size_t index) noexcept { return index < Anzahl ? Daten[index] : std::u16string_view(); }

// Serves as the common source for all accessors, so even a single call to Haken() pays for parsing
// the full set. In return, repeated calls hand out the same geometry objects, which is what makes
// the pointer comparison in HatRichtung() work. If the initialiser throws, the static counts as
// not yet built and the next call tries again. Code run by the parse must not call Alle() or an
// accessor, because re-entering the initialisation of a static on the same thread is undefined
// behaviour.
const std::array<graphics::GeometryPtr, Symbole::Anzahl>& Symbole::Alle() {
  // A function-local static: parsed once, the first caller's threads wait for it.
  static const std::array<graphics::GeometryPtr, Anzahl> alle = [] {
    // The array is filled locally first, so other threads can't see it half built; they get the
    // static only once the lambda has returned.
    std::array<graphics::GeometryPtr, Anzahl> a;
    // Source and target share the index i, which carries the order of Daten over to the accessors.
    // No fill rule is passed, so the parser's default applies. SternHalb depends on it: its left
    // half is traced again in the outline's direction, so the star's inside counts 1 - 1 + 1 = 1
    // there and the rim counts 2. Non-zero fills both, while even-odd would leave the left rim
    // empty.
    for (std::size_t i = 0; i < Anzahl; ++i) a[i] = graphics::PathGeometry::Parse(Daten[i]);
    return a;
  }();
  // Returned by reference, so callers share these handles. The static is destroyed at program
  // exit, so destructors of objects that outlive it must not use the icons.
  return alle;
}

// Compares addresses, not shapes: a second geometry parsed from the text of ChevronLinks is a
// different object and gives false. The same goes for a copy of an icon, so pass the pointer
// obtained from the accessor itself. A new icon that should mirror needs its own comparison here;
// its path data and name have no influence on the result.
bool Symbole::HatRichtung(const graphics::PathGeometry* g) noexcept {
  // Null means no icon and therefore no direction. Returning first also keeps such a call from
  // starting the parse.
  if (!g) return false;
  // The accessors all reach Alle(), so the first call with a non-null pointer may be the one that
  // parses the table. SternHalb is in the list because its filled half lies on the left and has to
  // change sides with the reading direction; the full and the outlined star look the same when
  // mirrored.
  return g == ChevronLinks().get() || g == ChevronRechts().get() || g == PfeilLinks().get() ||
         g == PfeilRechts().get() || g == SternHalb().get();
}

}  // namespace ostrel::ui
