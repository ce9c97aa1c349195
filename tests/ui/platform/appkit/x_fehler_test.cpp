// The catch of one connection's X errors: a request about a window that is gone fails
// there as one that found nothing and is counted, while errors of other connections still
// reach the handler that was there before, which is back once the last catch has ended.

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/platform/appkit/fenster.h"
// Last: Xlib's macros would break the headers above.
#include "tests/ui/platform/appkit/x_fehler.h"

namespace ostrel::testen {
namespace {

// The program's one server; whichever file registers it first, the platform layer's own
// connection closes before it stops.
const bool server = (Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

// What reached the handler a test had set before any catch.
std::vector<Display*> gemeldet;
int Merke(Display* d, XErrorEvent*) {
  gemeldet.push_back(d);
  return 0;
}

// A window made and destroyed again: a request about it fails with BadWindow.
Window Fort(Display* d) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  XSync(d, False);
  return w;
}

bool Frage(Display* d, Window w) {
  XWindowAttributes a{};
  return XGetWindowAttributes(d, w, &a) != 0;
}

class XFehler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    gemeldet.clear();
    vorher = XSetErrorHandler(&Merke);
  }
  void TearDown() override {
    XSetErrorHandler(vorher);
    if (a) XCloseDisplay(a);
    if (b) XCloseDisplay(b);
  }
  Display* a = XOpenDisplay(nullptr);
  Display* b = XOpenDisplay(nullptr);
  XErrorHandler vorher = nullptr;
};

TEST_F(XFehler, EachCatchCountsItsOwnConnectionsErrorsAndPassesTheOthersOn) {
  const Window weg = Fort(a);
  {
    XFehlerFang fa(a);
    EXPECT_EQ(fa.Fehler(), 0);
    EXPECT_FALSE(Frage(a, weg));
    EXPECT_EQ(fa.Fehler(), 1);
    // Another connection's error, with no catch of its own, goes to the handler before.
    EXPECT_FALSE(Frage(b, weg));
    XSync(b, False);
    EXPECT_EQ(gemeldet, std::vector<Display*>{b});
    {
      XFehlerFang fb(b);
      EXPECT_FALSE(Frage(b, weg));
      EXPECT_FALSE(Frage(b, weg));
      EXPECT_EQ(fb.Fehler(), 2);
    }
    EXPECT_EQ(fa.Fehler(), 1);
    // The first catch still holds after the second has ended.
    EXPECT_FALSE(Frage(a, weg));
    EXPECT_EQ(fa.Fehler(), 2);
    // A request that succeeds counts nothing.
    EXPECT_TRUE(Frage(a, DefaultRootWindow(a)));
    EXPECT_EQ(fa.Fehler(), 2);
  }
  EXPECT_EQ(gemeldet, std::vector<Display*>{b});
  // The last catch gone, the handler before is in place again.
  EXPECT_EQ(XSetErrorHandler(&Merke), &Merke);
  EXPECT_FALSE(Frage(a, weg));
  XSync(a, False);
  EXPECT_EQ(gemeldet, (std::vector<Display*>{b, a}));
}

TEST_F(XFehler, AnErrorStillUnansweredWhenTheCatchEndsStaysWithIt) {
  const Window weg = Fort(a);
  {
    XFehlerFang fa(a);
    // Sent without waiting for the answer: the catch's end answers it first.
    XMapWindow(a, weg);
  }
  XSync(a, False);
  EXPECT_TRUE(gemeldet.empty());
}

}  // namespace
}  // namespace ostrel::testen
