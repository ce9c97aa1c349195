// A static library that carries a resource and nothing the test references: the
// registration must still reach the executable.
namespace ostrel::test {
int BibliothekFuerRessourcen() { return 1; }
}  // namespace ostrel::test
