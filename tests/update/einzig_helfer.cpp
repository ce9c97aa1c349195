// Test program for the single-instance lock across processes.
//   einzig_helfer <name>          tries the lock once; exit 0 when taken, 3 when in use
//   einzig_helfer <name> halten   takes it, prints "gehalten" and holds it until stdin closes
//                                 or the process is killed; exit 3 when in use
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "update/einzig.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto sperre = ostrel::update::Einzig::Versuche(argv[1]);
  if (!sperre) return 3;
  if (argc > 2 && std::strcmp(argv[2], "halten") == 0) {
    std::cout << "gehalten" << std::endl;
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
    }
  }
  sperre->Dispose();
  return 0;
}
