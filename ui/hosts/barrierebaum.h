#pragma once
// The accessibility tree of one window root: while a client is active it holds an
// immutable snapshot of the window's automation peers, rebuilds it after changes,
// compares old and new and hands each update's changes as one batch to its
// subscribers (the platform's bridge), queues short announcements, and carries out the
// actions clients ask for.
//
// The window binding makes the tree over its root and owns it; the root's observer slot
// refers to it without owning it while it is active. Everything that touches elements
// runs on the UI thread; other threads read only the published snapshot and `Aktiv`,
// subscribe, and ask for actions, which are posted to the UI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/ereignis.h"
#include "ui/automation/barriere_stand.h"
#include "ui/automation/provider.h"
#include "ui/core/automation_daten.h"

namespace ostrel::ui {

class AutomationPeer;
class Fensterwurzel;
class UIElement;

// What the tree reads of the window element a root shows. `Window` sits above the
// hosts and implements it.
class IBarriereFenster {
 public:
  virtual ~IBarriereFenster() = default;
  // Shown as a dialog whose result is still pending.
  virtual bool get_IstOffenerDialog() const noexcept = 0;
  // The message box's own window.
  virtual bool get_IstMeldungsfenster() const noexcept = 0;
};

class Barrierebaum final : public IAutomationsBeobachter, public std::enable_shared_from_this<Barrierebaum> {
 public:
  static constexpr std::int32_t HoechstensEreignisse = 64;
  static constexpr std::int32_t HoechstensMeldungen = 16;
  static constexpr std::int32_t MeldungenJeAktualisierung = 4;
  static constexpr std::int32_t HoechstensWartendeAktionen = 64;
  static constexpr std::int32_t HoechstensEbenen = 256;
  static constexpr std::int32_t HoechstensSuchschritte = 256;
  static constexpr std::int32_t HoechstensUmleitungen = 4;
  static constexpr std::int32_t HoechstensGewaehlte = 10'000;
  static constexpr std::size_t NamensLaenge = 4096;
  static constexpr std::size_t WertLaenge = 65'536;

  static constexpr const char* MeldungGekuerzt =
      "Der Barrierebaum wurde gekürzt (mehr als 10000 Knoten oder 256 Ebenen).";
  static constexpr const char* MeldungUeberlauf =
      "Mehr als 64 Aktionen warten auf das Fenster: weitere werden verworfen.";
  static constexpr const char* MeldungNichtMehrAngeboten = "Das Element bietet diese Aktion nicht mehr an.";

  // Null: NullArgumentFehler "wurzel". Starts inactive, without a snapshot.
  explicit Barrierebaum(std::shared_ptr<Fensterwurzel> wurzel);
  ~Barrierebaum() override;
  Barrierebaum(const Barrierebaum&) = delete;
  Barrierebaum& operator=(const Barrierebaum&) = delete;

  Fensterwurzel& get_Wurzel() const noexcept { return *wurzel_; }

  // ----- subscriptions (any thread; disposing the Abo unsubscribes)
  [[nodiscard]] Abo add_AktualisierungAngefordert(std::function<void()> handler);
  [[nodiscard]] Abo add_Ereignisse(BarriereEreignisse handler);

  // ----- the cycle (UI thread: the root's owner; another thread gets the owner-thread
  // error and nothing changes)
  void Aktiviere();
  void Deaktiviere();
  // True when this call built a new snapshot.
  bool Aktualisiere();
  void FordereAn();
  // The next update rebuilds, reading every peer again (for peers whose answers changed
  // without a report); false takes back both marks.
  void set_Veraendert(bool veraendert) noexcept { veraendert_ = alles_ = veraendert; }
  bool get_Veraendert() const noexcept { return veraendert_; }
  // A frame drew: the next update brings the snapshot up to date, reading again only
  // the nodes whose elements reported a change (and those whose peers read more than
  // their element); where nothing differs it publishes nothing.
  void MeldeGezeichnet() noexcept { veraendert_ = true; }
  // Queues an announcement for the next update; the caller asks for the update.
  void NimmMeldung(UIElement* element, std::u16string_view text, AutomationLiveSetting dringlichkeit);

  // ----- any thread
  BarriereStandPtr get_Stand() const noexcept;
  // A number that changes whenever this tree publishes or drops its snapshot, never
  // the same as any other tree's (0 before the first): one atomic load, so a reader
  // that keeps the snapshot it took knows whether that is still the current one.
  std::uint64_t get_Fassung() const noexcept;
  bool get_Aktiv() const noexcept;

  // The node standing for an element: its own or its nearest ancestor's (256 elements
  // at most), else the snapshot's root.
  static std::int32_t KnotenVon(const BarriereStand& stand, const UIElement* element) noexcept;

  // The run of text attributes at an index (anfang and ende widened to it), or nothing;
  // on the UI thread only, elsewhere nothing with both outs at the index.
  std::optional<Textattribute> TextAttribute(std::int32_t id, std::int32_t index, std::int32_t& anfang,
                                             std::int32_t& ende);
  // The line holding an index: start and exclusive end, or nothing.
  std::optional<std::pair<std::int32_t, std::int32_t>> TextZeile(std::int32_t id, std::int32_t index);

  // ----- actions: any thread; carried out on the UI thread at once or posted there
  bool FuehreAus(std::int32_t id, BarriereAktion aktion, std::u16string_view text, double erste, double zweite);
  bool FuehreAusHier(std::int32_t id, BarriereAktion aktion, std::u16string_view text, double erste, double zweite);
  static bool Passt(BarriereMuster muster, BarriereAktion aktion) noexcept;
  static ScrollAmount Menge(double x) noexcept;
  static std::int32_t Ganz(double x) noexcept;
  std::int32_t get_WartendeAktionen() const noexcept;

  // ----- the build (UI thread, inside an update): every peer read again, or only what
  // changed since the last snapshot (which comes back as it is when nothing differs)
  BarriereStandPtr Baue(bool allesLesen = true);

  // ----- shared value helpers
  // At most max UTF-16 units; a cut keeps no half pair and ends with "…".
  static std::u16string Begrenze(std::u16string_view text, std::size_t max);
  static double Endlich(double x) noexcept { return x - x == 0 ? x : 0; }
  static double Prozent(double x) noexcept;

  // IAutomationsBeobachter
  bool get_IstAktiv() const noexcept override { return get_Aktiv(); }
  void MarkiereUndFordereAn() override;
  void Beruehrt(UIElement& element, bool gestalt) noexcept override;

  // Builds finished over the tree's life (the build number) and updates run; for the
  // binding's tests.
  std::int64_t get_Aufbauten() const noexcept;
  std::int64_t get_Aktualisierungen() const noexcept;

  struct Innen;  // ui/hosts/barrierebaum_intern.h
  static Innen& InnenVon(Barrierebaum& b) noexcept { return *b.innen_; }

 private:
  void NachDemBau(const BarriereStandPtr& alt, const BarriereStandPtr& neu);
  // Reads the changed nodes again where they stand; null when the window must be walked.
  BarriereStandPtr Auffrische(const BarriereStandPtr& vorher);
  void Vergleiche(const BarriereStand& alt, const BarriereStand& neu);

  std::shared_ptr<Fensterwurzel> wurzel_;
  std::unique_ptr<Innen> innen_;
  bool veraendert_ = false;
  bool alles_ = false;  // the next rebuild reads every peer again
  bool angefordert_ = false;
};

}  // namespace ostrel::ui
