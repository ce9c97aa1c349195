// The registration of the whole platform with the loader, and the encodings AppKit calls
// the host's classes with.

#include <mutex>

#include "base/lader.h"
#include "ui/platform/metal/metal.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform {

namespace {

// The methods AppKit calls on the host's views, window delegates and application
// delegate, with the signatures it calls them with.
constexpr std::pair<const char*, const char*> Rueckrufe[] = {
    {"isFlipped", "B@:"},
    {"acceptsFirstResponder", "B@:"},
    {"acceptsFirstMouse:", "B@:@"},
    {"mouseDown:", "v@:@"},
    {"mouseUp:", "v@:@"},
    {"mouseDragged:", "v@:@"},
    {"mouseMoved:", "v@:@"},
    {"mouseExited:", "v@:@"},
    {"rightMouseDown:", "v@:@"},
    {"rightMouseUp:", "v@:@"},
    {"rightMouseDragged:", "v@:@"},
    {"otherMouseDown:", "v@:@"},
    {"otherMouseUp:", "v@:@"},
    {"otherMouseDragged:", "v@:@"},
    {"scrollWheel:", "v@:@"},
    {"cursorUpdate:", "v@:@"},
    {"keyDown:", "v@:@"},
    {"keyUp:", "v@:@"},
    {"flagsChanged:", "v@:@"},
    {"performKeyEquivalent:", "B@:@"},
    {"viewDidChangeEffectiveAppearance", "v@:"},
    {"hasMarkedText", "B@:"},
    {"markedRange", "{_NSRange=QQ}@:"},
    {"selectedRange", "{_NSRange=QQ}@:"},
    {"setMarkedText:selectedRange:replacementRange:", "v@:@{_NSRange=QQ}{_NSRange=QQ}"},
    {"unmarkText", "v@:"},
    {"validAttributesForMarkedText", "@@:"},
    {"attributedSubstringForProposedRange:actualRange:", "@@:{_NSRange=QQ}^{_NSRange=QQ}"},
    {"insertText:replacementRange:", "v@:@{_NSRange=QQ}"},
    {"characterIndexForPoint:", "Q@:{CGPoint=dd}"},
    {"firstRectForCharacterRange:actualRange:", "{CGRect={CGPoint=dd}{CGSize=dd}}@:{_NSRange=QQ}^{_NSRange=QQ}"},
    {"doCommandBySelector:", "v@::"},
    {"isAccessibilityElement", "B@:"},
    {"draggingSession:sourceOperationMaskForDraggingContext:", "Q@:@q"},
    {"draggingSession:endedAtPoint:operation:", "v@:@{CGPoint=dd}Q"},
    {"draggingEntered:", "Q@:@"},
    {"draggingUpdated:", "Q@:@"},
    {"draggingExited:", "v@:@"},
    {"prepareForDragOperation:", "B@:@"},
    {"performDragOperation:", "B@:@"},
    {"windowShouldClose:", "B@:@"},
    {"windowWillClose:", "v@:@"},
    {"windowDidResize:", "v@:@"},
    {"windowDidMove:", "v@:@"},
    {"windowDidChangeBackingProperties:", "v@:@"},
    {"windowDidBecomeKey:", "v@:@"},
    {"windowDidResignKey:", "v@:@"},
    {"windowDidMiniaturize:", "v@:@"},
    {"windowDidDeminiaturize:", "v@:@"},
    {"windowDidEnterFullScreen:", "v@:@"},
    {"windowDidExitFullScreen:", "v@:@"},
    {"application:openURLs:", "v@:@@"},
};

}  // namespace

// Startup work shared by every caller. RegistrierePlattformMitAnzeige goes through here too, so a
// program may call either function, or both, and the classes are still built once.
void RegistrierePlattform() {
  static std::once_flag einmal;
  // Threads that arrive during the first run wait until it has finished. If a step throws, the
  // flag stays unset and the next call starts again from the first step. The lambda must not call
  // RegistrierePlattform itself, since call_once would then wait on its own run.
  std::call_once(einmal, [] {
    RegistriereFoundation();
    RegistriereMetal();
    appkit::BaueMenues();
    appkit::BaueStatusleiste();
    appkit::BaueZeiger();
    appkit::BaueEreignisse();
    appkit::BaueFenster();
    // Makes NSView, NSTrackingArea and CADisplayLink, which name NSObject as their superclass, so
    // that class has to be known by now. It also calls BarriereMethoden for NSView, which
    // therefore runs before BaueBarriere below.
    appkit::BaueAnsichten();
    appkit::BaueBarriere();
    appkit::BaueEingabe();
    appkit::BaueZwischenablage();
    appkit::BaueZiehen();
    // Each row pairs a selector with its type encoding: "B@:@" for windowShouldClose: means a BOOL
    // result, then self, the selector and one object. A row has to agree with the signature the
    // method is really called with, down to structs passed by value such as {CGPoint=dd}.
    for (auto [sel, typen] : Rueckrufe) objc::ErwarteKodierung(sel, typen);
    // The protocols that declare many of the callbacks above: insertText:replacementRange: belongs
    // to NSTextInputClient, windowShouldClose: to NSWindowDelegate.
    for (const char* p : {"NSTextInputClient", "NSDraggingSource", "NSWindowDelegate", "NSApplicationDelegate"})
      objc::Protokoll(p);
    // The accessibility entry points are AppKit's functions by name (BaueBarriere);
    // loading the framework by path must work too.
    Lader::Registriere(PfadAppKit, "OBJC_CLASS_$_NSApplication",
                       reinterpret_cast<void*>(ostrel_objc_getClass("NSApplication")));
  });
}

bool RegistrierePlattformMitAnzeige() {
  // Comes before the display test, so the AppKit entry exists by the time it may have to be
  // removed.
  RegistrierePlattform();
  // HatAnzeige tries to open the X connection, while Anzeige only reports one that is already
  // open.
  if (appkit::HatAnzeige()) return true;
  // Takes back the loader's entry for this path only; the classes built above are not torn down
  // here.
  Lader::Entferne(PfadAppKit);
  return false;
}

}  // namespace ostrel::plattform
