// The installer as shipped, plus one test setting: the TLS client also trusts the CA
// file named by OSTREL_TEST_CA, so the tests can serve a source over HTTPS from
// 127.0.0.1. Only this test build reads that variable.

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
    ostrel::installer::Umgebung::SetzeHttpsEinstellungen(e);
  }
  return ostrel::installer::OstrelEinstieg::Main(argc, argv);
}
