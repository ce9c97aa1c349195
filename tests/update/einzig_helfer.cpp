// Test program for the single-instance lock across processes.
//   einzig_helfer <name>            tries the lock once; exit 0 when taken, 3 when in use
//   einzig_helfer <name> halten     takes it, prints "gehalten" and holds it until stdin
//                                   closes or the process is killed; exit 3 when in use
//   einzig_helfer <name> vergessen  takes it and returns from main without releasing it
//                                   (the lock object is never disposed nor destroyed); exit 0
//   einzig_helfer <name> statisch   takes it into a static that only the exit tears down
//   einzig_helfer <name> exit       takes it and calls std::exit with the lock still held
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "update/einzig.h"

// A plain pointer that nothing ever deletes: the lock is forgotten, yet still
// reachable, so the leak checker of the sanitizer build does not count it.
ostrel::update::Einzig* vergesseneSperre = nullptr;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto sperre = ostrel::update::Einzig::Versuche(argv[1]);
  if (!sperre) return 3;
  const std::string art = argc > 2 ? argv[2] : "";
  if (art == "halten") {
    std::cout << "gehalten" << std::endl;
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
    }
  } else if (art == "vergessen") {
    vergesseneSperre = sperre.release();
    return 0;
  } else if (art == "statisch") {
    static std::unique_ptr<ostrel::update::Einzig> behalten;
    behalten = std::move(sperre);
    return 0;
  } else if (art == "exit") {
    std::exit(0);
  }
  sperre->Dispose();
  return 0;
}
