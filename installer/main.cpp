// The executable: the module initializer, then the entry point.

#include "installer/einstieg.h"

namespace {
// Runs before main, as the application identity must be set before anything reads it.
const bool kennungGesetzt = (ostrel::installer::OstrelKennung::Setze(), true);
}  // namespace

int main(int argc, char** argv) {
  (void)kennungGesetzt;
  return ostrel::installer::OstrelEinstieg::Main(argc, argv);
}
