#include "text/script_itemizer.h"

#include <algorithm>
#include <array>

#include "text/klammern_intern.h"

namespace ostrel::text {
namespace {

bool IstSchwach(Script s) { return s == Script::Common || s == Script::Inherited; }

struct Offen {
  int nummer;  // the opening bracket's number
  Script script;
};

}  // namespace

std::vector<ScriptRun> ScriptItemizer::Itemize(std::span<const int> codepoints) {
  std::vector<ScriptRun> laeufe;
  std::vector<Offen> stapel;  // kept across runs: a bracket may close in a later run
  // Per pair, the stack places of its opening brackets, newest last; places that a pop
  // has since taken away are dropped when met. So a closing bracket finds its partner
  // without walking the stack, and a text of many open brackets stays linear.
  std::array<std::vector<int>, AnzahlKlammerpaare> orte;
  const int n = int(codepoints.size());
  int a = 0;
  while (a < n) {
    Script c = Script::Common;
    // Entries from here up were pushed while this run was still weak: the only weak ones.
    std::size_t schwachAb = stapel.size();
    int i = a;
    while (i < n) {
      const int cp = codepoints[i];
      Script s = ScriptTable::Of(cp);
      const int nummer = KlammerNummer(cp);
      if (IstOeffnendeKlammer(nummer)) {
        orte[nummer / 2].push_back(int(stapel.size()));
        stapel.push_back({nummer, c});
      } else if (IstSchliessendeKlammer(nummer)) {
        auto& o = orte[nummer / 2];
        while (!o.empty() && (std::size_t(o.back()) >= stapel.size() || stapel[o.back()].nummer != nummer - 1))
          o.pop_back();
        if (!o.empty()) {
          s = stapel[o.back()].script;
          stapel.resize(o.back());
          o.pop_back();
          schwachAb = std::min(schwachAb, stapel.size());
        }
      }
      if (!IstSchwach(c)) {
        if (!IstSchwach(s) && s != c) break;  // the run ends before i
        ++i;
        continue;
      }
      if (!IstSchwach(s)) {
        // The run's first strong script: brackets opened while it was still weak belong to it.
        for (std::size_t k = schwachAb; k < stapel.size(); ++k) stapel[k].script = s;
        c = s;
      }
      ++i;
    }
    laeufe.push_back({a, i - a, c});
    a = i;
  }
  return laeufe;
}

}  // namespace ostrel::text
