#pragma once
// Where every run of ostrel-studio-installer enters.

namespace ostrel::installer {

class OstrelKennung {
 public:
  // Sets the toolkit's application identity to the installer's reverse-domain
  // identifier (a build setting) unless one is set already.
  static void Setze();
};

class OstrelEinstieg {
 public:
  // Creates App (parsing the command line), asks the host choice and hands both to the
  // toolkit's start. A silent run ends the process inside; a refused start (no window
  // host on this platform) is printed to standard error and gives exit code 1. A
  // window run ends the process itself (quick_exit after flushing): work it started may
  // still be running on the pool.
  static int Main(int argc, char** argv);
};

}  // namespace ostrel::installer
