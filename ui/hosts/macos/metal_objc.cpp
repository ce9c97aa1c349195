#include "ui/hosts/macos/metal_objc_intern.h"

#include <array>
#include <mutex>
#include <unordered_map>

#include "base/fehler.h"
#include "base/lader.h"

namespace ostrel::ui::macos::metal {

namespace {

std::mutex sperre;
std::unordered_map<std::string, Handle> selektoren;

void* Eintrag(const char* pfad, const char* name) { return Lader::Symbol(pfad, name); }

}  // namespace

bool MetalObjC::Lade() {
  std::lock_guard<std::mutex> l(sperre);
  if (senden_) return true;
  try {
    void* s = Eintrag(PfadObjc, "objc_msgSend");
    Lader::Lade(PfadMetal);
    Lader::Lade(PfadFoundation);
    Lader::Lade(PfadQuartzCore);
    senden_ = s;
    return true;
  } catch (const Fehler&) {
    return false;
  }
}

Handle MetalObjC::Klasse(const char* name) {
  static auto* f = reinterpret_cast<Handle (*)(const char*)>(Eintrag(PfadObjc, "objc_getClass"));
  return f(name);
}

Handle MetalObjC::Sel(std::string_view name) {
  static auto* f = reinterpret_cast<Handle (*)(const char*)>(Eintrag(PfadObjc, "sel_registerName"));
  // A frame sends a few dozen messages, each naming its selector by a literal: each
  // thread keeps the names it asked last in slots chosen by the text's address, so a
  // repeated send takes neither the lock nor a copy of its name. The name is compared,
  // so a text that reuses an address finds its own selector.
  struct Gemerkt {
    const char* adresse = nullptr;
    std::string name;
    Handle sel = 0;
  };
  thread_local std::array<Gemerkt, 64> gemerkt;
  const auto a = reinterpret_cast<std::uintptr_t>(name.data());
  Gemerkt& g = gemerkt[((a >> 3) * 0x9E3779B97F4A7C15ull) >> 58];
  if (g.sel && g.adresse == name.data() && g.name == name) return g.sel;
  Handle s = 0;
  {
    std::lock_guard<std::mutex> l(sperre);
    auto it = selektoren.find(std::string(name));
    if (it != selektoren.end()) {
      s = it->second;
    } else {
      const std::string n(name);
      s = f(n.c_str());
      selektoren.emplace(n, s);
    }
  }
  g.adresse = name.data();
  g.name.assign(name);
  g.sel = s;
  return s;
}

Handle MetalObjC::PoolAuf() {
  static auto* f = reinterpret_cast<Handle (*)()>(Eintrag(PfadObjc, "objc_autoreleasePoolPush"));
  return f();
}
void MetalObjC::PoolZu(Handle token) {
  static auto* f = reinterpret_cast<void (*)(Handle)>(Eintrag(PfadObjc, "objc_autoreleasePoolPop"));
  f(token);
}
Handle MetalObjC::ErzeugeGeraet() {
  static auto* f = reinterpret_cast<Handle (*)()>(Eintrag(PfadMetal, "MTLCreateSystemDefaultDevice"));
  return f();
}

Handle MetalObjC::Text(std::string_view utf8) {
  const std::string t(utf8);  // followed by one zero byte
  return S<Handle>(Klasse("NSString"), "stringWithUTF8String:", t.c_str());
}
std::string MetalObjC::Lies(Handle text) {
  if (!text) return {};
  const char* p = S<const char*>(text, "UTF8String");
  return p ? std::string(p) : std::string();
}
std::string MetalObjC::FehlerText(Handle fehler) {
  return fehler ? Lies(S<Handle>(fehler, "localizedDescription")) : "";
}

std::pair<Handle, Handle> MetalObjC::SFehler(Handle empfaenger, std::string_view selektor, Handle a) {
  Handle fehler = 0;
  const Handle r = S<Handle>(empfaenger, selektor, a, &fehler);
  return {r, fehler};
}
std::pair<Handle, Handle> MetalObjC::SFehler(Handle empfaenger, std::string_view selektor, Handle a, Handle b) {
  Handle fehler = 0;
  const Handle r = S<Handle>(empfaenger, selektor, a, b, &fehler);
  return {r, fehler};
}
void MetalObjC::SErsetze(Handle textur, const Region& region, const void* bytes, std::uint64_t zeile) {
  S<void>(textur, "replaceRegion:mipmapLevel:withBytes:bytesPerRow:", region, std::uint64_t{0}, bytes, zeile);
}

}  // namespace ostrel::ui::macos::metal
