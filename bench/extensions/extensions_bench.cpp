// Reading 500 typical plugin manifests (about 4 KiB each, every contribution point
// present) beside Boost.JSON's bare DOM parse of the same bytes in the same run; the
// reader's own work is the ratio of the two. A 1 MiB manifest shows that the work
// grows with the size only.

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/json.h"
#include "extensions/manifest_leser.h"

namespace {

using namespace ostrel;
using namespace ostrel::extensions;

std::string Vorlage() {
  // The path is joined from adjacent literals, so OSTREL_SOURCE_DIR has to be a string literal. A
  // file that cannot be opened leaves the text empty, and the erase below then throws
  // std::out_of_range.
  std::ifstream datei(OSTREL_SOURCE_DIR "/tests/extensions/daten/vollstaendig.json", std::ios::binary);
  std::stringstream inhalt;
  inhalt << datei.rdbuf();
  std::string text = inhalt.str();
  // Without the comment line and the blanks of the indentation it is a typical 4 KiB.
  text.erase(text.find("  //"), text.find('\n', text.find("  //")) - text.find("  //") + 1);
  std::string kompakt;
  // Set by a newline and cleared by the first character that is not a blank, so the indentation
  // goes while blanks later in a line, inside strings too, stay. The newlines themselves are kept.
  bool neueZeile = false;
  for (char c : text) {
    if (c == '\n') neueZeile = true;
    else if (neueZeile && c == ' ') continue;
    else neueZeile = false;
    kompakt += c;
  }
  return kompakt;
}

const std::vector<std::string>& Manifeste() {
  // Built on the first call and then shared. The benchmarks fetch it before their loops, so
  // reading the file and making the copies is not timed.
  static const std::vector<std::string> alle = [] {
    const std::string vorlage = Vorlage();
    std::vector<std::string> aus;
    for (int i = 0; i < 500; ++i) {
      std::string t = vorlage;
      std::string id = "Ostrel.Datenbank-Werkzeuge";
      // Numbers the first occurrence of the id, so i = 7 gives "Ostrel.Datenbank-Werkzeuge7" and
      // the 500 ids differ. The template must contain the id, since replace throws when find
      // returns npos.
      t.replace(t.find(id), id.size(), id + std::to_string(i));
      aus.push_back(std::move(t));
    }
    return aus;
  }();
  return alle;
}

std::size_t Bytes(const std::vector<std::string>& texte) {
  std::size_t n = 0;
  // Adds the real sizes, because the appended numbers take one to three digits: over 500 texts
  // they make 10 + 180 + 1200 = 1390 bytes.
  for (const auto& t : texte) n += t.size();
  return n;
}

// Belongs after the loop, when the iteration count is final. One iteration is a pass over all
// texts, so the bytes are passes times their sum. The label shows the size of the first text, so
// the list must not be empty.
void Kennzeichne(benchmark::State& state, const std::vector<std::string>& texte) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(texte)));
  state.SetLabel(std::to_string(texte.size()) + " × " + std::to_string(texte.front().size()) + " Bytes");
}

void ManifesteLesen(benchmark::State& state) {
  const auto& texte = Manifeste();
  for (auto _ : state) {
    for (const auto& t : texte) {
      ManifestErgebnis e = ManifestLeser::Lies(t, "/plugins/x");
      // A manifest with any reported error fails the benchmark, so a reader that gives up early
      // cannot pass as a fast one.
      if (!e.Manifest || !e.Fehler->empty()) state.SkipWithError("Manifest nicht sauber gelesen");
      benchmark::DoNotOptimize(e);
    }
  }
  Kennzeichne(state, texte);
}
BENCHMARK(ManifesteLesen)->Unit(benchmark::kMillisecond);

// The same texts through LiesJson alone, which sets the cost of parsing apart from that of reading
// a manifest.
void OstrelJsonParse(benchmark::State& state) {
  const auto& texte = Manifeste();
  for (auto _ : state)
    for (const auto& t : texte) benchmark::DoNotOptimize(LiesJson(t, JsonOptionen::Nachsichtig(32)));
  Kennzeichne(state, texte);
}
BENCHMARK(OstrelJsonParse)->Unit(benchmark::kMillisecond);

void BoostJsonParse(benchmark::State& state) {
  const auto& texte = Manifeste();
  boost::json::parse_options optionen;
  // The depth of 32 matches the number given to LiesJson. This form of parse throws on text it
  // rejects, so no result check is needed in the loop.
  optionen.allow_comments = true;
  optionen.allow_trailing_commas = true;
  optionen.max_depth = 32;
  for (auto _ : state)
    for (const auto& t : texte) benchmark::DoNotOptimize(boost::json::parse(t, {}, optionen));
  Kennzeichne(state, texte);
}
BENCHMARK(BoostJsonParse)->Unit(benchmark::kMillisecond);

// Just under the size limit: many entries in every list point, long conditions, a big
// raw point and many dependencies and categories.
const std::string& GrossesManifest() {
  static const std::string text = [] {
    std::string t = R"({"id": "ostrel.gross", "name": "Gross", "version": "1", "einstieg": "g.dll", "kategorien": [)";
    for (int i = 0; i < 1000; ++i) t += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\"";
    t += R"(], "beitraege": {"befehle": [)";
    std::string bedingung;
    // Sixty terms joined by " && " come to 946 bytes, so the 1000 commands below carry about
    // 946,000 bytes in their conditions alone.
    for (int i = 0; i < 60; ++i) bedingung += (i ? " && " : "") + std::string("schluessel") + std::to_string(i);
    for (int i = 0; i < 1000; ++i)
      t += (i ? "," : "") + std::string(R"({"id": "g.b)") + std::to_string(i) + R"(", "titel": "T", "wenn": ")" +
           bedingung + "\"}";
    t += R"(], "sprachen": [{"id": "g", "name": "G", "endungen": ["g"], "regeln": {"schluesselwoerter": [)";
    for (int i = 0; i < 5000; ++i) t += (i ? "," : "") + std::string("\"w") + std::to_string(i) + "\"";
    t += R"(]}}], "roh": [)";
    // Fills up with numbers until fewer than about 100 bytes are left. That margin holds the last
    // comma and number, at most 11 bytes, and the three closing brackets, so this loop does not
    // push the text past the limit.
    for (int i = 0; t.size() < ManifestLeser::HoechstensBytes - 100; ++i) t += (i ? "," : "") + std::to_string(i);
    t += "]}}";
    return t;
  }();
  return text;
}

void GrossesManifestLesen(benchmark::State& state) {
  const std::string& t = GrossesManifest();
  for (auto _ : state) {
    ManifestErgebnis e = ManifestLeser::Lies(t, "/plugins/gross");
    if (!e.Manifest) state.SkipWithError("grosses Manifest nicht gelesen");
    benchmark::DoNotOptimize(e);
  }
  // Given as a rate, so it can be set beside the small manifests: a similar rate means the work
  // grows in step with the size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
  state.SetLabel(std::to_string(t.size()) + " Bytes");
}
BENCHMARK(GrossesManifestLesen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
