// The child program of the process tests: does what its arguments say.
//   ende <code>         exits with <code>
//   schlafe             sleeps for an hour
//   umgebung NAME WERT  exits 0 when NAME has the value WERT, 1 otherwise
//   deskriptoren        exits with the number of open descriptors above 2
//   argumente A B …     exits 0 when it received exactly these arguments
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  std::string was = argv[1];
  if (was == "ende" && argc == 3) return std::atoi(argv[2]);
  if (was == "schlafe") {
    sleep(3600);
    return 0;
  }
  if (was == "umgebung" && argc == 4) {
    const char* w = std::getenv(argv[2]);
    return w && std::strcmp(w, argv[3]) == 0 ? 0 : 1;
  }
  if (was == "deskriptoren") {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return 101;
    int eigen = dirfd(d);
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      int fd = std::atoi(e->d_name);
      if (fd > 2 && fd != eigen) ++n;
    }
    closedir(d);
    return n;
  }
  if (was == "argumente") {
    static const char* erwartet[] = {"mit blank", "", "$HOME", "a\"b", "*"};
    if (argc != 2 + 5) return 1;
    for (int i = 0; i < 5; ++i)
      if (std::strcmp(argv[2 + i], erwartet[i]) != 0) return 2 + i;
    return 0;
  }
  return 100;
}
