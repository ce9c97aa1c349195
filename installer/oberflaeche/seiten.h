#pragma once
// The pages of the main window. Each is built anew for one navigation, reads what it
// needs from the window at construction and calls back into the window to navigate and
// to run operations.

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/aufgabe.h"
#include "base/ereignis.h"
#include "base/text.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "setup/ergebnis.h"
#include "setup/installationsplan.h"
#include "setup/komponentenwahl.h"
#include "setup/quelleninhalt.h"
#include "ui/controls/content_control.h"
#include "ui/controls/range_base.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::installer {

// What is installed, whether a newer version is offered and why the source could not be
// reached; its buttons update, change, start, repair and remove.
class StartSeite : public ui::UserControl {
  OSTREL_KLASSE(StartSeite, ui::UserControl)

 public:
  static constexpr const char16_t* FrageEntfernen =
      u"Ostrel Studio mit allen Plugins entfernen? Einstellungen und eigene Erweiterungen bleiben.";

  // NullArgumentFehler "f".
  explicit StartSeite(Hauptfenster* f);

  const std::optional<std::string>& get_NeuereFassung() const noexcept { return neuer_; }
  // Only when content is loaded.
  const std::optional<std::int64_t>& get_PluginZahl() const noexcept { return plugins_; }
  // Asks, and removes on Yes.
  Aufgabe<void> EntfernenAsync();

 private:
  Hauptfenster* f_;
  std::optional<std::string> neuer_;
  std::optional<std::int64_t> plugins_;
};

// Nothing installed and nothing loaded: what went wrong, retry or close.
class FehlerSeite : public ui::UserControl {
  OSTREL_KLASSE(FehlerSeite, ui::UserControl)

 public:
  static constexpr const char16_t* TitelText = u"Ostrel Studio lässt sich gerade nicht laden";

  // NullArgumentFehler "f".
  FehlerSeite(Hauptfenster* f, std::string text);
};

// One operation from start to result: the progress sink and the token the operation
// gets, each report shown, cancelling while it runs, the result with its buttons.
class FortschrittSeite : public ui::UserControl {
  OSTREL_KLASSE(FortschrittSeite, ui::UserControl)

 public:
  static constexpr const char16_t* TextVorbereiten = u"Vorbereiten …";

  explicit FortschrittSeite(std::string titel);
  ~FortschrittSeite() override;

  // Made on first use, on the UI thread: each report is posted there in report order
  // and reaches the page only while the page still exists.
  IFortschritt<setup::Fortschritt>* get_Fortschritt();
  std::stop_token get_Abbruch() const { return abbruch_.get_token(); }
  // What "Abbrechen" does: asks the operation to stop; it ends with its own result.
  void BrichAb() { abbruch_.request_stop(); }

  // NullArgumentFehler "f".
  void Zeige(const setup::Fortschritt* f);
  void Zeige(const setup::Fortschritt& f) { Zeige(&f); }
  // NullArgumentFehler "fenster" or "e". The result is written to the installer log
  // first, as a silent run does; a failure names the log only when its line is there.
  void Ende(Hauptfenster* fenster, const setup::Ergebnis* e);

  ui::ProgressBar& get_Balken() const noexcept { return *balken_; }
  ui::TextBlock& get_Status() const noexcept { return *status_; }
  ui::StackPanel& get_Knoepfe() const noexcept { return *knoepfe_; }
  bool get_Beendet() const noexcept { return beendet_; }

 private:
  std::shared_ptr<ui::StackPanel> panel_;
  std::shared_ptr<ui::ProgressBar> balken_;
  std::shared_ptr<ui::TextBlock> status_;
  std::shared_ptr<ui::StackPanel> knoepfe_;
  std::stop_source abbruch_;
  std::unique_ptr<IFortschritt<setup::Fortschritt>> fortschritt_;
  bool beendet_ = false;
};

// Workloads as tiles, single components in a grouped, searchable list, the resulting
// installation and its size. Every tick changes the choice; the choice recomputes and
// the page shows it again (Zeige), so the page never decides locks itself. Zeige writes
// only what differs from what the page shows: the marks and tips that changed, and the
// details rows that came or went, inserted and removed in place (rows taken out are kept
// for their return), so a tick lays out and draws what it changed.
class AuswahlSeite : public ui::UserControl {
  OSTREL_KLASSE(AuswahlSeite, ui::UserControl)

 public:
  static constexpr const char16_t* TextDesktop = u"Verknüpfung auf dem Desktop";
  static constexpr const char16_t* TextSuche = u"Komponenten suchen";
  static constexpr const char* GruppeWeitere = "Weitere";
  static constexpr double KachelBreite = 340;
  static constexpr double KachelMindesthoehe = 96;
  static constexpr double SeitenBreite = 300;
  static constexpr double DetailsHoehe = 520;

  // NullArgumentFehler "f", "inhalt" or "wahl".
  AuswahlSeite(Hauptfenster* f, std::shared_ptr<const setup::Quelleninhalt> inhalt,
               std::shared_ptr<setup::Komponentenwahl> wahl, bool aendern);

  std::shared_ptr<ui::UIElement> Kacheln();
  std::shared_ptr<ui::UIElement> Komponenten();
  Aufgabe<setup::Ergebnis> AusfuehrenAsync();
  void Zeige();
  std::string PluginName(const std::string& id) const;
  // Shows exactly the components whose name (culture, case-blind) or id (ordinal,
  // case-blind) contains the text; all for an empty text.
  void Suche(const std::u16string& text);

  // What the tests and the benchmark read.
  using Nachid = std::map<std::string, std::shared_ptr<ui::CheckBox>, OrdinalKleiner>;
  const Nachid& get_KachelKaesten() const noexcept { return kachelKaesten_; }
  const std::map<std::string, std::shared_ptr<ui::TextBlock>, OrdinalKleiner>& get_KachelGroessen() const noexcept {
    return kachelGroessen_;
  }
  const Nachid& get_KomponentenKaesten() const noexcept { return komponentenKaesten_; }
  // The cards of the tiles by workload id.
  const std::map<std::string, std::shared_ptr<ui::ContentControl>, OrdinalKleiner>& get_Karten() const noexcept {
    return karten_;
  }
  ui::StackPanel& get_Details() const noexcept { return *details_; }
  ui::TextBlock& get_Gesamt() const noexcept { return *gesamt_; }
  ui::CheckBox& get_Desktop() const noexcept { return *desktop_; }
  ui::TextBox* get_Suchfeld() const noexcept { return suchfeld_.get(); }
  ui::StackPanel& get_Liste() const noexcept { return *liste_; }
  const setup::Platzbedarf& get_Bedarf() const noexcept { return bedarf_; }
  setup::Komponentenwahl& get_Wahl() const noexcept { return *wahl_; }
  bool get_Aendern() const noexcept { return aendern_; }

 private:
  std::int64_t BytesVon(const std::string& id) const;
  static bool ZeileVor(std::size_t gruppe, std::size_t pos, std::string_view id, std::size_t gruppe2, std::size_t pos2,
                       std::string_view id2);

  // What Zeige last wrote, so that a change of the choice writes only what differs.
  struct Komponente {
    const std::string* id;
    ui::CheckBox* kasten;
    const setup::PluginEintrag* eintrag;
    std::optional<setup::PluginStand> gezeigt;
  };
  // A row of the details column: its workload's index (the workloads' count for the
  // single components), its place in the workload (0 the heading) and its plugin id.
  struct Zeile {
    std::size_t gruppe, pos;
    std::string id;
    std::shared_ptr<ui::TextBlock> text;
    std::optional<setup::PluginStand> stand;  // what a single component's row says of its lock
  };
  struct Vorrat {
    std::shared_ptr<ui::TextBlock> text;
    std::optional<setup::PluginStand> stand;
  };
  struct Soll {
    std::size_t gruppe, pos;
    const std::string* id;  // into the choice's lists; null for a heading
  };

  Hauptfenster* f_;
  std::shared_ptr<const setup::Quelleninhalt> inhalt_;
  std::shared_ptr<setup::Komponentenwahl> wahl_;
  bool aendern_;
  setup::Platzbedarf bedarf_;
  Nachid kachelKaesten_;
  std::map<std::string, std::shared_ptr<ui::TextBlock>, OrdinalKleiner> kachelGroessen_;
  std::map<std::string, std::shared_ptr<ui::ContentControl>, OrdinalKleiner> karten_;
  Nachid komponentenKaesten_;
  std::shared_ptr<ui::StackPanel> details_;
  std::shared_ptr<ui::TextBlock> gesamt_;
  std::shared_ptr<ui::CheckBox> desktop_;
  std::shared_ptr<ui::TextBox> suchfeld_;
  std::shared_ptr<ui::StackPanel> liste_;
  std::vector<std::pair<const setup::PluginEintrag*, std::shared_ptr<ui::CheckBox>>> paare_;
  bool aktualisiert_ = false;
  std::vector<Komponente> komponenten_;
  // Where each id's entry lies, and whether every entry has been shown once: after that
  // a change of the choice writes only the components whose state it changed, and the
  // box a user just ticked (it may have been refused).
  std::map<std::string_view, std::size_t> komponenteVon_;
  mutable std::map<std::string_view, const setup::PluginEintrag*> eintragVon_;  // for PluginName
  bool komponentenGezeigt_ = false;
  ui::CheckBox* beruehrt_ = nullptr;
  std::map<std::string, std::int64_t, OrdinalKleiner> kachelBytes_;
  std::map<std::string, std::vector<std::size_t>, std::less<>> lastenVon_;  // workload indices listing a plugin
  std::vector<Zeile> zeilen_;  // the column's children, in order
  // Rows taken out, kept for their return (a tile ticked off and on again).
  std::map<std::tuple<std::size_t, std::size_t, std::string>, Vorrat> vorrat_;
  std::vector<Soll> soll_;
  std::vector<const std::string*> einzelne_;
  std::optional<std::int64_t> vorher_, gezeigterBedarf_;
  Abo abo_;
};

}  // namespace ostrel::installer
