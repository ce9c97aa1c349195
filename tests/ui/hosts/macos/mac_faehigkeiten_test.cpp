// The window's abilities the toolkit reaches through the host interfaces, driven from
// other X clients: typed text (directly and composed from a dead key), the clipboard with
// xclip, an image cursor named through XFixes, and moves reported once per change.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/bild.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/fenster.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace ostrel::ui::macos {
namespace {

const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

// Puts dead_acute on a spare key code, as a layout with dead keys has.
KeyCode TotenAkzentBelegen(Display* d) {
  int min, max;
  XDisplayKeycodes(d, &min, &max);
  for (int k = max; k >= min; --k) {
    int n;
    KeySym* s = XGetKeyboardMapping(d, static_cast<KeyCode>(k), 1, &n);
    const bool frei = s && s[0] == NoSymbol;
    XFree(s);
    if (!frei) continue;
    KeySym tot[] = {XK_dead_acute, XK_dead_acute};
    XChangeKeyboardMapping(d, k, 2, tot, 1);
    XSync(d, False);
    return static_cast<KeyCode>(k);
  }
  return 0;
}

TEST(MacFensterFaehigkeiten, TypedAndComposedTextReachTheToolkit) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  const KeyCode tot = TotenAkzentBelegen(x);
  ASSERT_NE(tot, 0);
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  std::vector<std::string> texte;
  std::vector<Abo> abos;
  bool aktiv = false, gesendet = false, rest = false;
  auto zuletzt = std::chrono::steady_clock::now();
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Text", 200, 100});
    abos.push_back(fenster->Eingabe.Abonniere([&](const EingabeEreignis& e) {
      const auto art = e.get_Art();
      if (art == EingabeArt::Text || art == EingabeArt::KompositionBeginn || art == EingabeArt::KompositionAenderung ||
          art == EingabeArt::KompositionEnde)
        texte.push_back(std::to_string(static_cast<int>(art)) + " " +
                        (art == EingabeArt::Text ? Utf16ZuUtf8(std::u16string(1, char16_t(e.get_Zeichen())))
                                                 : Utf16ZuUtf8(e.get_KompositionsText())));
      if (art == EingabeArt::KompositionEnde) fenster->Dispose();
    }));
    abos.push_back(fenster->Geaendert.Abonniere([&](const FensterAenderung& a) {
      if (a.Art == FensterAenderungsArt::Aktiviert) aktiv = true;
    }));
    // Keys only once the window is the key window, and the composition only after the
    // plain letter arrived: a key the server routed before our focus request was
    // processed went to the root and is sent again; one that arrived is never repeated.
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      if (rest) return;
      fenster->FordereBildAn();
      auto tippe = [&](KeyCode k) {
        XTestFakeKeyEvent(x, k, True, CurrentTime);
        XTestFakeKeyEvent(x, k, False, CurrentTime);
      };
      const auto jetzt = std::chrono::steady_clock::now();
      if (!aktiv) return;
      if (texte.empty()) {
        if (gesendet && jetzt - zuletzt < std::chrono::seconds(3)) return;
        tippe(XKeysymToKeycode(x, XK_a));
        XFlush(x);
        gesendet = true;
        zuletzt = jetzt;
        return;
      }
      tippe(tot);
      tippe(XKeysymToKeycode(x, XK_e));
      XFlush(x);
      rest = true;
    }));
    fenster->Zeige();
    fenster->FordereBildAn();
  });
  XCloseDisplay(x);
  // Text 8 "a" directly; composition begin 9, change 10 with the accent marked, end 11
  // with "é".
  EXPECT_EQ(texte, (std::vector<std::string>{"8 a", "9 ", "10 \u00B4", "11 é"}));
}

TEST(MacFensterFaehigkeiten, ClipboardCursorAndMoves) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  std::shared_ptr<MacFenster> fenster;
  std::vector<Abo> abos;
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  int lagen = 0, takte = 0;
  std::string gelesen, zeigername;
  std::optional<std::u16string> vonXclip;
  graphics::Point lage;
  host.Starte([&] {
    fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Faehig", 200, 100});
    abos.push_back(fenster->Geaendert.Abonniere([&](const FensterAenderung& a) {
      if (a.Art == FensterAenderungsArt::Lage) ++lagen;
    }));
    abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
      ++takte;
      if (takte == 1) {
        fenster->SetzeLage(40, 50);
        fenster->SetzeLage(40, 50);  // the same place: no second report
        fenster->FordereBildAn();
        return;
      }
      if (takte == 2) {
        // The toolkit copies and pastes; then another program copies (xclip stays the
        // owner in the background) and the toolkit pastes its text.
        EXPECT_TRUE(fenster->SchreibeText(u"Größe ✓"));
        gelesen = Utf16ZuUtf8(fenster->LeseText().value_or(u"<nichts>"));
        const Atom ablage = XInternAtom(x, "CLIPBOARD", False);
        const Window wir = XGetSelectionOwner(x, ablage);
        testen::Befehl("printf 'von xclip' | xclip -selection clipboard -i > /dev/null");
        // xclip takes the selection from its background child: wait (bounded) until the
        // server names another owner.
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (XGetSelectionOwner(x, ablage) == wir && std::chrono::steady_clock::now() < frist) XSync(x, False);
        vonXclip = fenster->LeseText();
        fenster->FordereBildAn();
        return;
      }
      if (takte == 3) {
        // An image cursor chosen while the pointer is outside shows once it enters.
        lage = fenster->get_Lage();
        std::vector<std::uint32_t> px(16 * 16, 0xFF2060A0u);
        fenster->SetzeCursor(Cursor::AusBild(graphics::BitmapSource::Create(16, 16, px, 96, 96), 3, 3));
        Window w = plattform::appkit::XFensterVon(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
        Window kind;
        int wx, wy;
        XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &wx, &wy, &kind);
        XTestFakeMotionEvent(x, -1, wx + 20, wy + 20, CurrentTime);
        XSync(x, False);
        fenster->FordereBildAn();
        return;
      }
      if (takte < 6) {  // the enter reaches the view within a few frames
        fenster->FordereBildAn();
        return;
      }
      if (XFixesCursorImage* b = XFixesGetCursorImage(x)) {
        zeigername = b->name ? b->name : "";
        XFree(b);
      }
      fenster->Dispose();
    }));
    fenster->Zeige();
  });
  XCloseDisplay(x);
  EXPECT_EQ(gelesen, "Größe ✓");
  EXPECT_EQ(vonXclip, std::optional<std::u16string>(u"von xclip"));
  EXPECT_EQ(lagen, 1);
  EXPECT_EQ(lage.X, 40);
  EXPECT_EQ(lage.Y, 50);
  EXPECT_EQ(zeigername, "ostrel-bild");
}

}  // namespace
}  // namespace ostrel::ui::macos
