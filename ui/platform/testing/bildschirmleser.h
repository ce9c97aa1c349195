#pragma once
// A screen reader for tests: it asks a window's accessibility elements what a screen
// reader asks, by message with the encodings AppKit uses, and follows the record of
// posted notifications as a screen reader follows them. It walks from the window's
// content view through `accessibilityChildren`, reads every attribute of each element
// (text plain and attributed), runs actions and setters, hit-tests screen points, and
// writes a transcript: one line per element read or text spoken.
//
// Every element the reader hands out (in what it read, from hit tests and focus) stays
// retained until the reader goes, also after it forgot the element, so a test may still
// ask it: it then answers as its owner lets a dropped element answer.
//
// Every step runs on the main thread, which the elements rely on. Called there, a step
// runs at once; called from another thread (the usual driver of a test whose main thread
// runs the host's loop), it is posted to the main queue and waited for, at most `Frist`
// until it starts (Schrittfrist is thrown when it did not start in time; it then never
// runs). Use one reader from one thread at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform::testing {

// AppKit's screen coordinates (origin bottom left, y up, points).
struct Bildschirmrechteck {
  double x = 0, y = 0, breite = 0, hoehe = 0;
  bool operator==(const Bildschirmrechteck&) const = default;
};
struct Textbereich {
  std::uint64_t ort = 0, laenge = 0;
  bool operator==(const Textbereich&) const = default;
};

// Everything one element answered, read in one step.
struct Gelesen {
  id Objekt = nullptr;  // held by the reader while it knows the element
  int Tiefe = 0;        // 0: a child of the content view
  bool IstElement = false;
  std::u16string Rolle, Unterrolle, Beschreibung, Name, Hilfe;
  // The value: a string, a number, or nothing.
  bool HatWert = false, WertIstZahl = false;
  std::u16string WertText;
  double Wert = 0;
  std::optional<double> Minimum, Maximum;
  Bildschirmrechteck Rahmen;
  bool Aktiv = false, Fokussiert = false, Gewaehlt = false, Aufgeklappt = false;
  std::int64_t Ebene = 0, Ausrichtung = 0, Index = 0, Zeichen = 0, Zeilen = 0, Spalten = 0;
  Textbereich Textauswahl, Zeilenbereich, Spaltenbereich;
  std::u16string Text;      // accessibilityStringForRange: over all characters
  std::string Attribute;    // the attributed string's runs, printed
  std::vector<Textbereich> Textzeilen;  // accessibilityRangeForLine: from 0 while found
  std::int64_t LetzteZeile = 0;  // accessibilityLineForIndex: of the last character
  std::int64_t KinderAnzahl = 0, GewaehlteAnzahl = 0, ZeilenElemente = 0, Spaltenkoepfe = 0;
  bool HatEltern = false;
};

class Schrittfrist : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Bildschirmleser {
 public:
  // The reader of one NSWindow (retained while the reader lives).
  explicit Bildschirmleser(id fenster, std::chrono::milliseconds frist = std::chrono::seconds(10));
  ~Bildschirmleser();
  Bildschirmleser(const Bildschirmleser&) = delete;
  Bildschirmleser& operator=(const Bildschirmleser&) = delete;

  // Runs `schritt` on the main thread as described above.
  static void AufHauptthread(const std::function<void()>& schritt,
                             std::chrono::milliseconds frist = std::chrono::seconds(10));
  // Runs `treiber` on a new thread while this (the main) thread runs the run loop's
  // passes, so the driver's steps run; answers when the driver has ended. Exceptions of
  // the driver are rethrown here.
  static void MitTreiber(const std::function<void()>& treiber);

  // The whole tree from the content view, depth first; each element a transcript line.
  const std::vector<Gelesen>& Gehe();
  // The last walk.
  const std::vector<Gelesen>& Elemente() const { return elemente_; }
  // The first element of the last walk with this role (and name, when given).
  std::optional<Gelesen> Finde(std::u16string_view rolle, std::optional<std::u16string_view> name = {}) const;
  std::vector<Gelesen> Alle(std::u16string_view rolle) const;
  // Reads one element again (a line in the transcript when `protokolliere`).
  Gelesen Lies(id element, bool protokolliere = false);

  // Actions, as the element's methods answer them.
  bool Druecke(id element);
  bool Erhoehe(id element);
  bool Verringere(id element);
  void SetzeWert(id element, std::u16string_view text);
  void SetzeWert(id element, double zahl);
  void SetzeFokus(id element, bool ja);
  void SetzeGewaehlt(id element, bool ja);
  void SetzeAufgeklappt(id element, bool ja);
  void SetzeTextauswahl(id element, Textbereich bereich);

  // The element under a screen point (AppKit coordinates), as the content view answers.
  id Treffer(double x, double y);
  // The element under a point of the window's content (from its top left, y down).
  id TrefferImFenster(double x, double y);
  // The content view's focused element.
  id Fokus();
  // The window's content view, and its content rectangle on the screen.
  id Ansicht() const { return ansicht_; }
  Bildschirmrechteck Inhalt();
  // An element's frame in the window's content (from its top left, y down).
  Bildschirmrechteck ImFenster(const Bildschirmrechteck& r);

  // Takes the notification record and follows each post about this window as a screen
  // reader does: re-reads the target on "AXFocusedUIElementChanged", "AXValueChanged",
  // "AXTitleChanged" and the selection and row notifications, speaks
  // "AXAnnouncementRequested", walks again on "AXLayoutChanged", forgets the element on
  // "AXUIElementDestroyed". Posts about other windows' elements stay unread (are dropped).
  // Answers the names followed, in order.
  std::vector<std::u16string> Folge();
  // Follows notifications until one of this name was followed, at most `frist`; true when
  // it came.
  bool WarteAuf(std::u16string_view name, std::chrono::milliseconds frist = std::chrono::seconds(10));
  // Follows notifications until `bedingung` (asked on the caller's thread after each round,
  // e.g. over Elemente() or Lies) holds, at most `frist`; true when it held.
  bool WarteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist = std::chrono::seconds(10));

  // The transcript, one line each; `Protokoll()` joined with line feeds (and one at the
  // end).
  const std::vector<std::string>& Zeilen() const { return protokoll_; }
  std::string Protokoll() const;
  void LeereProtokoll() { protokoll_.clear(); }
  void Schreibe(std::string zeile) { protokoll_.push_back(std::move(zeile)); }
  // The transcript line of an element.
  std::string Zeile(const Gelesen& g);

 private:
  template <class F>
  auto Auf(F f) -> decltype(f());
  Gelesen LiesHier(id element, int tiefe, id* kinder = nullptr);
  std::string ZeileHier(const Gelesen& g);
  Bildschirmrechteck InhaltHier();
  Bildschirmrechteck ImFensterHier(const Bildschirmrechteck& r);
  void GeheHier(id kinder, int tiefe, std::vector<Gelesen>& aus, std::size_t& zahl);
  void GeheGanz();
  void Halte(id element);
  void Vergiss(id element);
  bool GehoertDazu(id element);
  void FolgeHier(std::vector<std::u16string>& gefolgt);
  bool WarteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist,
                const std::function<void(const std::vector<std::u16string>&)>& gefolgt);

  id fenster_ = nullptr, ansicht_ = nullptr;
  std::chrono::milliseconds frist_;
  std::vector<Gelesen> elemente_;
  std::unordered_set<id> gehalten_;  // retained: every element of the last walk and those read since
  std::vector<id> ehemalige_;        // retained: elements it knew before, kept until it goes
  std::vector<std::string> protokoll_;
  const Bildschirmrechteck* inhalt_ = nullptr;  // during a walk: the content rectangle
};

}  // namespace ostrel::plattform::testing
