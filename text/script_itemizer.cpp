#include "text/script_itemizer.h"

#include "text/klammern.h"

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
  const int n = int(codepoints.size());
  int a = 0;
  while (a < n) {
    Script c = Script::Common;
    int i = a;
    while (i < n) {
      const int cp = codepoints[i];
      Script s = ScriptTable::Of(cp);
      const int nummer = KlammerNummer(cp);
      if (IstOeffnendeKlammer(nummer)) {
        stapel.push_back({nummer, c});
      } else if (IstSchliessendeKlammer(nummer)) {
        for (std::size_t k = stapel.size(); k-- > 0;) {
          if (stapel[k].nummer == nummer - 1) {
            s = stapel[k].script;
            stapel.resize(k);
            break;
          }
        }
      }
      if (!IstSchwach(c)) {
        if (!IstSchwach(s) && s != c) break;  // the run ends before i
        ++i;
        continue;
      }
      if (!IstSchwach(s)) {
        // The run's first strong script: brackets opened while it was still weak belong to it.
        for (auto& o : stapel)
          if (IstSchwach(o.script)) o.script = s;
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
