// The installer as shipped, plus test settings: the TLS client also trusts the CA file
// named by OSTREL_TEST_CA, so the tests can serve a source over HTTPS from 127.0.0.1,
// and OSTREL_TEST_RATENFENSTER shortens the window of the minimum transfer rate (in
// seconds). Only this test build reads these variables.

#include <chrono>
#include <cstdlib>

#include "installer/einstieg.h"
#include "installer/umgebung.h"

namespace {
const bool kennungGesetzt = (ostrel::installer::OstrelKennung::Setze(), true);
}  // namespace

int main(int argc, char** argv) {
  (void)kennungGesetzt;
  if (const char* ca = std::getenv("OSTREL_TEST_CA"); ca && *ca) {
    ostrel::update::HttpsEinstellungen e = ostrel::installer::Umgebung::HttpsEinstellungen();
    e.CaDatei = ca;
    if (const char* f = std::getenv("OSTREL_TEST_RATENFENSTER"); f && *f) {
      e.MindestRateFenster = std::chrono::seconds(std::atoi(f));
    }
    ostrel::installer::Umgebung::SetzeHttpsEinstellungen(e);
  }
  return ostrel::installer::OstrelEinstieg::Main(argc, argv);
}
