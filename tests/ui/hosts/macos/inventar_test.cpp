// The inventory: every (class, selector) the host sends answers respondsToSelector: YES,
// every entry point and data symbol it binds is found under its library path, and every
// method the host adds that the platform calls has the encoding the platform calls it with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lader.h"
#include "ui/hosts/macos/mac_menue.h"
#include "ui/hosts/macos/objc.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/platform/objc/laufzeit.h"

namespace ostrel::ui::macos {
namespace {

// The tests hold what the host asks of the platform against what the platform offers, without
// opening a window. A constant table of class names and selectors drives the first test, which
// looks a class up by name and then puts one question per selector to the class object. The second
// resolves symbols by library path and name and takes an exception as a miss. The third compares
// the type strings of the menu target's methods with those the platform expects, then builds a
// class with a wrong one. A message that has no row in the table is not covered, so a new send in
// the host needs an entry.
struct Gesendet {
  const char* klasse;
  // True when the selectors go to the class object itself, false when they go to its instances. A
  // class used both ways needs two rows: NSArray is asked for "array" as a class and for "count"
  // as an object.
  bool klassenmethode;
  // The colons belong to the name: "hide:" takes one argument and is a different selector from
  // "hide", so an entry must be spelled exactly as it is sent.
  std::vector<const char*> selektoren;
};

// What the host's menus, cursors, strings and layers send, and what the window Parts send
// of Foundation and QuartzCore.
const std::vector<Gesendet> Inventar = {
    {"NSObject", true, {"alloc", "new"}},
    {"NSObject", false, {"init", "release", "autorelease", "retain", "respondsToSelector:", "isKindOfClass:"}},
    {"NSString", false, {"initWithBytes:length:encoding:", "UTF8String", "length"}},
    {"NSAttributedString", false, {"initWithString:", "string"}},
    {"NSArray", true, {"array", "arrayWithObject:"}},
    {"NSArray", false, {"count", "objectAtIndex:"}},
    {"NSMutableArray", false, {"addObject:", "count", "objectAtIndex:"}},
    {"NSDictionary", false, {"objectForKey:"}},
    {"NSNumber", true, {"numberWithDouble:"}},
    {"NSNumber", false, {"doubleValue"}},
    {"NSDate", true, {"distantFuture"}},
    {"NSURL", false, {"absoluteString", "path", "isFileURL"}},
    {"NSRunLoop", true, {"mainRunLoop"}},
    {"NSRunLoop", false, {"addTimer:forMode:"}},
    {"NSTimer", true, {"scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:"}},
    {"NSTimer", false, {"invalidate"}},
    {"CALayer", false, {"addSublayer:", "removeFromSuperlayer", "setContents:", "setContentsScale:"}},
    {"NSApplication", true, {"sharedApplication"}},
    {"NSApplication",
     false,
     {"setMainMenu:", "hide:", "hideOtherApplications:", "unhideAllApplications:", "postEvent:atStart:",
      "nextEventMatchingMask:untilDate:inMode:dequeue:", "sendEvent:", "updateWindows"}},
    {"NSEvent", true, {"otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:"}},
    {"NSEvent", false, {"type", "subtype", "data1", "data2", "modifierFlags", "timestamp", "locationInWindow"}},
    {"NSMenu", false, {"initWithTitle:", "setAutoenablesItems:", "setDelegate:", "addItem:", "removeAllItems"}},
    {"NSMenuItem", true, {"separatorItem"}},
    {"NSMenuItem",
     false,
     {"initWithTitle:action:keyEquivalent:", "setTarget:", "setTag:", "setEnabled:", "setState:", "setSubmenu:",
      "setKeyEquivalentModifierMask:", "tag"}},
    {"NSCursor",
     true,
     {"arrowCursor", "IBeamCursor", "pointingHandCursor", "crosshairCursor", "operationNotAllowedCursor",
      "openHandCursor", "resizeUpDownCursor", "resizeLeftRightCursor"}},
    {"NSCursor", false, {"initWithImage:hotSpot:", "set"}},
    {"NSImage", false, {"initWithCGImage:size:"}},
    {"NSStatusBar", true, {"systemStatusBar"}},
    {"NSStatusBar", false, {"statusItemWithLength:", "removeStatusItem:"}},
    // The window's CPU frames and the Metal presenter.
    {"CALayer", false, {"setNeedsDisplayInRect:", "setFrame:", "bounds", "setAutoresizingMask:", "contents"}},
    {"CAMetalLayer", true, {"layer"}},
    {"CAMetalLayer", false, {"setDevice:", "setPixelFormat:", "setFramebufferOnly:", "setDrawableSize:", "nextDrawable"}},
    {"MTLRenderPassDescriptor", true, {"renderPassDescriptor"}},
    {"MTLRenderPassDescriptor", false, {"colorAttachments"}},
    {"MTLRenderPassColorAttachmentDescriptor", false, {"setTexture:", "setLoadAction:", "setStoreAction:", "setClearColor:"}},
    {"MTLRenderPipelineDescriptor", false, {"init", "setVertexFunction:", "setFragmentFunction:", "colorAttachments"}},
    {"MTLRenderPipelineColorAttachmentDescriptor",
     false,
     {"setPixelFormat:", "setBlendingEnabled:", "setSourceRGBBlendFactor:", "setDestinationRGBBlendFactor:",
      "setSourceAlphaBlendFactor:", "setDestinationAlphaBlendFactor:"}},
    {"MTLTextureDescriptor", true, {"texture2DDescriptorWithPixelFormat:width:height:mipmapped:"}},
    {"MTLTextureDescriptor", false, {"setUsage:", "setStorageMode:"}},
    {"NSError", false, {"localizedDescription"}},
    {"NSPasteboard", true, {"generalPasteboard"}},
    {"NSPasteboard", false, {"clearContents", "setString:forType:", "stringForType:"}},
    {"NSView", false, {"interpretKeyEvents:", "inputContext"}},
    {"NSWindow", false, {"setFrameTopLeftPoint:", "setWindowTitlebarLayoutDirection:", "contentRectForFrameRect:"}},
    // The window's ground before its first frame, and the system's accent.
    {"NSWindow", false, {"setBackgroundColor:"}},
    {"NSColor", true, {"colorWithSRGBRed:green:blue:alpha:", "controlAccentColor"}},
    {"NSColor", false, {"colorUsingColorSpace:", "redComponent", "greenComponent", "blueComponent"}},
    {"NSColorSpace", true, {"sRGBColorSpace"}},
    // The accessibility bridge: its element class's superclass and the values it hands out.
    {"NSAccessibilityElement", true, {"alloc"}},
    {"NSAccessibilityElement", false, {"init", "autorelease"}},
    {"NSArray", true, {"arrayWithObjects:count:"}},
    {"NSNumber", true, {"numberWithDouble:", "numberWithInteger:"}},
    {"NSNumber", false, {"doubleValue"}},
    {"NSDictionary", true, {"dictionaryWithObjects:forKeys:count:"}},
    {"NSMutableDictionary", true, {"dictionary"}},
    {"NSMutableDictionary", false, {"setObject:forKey:"}},
    {"NSMutableAttributedString", true, {"alloc"}},
    {"NSMutableAttributedString", false, {"initWithString:", "addAttributes:range:", "autorelease"}},
    {"NSWindow", false, {"setAccessibilitySubrole:", "setAccessibilityModal:", "frame"}},
};

TEST(Inventar, EveryClassAndSelectorTheHostSendsIsAnswered) {
  // This has to come before the lookups below, since the runtime finds a class by name only once
  // the library that defines it is loaded.
  ObjC::LadeAppKit();
  // Both questions go to the class object. respondsToSelector: sent there answers for class
  // methods, while instancesRespondToSelector: answers for instances, so no object has to be
  // created for classes such as NSWindow or NSStatusBar.
  Handle responds = ObjC::Sel("respondsToSelector:");
  Handle instanzen = ObjC::Sel("instancesRespondToSelector:");
  for (const auto& g : Inventar) {
    Handle k = ObjC::Klasse(g.klasse);
    // A missing class ends the test here. A message to nil answers NO, so going on would report
    // the row's selectors one by one and hide that the class itself is absent.
    ASSERT_NE(k, 0) << g.klasse;
    // These are expectations and not assertions, so one run lists the unanswered selectors
    // together, printed in the form +[NSArray array] or -[NSArray count].
    for (const char* s : g.selektoren)
      EXPECT_TRUE(ObjC::B(k, g.klassenmethode ? responds : instanzen, ObjC::Sel(s)))
          << (g.klassenmethode ? "+[" : "-[") << g.klasse << " " << s << "]";
  }
}

TEST(Inventar, EveryEntryPointAndDataSymbolIsFoundUnderItsPath) {
  struct Bibliothek {
    const char* pfad;
    std::vector<const char*> namen;
  } tabelle[] = {
      {ObjC::PfadObjc,
       {"objc_getClass", "sel_registerName", "objc_getProtocol", "objc_allocateClassPair", "objc_registerClassPair",
        "class_addMethod", "class_addProtocol", "objc_autoreleasePoolPush", "objc_autoreleasePoolPop", "objc_msgSend",
        "objc_msgSendSuper"}},
      {ObjC::PfadCoreGraphics,
       {"CGBitmapContextCreate", "CGBitmapContextCreateImage", "CGBitmapContextGetData", "CGColorCreateSRGB",
        "CGColorRelease", "CGColorSpaceCreateDeviceRGB", "CGColorSpaceCreateWithName", "CGColorSpaceRelease",
        "CGContextRelease", "CGImageRelease", "kCGColorSpaceSRGB"}},
      {ObjC::PfadSystem, {"dispatch_async_f", "pthread_main_np", "_dispatch_main_q"}},
      {"/System/Library/Frameworks/Foundation.framework/Foundation", {"NSDefaultRunLoopMode", "NSRunLoopCommonModes"}},
      {"/System/Library/Frameworks/Metal.framework/Metal", {"MTLCreateSystemDefaultDevice"}},
      {ObjC::PfadAppKit,
       {"NSPasteboardTypeString", "NSAccessibilityPostNotification", "NSAccessibilityPostNotificationWithUserInfo",
        "NSAccessibilityRoleDescription"}},
  };
  // A failed lookup is expected to throw, so the returned address is not looked at. The path and
  // name in the message tell which library was asked.
  for (const auto& b : tabelle)
    for (const char* n : b.namen) EXPECT_NO_THROW(Lader::Symbol(b.pfad, n)) << b.pfad << " " << n;
#if defined(__x86_64__)
  // On x86-64 a structure returned in memory, such as a rectangle of four doubles (32 bytes), is
  // sent through this separate entry point. The arm64 runtime does not have it, so asking for it
  // there would fail.
  EXPECT_NO_THROW(Lader::Symbol(ObjC::PfadObjc, "objc_msgSend_stret"));
#endif
  // These ask for a library as a whole. QuartzCore has no row in the table above, so this is the
  // one place where its path is checked.
  EXPECT_TRUE(Lader::Hat(ObjC::PfadAppKit));
  EXPECT_TRUE(Lader::Hat(ObjC::PfadQuartzCore));
}

TEST(Inventar, MethodsTheHostAddsHaveThePlatformsEncodings) {
  for (const auto& m : MacMenue::ZielMethoden()) {
    // The platform gives null for a selector it expects no particular encoding of, and the action
    // form is then required. The string lists return type, receiver, selector and arguments: v@:@
    // is void with one object argument.
    const char* erwartet = plattform::objc::ErwarteteKodierung(
        reinterpret_cast<plattform::SEL>(ObjC::Sel(m.Selektor)));
    // Actions are called as (sender): v@:@ like the delegate's menuNeedsUpdate:.
    EXPECT_EQ(m.Typen, erwartet ? std::string(erwartet) : std::string("v@:@")) << m.Selektor;
    // The host's own check must accept the same pair, so that a method the platform would take is
    // not turned down earlier by the host.
    EXPECT_TRUE(Kodierung::Passt(m.Selektor, m.Typen));
  }
  // A wrong one passes the host's arity check but the platform refuses the class.
  Handle k = ObjCKlasse::Baue("FalscherMenueDelegat", "NSObject", {{"menuNeedsUpdate:", "B@:@", 1}}, {});
  // The string B@:@ has the one argument that the single colon asks for, but returns BOOL where
  // void is expected. Building therefore still gives a handle, and the refusal shows only in the
  // lookup by name, which finds no such class.
  EXPECT_NE(k, 0);
  EXPECT_EQ(ObjC::Klasse("FalscherMenueDelegat"), 0);
}

}  // namespace
}  // namespace ostrel::ui::macos
