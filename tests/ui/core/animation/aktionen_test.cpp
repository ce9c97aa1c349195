// Trigger actions: every action runs, errors are reported once and the first unhandled
// one comes back after the last action; lookups walk the lists in order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/core/animation/aktionen_intern.h"
#include "ui/core/anwendung.h"
#include "ui/core/versiegelbare_liste.h"

namespace ostrel::ui {
namespace {

// Stands in for a real trigger action: each run leaves one line in a log shared by all actions of
// a test, so the log shows which actions ran and in what order.
class Protokollaktion final : public TriggerAction {
 public:
  Protokollaktion(std::vector<std::string>& log, std::string text, bool wirft = false, std::u16string name = {})
      : log_(log), text_(std::move(text)), wirft_(wirft), name_(std::move(name)) {}
  void Fuehre(const AktionsKontext& k) override {
    // Logged before the throw below, so an action that fails still counts as having run. The "+"
    // records that a non-null Zweites arrived.
    log_.push_back(text_ + (k.Zweites ? "+" : ""));
    if (wirft_) throw std::runtime_error(text_);
  }
  // A view into name_, valid only as long as the action lives. Without a name argument it is
  // empty.
  std::u16string_view get_Name() const noexcept override { return name_; }

 private:
  // Held by reference: the vector has to outlive every action that writes to it.
  std::vector<std::string>& log_;
  std::string text_;
  bool wirft_;
  std::u16string name_;
};

TEST(Aktionen, AlleLaufenUndDieErsteUnbehandelteAusnahmeKommtZurueck) {
  // One outcome of the same four actions. The expected reports are equal in both rows; only what
  // comes back to the caller depends on the handler.
  struct Fall {
    const char* name;
    bool behandelt;  // the application handler marks every report handled
    std::vector<std::string> berichte;
    const char* geworfen;  // nullptr: nothing comes back
  };
  const Fall faelle[] = {
      {"unbehandelt", false, {"b", "d"}, "b"},
      {"behandelt", true, {"b", "d"}, nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> log, berichte;
    // Declared after the vectors its handler writes to, so it is destroyed before them. Each pass
    // of the loop subscribes anew, with its own f.
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) {
      try {
        // The event carries the exception as an exception pointer, so its text can only be read by
        // throwing it again and catching it here.
        std::rethrow_exception(a.Exception);
      } catch (const std::exception& e) {
        berichte.push_back(e.what());
      }
      a.Handled = f.behandelt;
    });
    VersiegelbareListe<TriggerAction> liste;
    liste.Add(std::make_shared<Protokollaktion>(log, "a"));
    liste.Add(std::make_shared<Protokollaktion>(log, "b", true));
    liste.Add(std::make_shared<Protokollaktion>(log, "c"));
    liste.Add(std::make_shared<Protokollaktion>(log, "d", true));
    liste.Versiegle();
    // Stays empty when nothing comes back, which is unambiguous because no action here throws an
    // empty text.
    std::string geworfen;
    try {
      Aktionen::Fuehre(liste, AktionsKontext{});
    } catch (const std::runtime_error& e) {
      geworfen = e.what();
    }
    // "c" and "d" follow although "b" threw: an error does not cut the list short.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(berichte, f.berichte);
    // A null pointer must not reach the string comparison, so it is mapped to the empty text.
    EXPECT_EQ(geworfen, f.geworfen ? f.geworfen : "");
  }
}

TEST(Aktionen, DerKontextKommtBeiJederAktionAn) {
  std::vector<std::string> log;
  OstrelObject* zweites = reinterpret_cast<OstrelObject*>(&log);  // only compared
  // A plain array this time: Fuehre takes it as well as the sealed list above.
  const TriggerActionPtr liste[] = {std::make_shared<Protokollaktion>(log, "a"),
                                    std::make_shared<Protokollaktion>(log, "b")};
  AktionsKontext kontext;
  kontext.Zweites = zweites;
  Aktionen::Fuehre(liste, kontext);
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+"}));
}

TEST(Aktionen, FindeSuchtNachNamenInDerReihenfolgeDerListen) {
  std::vector<std::string> log;
  const TriggerActionPtr ohne = std::make_shared<Protokollaktion>(log, "ohne");
  // Both named actions are called Blende on purpose, so only the order of the lists can decide
  // which one is found.
  const TriggerActionPtr eintritt = std::make_shared<Protokollaktion>(log, "eintritt", false, u"Blende");
  const TriggerActionPtr austritt = std::make_shared<Protokollaktion>(log, "austritt", false, u"Blende");
  const TriggerActionPtr ereignis[] = {ohne};
  const TriggerActionPtr eintritte[] = {ohne, eintritt};
  const TriggerActionPtr austritte[] = {austritt};
  // Compares pointers, not names. The unnamed action is passed over twice, in ereignis and at the
  // head of eintritte, before the match.
  EXPECT_EQ(Aktionen::Finde(u"Blende", {ereignis, eintritte, austritte}), eintritt);
  EXPECT_EQ(Aktionen::Finde(u"Blende", {ereignis, austritte, eintritte}), austritt);
  EXPECT_EQ(Aktionen::Finde(u"Fehlt", {ereignis, eintritte, austritte}), nullptr);
  // Unnamed actions answer no query, not even an empty one.
  EXPECT_EQ(Aktionen::Finde(u"", {ereignis, eintritte, austritte}), nullptr);
  // Only Fuehre writes to the log, so an empty log proves that searching ran no action.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace ostrel::ui
