#!/usr/bin/python3
"""The surface and DEPS check on a small tree: what it must find and what it must let pass.

The tree has three libraries: a (nothing of ours), b (DEPS a) and c (DEPS b, so it may
reach a through b). Each case plants a few files over it, the floor table among them."""

import os
import sys

from baumfaelle import pruefe_faelle

PRUEFER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "flaeche", "flaeche.py")

BAUM = {
    "CMakeLists.txt": "set(OSTREL_SUBSYSTEMS a b c)\n",
    "a/CMakeLists.txt": "# ostrel_library(ostrel_kommentar DEPS ostrel_c)\n"
                        "ostrel_library(ostrel_a\n  SOURCES a.cpp\n  DEPS\n    Threads::Threads)\n",
    "a/README.md": "# a\n\nWhat callers include: `a.h`, `sub/teil.h`.\nInternal: `a_intern.h`.\n\nMore text `a_intern.h`.\n",
    "a/a.h": "#pragma once\n",
    "a/a_intern.h": '#pragma once\n#include "a/a.h"\n',
    "a/a.cpp": '#include "a/a_intern.h"\n#include "sub/teil.h"\n',
    "a/sub/teil.h": "#pragma once\n",
    "a/sub/teil_intern.h": "#pragma once\n",
    "a/sub/CMakeLists.txt": "target_sources(ostrel_a PRIVATE teil.cpp)\n",
    "b/CMakeLists.txt": "ostrel_library(ostrel_b SOURCES b.cpp DEPS ostrel_a)\n",
    "b/README.md": "# b\n\nWhat callers include:\n`b.h`.\n",
    "b/b.h": '#pragma once\n#include "a/a.h"\n',
    "b/b_intern.h": "#pragma once\n",
    "c/CMakeLists.txt": "ostrel_library(ostrel_c SOURCES c.cpp DEPS ostrel_b PRIVATE_DEPS ZLIB::ZLIB)\n",
    "c/README.md": "# c\n\nWhat callers include: `c.h`.\n",
    "c/c.h": "#pragma once\n",
    "c/c.cpp": '#include "b/b.h"\n#include "a/sub/teil.h"\n#include <a/a_intern.h>\n#include "generated/x.h"\n',
    "tests/a/a_test.cpp": '#include "a/a_intern.h"\n#include "a/sub/teil_intern.h"\n',
    "tools/werkzeug.cpp": '#include "c/c.h"\n',
    "build/release/a.cpp": '#include "b/b_intern.h"\n',
}

FAELLE = [
    # (what, planted {file: text} (None removes a file), exit code, expected text in the output
    # [, the check's options])
    ("the tree as it is", {}, 0, "3 libraries keep to their entry headers and DEPS"),
    ("an internal header from another library", {"b/b.cpp": '#include "a/a_intern.h"\n'}, 1,
     "b/b.cpp:1: includes a/a_intern.h, which is not an entry header of a"),
    ("an internal header of a sub-folder without a library", {"c/c2.cpp": '#include "a/sub/teil_intern.h"\n'}, 1,
     "c/c2.cpp:1: includes a/sub/teil_intern.h, which is not an entry header of a"),
    ("an internal header beside the includer's path", {"b/b2.cpp": '#include "../a/a_intern.h"\n'}, 1,
     "b/b2.cpp:1: includes a/a_intern.h"),
    ("an include the DEPS do not allow", {"a/a2.cpp": '#include "b/b.h"\n'}, 1,
     "a/a2.cpp:1: includes b/b.h, but ostrel_a does not depend on ostrel_b (DEPS in a/CMakeLists.txt)"),
    ("a library reached through a private dependency of another",
     {"c/CMakeLists.txt": "ostrel_library(ostrel_c SOURCES c.cpp DEPS ostrel_d)\n",
      "d/CMakeLists.txt": "ostrel_library(ostrel_d SOURCES d.cpp PRIVATE_DEPS ostrel_b)\n",
      "d/README.md": "What callers include: `d.h`.\n", "d/d.h": "", "d/d.cpp": '#include "b/b.h"\n',
      "c/c.cpp": '#include "d/d.h"\n#include "b/b.h"\n'}, 1,
     "c/c.cpp:2: includes b/b.h, but ostrel_c does not depend on ostrel_b"),
    ("a declared dependency never used", {"c/c.cpp": '#include "a/a.h"\n'}, 1,
     "ostrel_c names ostrel_b in its DEPS, but none of its files includes a header of b"),
    ("the tests of another library", {"tests/b/b_test.cpp": '#include "a/a_intern.h"\n'}, 1,
     "tests/b/b_test.cpp:1: includes a/a_intern.h, which is not an entry header of a"),
    ("a tool", {"tools/werkzeug.cpp": '#include "b/b_intern.h"\n'}, 1,
     "tools/werkzeug.cpp:1: includes b/b_intern.h"),
    ("a fuzz target into one library", {"fuzz/fuzz_a.cpp": '#include "a/a_intern.h"\n#include "b/b.h"\n'}, 0,
     "keep to their entry headers"),
    ("a benchmark into two libraries", {"bench/ab_bench.cpp": '#include "a/a_intern.h"\n#include "b/b_intern.h"\n'},
     1, "bench/ab_bench.cpp:2: includes b/b_intern.h, which is not an entry header of b"),
    ("a library without an entry list", {"b/README.md": "# b\n\nThe callers include `b.h`.\n"}, 1,
     "b/README.md: no entry list"),
    ("a library without a README", {"b/README.md": None}, 1, "b/README.md: no entry list"),
    ("an entry list naming a missing header", {"c/README.md": "What callers include: `c.h`, `weg.h`.\n"}, 1,
     "c/README.md: entry header c/weg.h does not exist"),
    ("an entry list naming an internal header", {"c/README.md": "What callers include: `c.h`, `c_intern.h`.\n",
                                                  "c/c_intern.h": ""}, 1,
     "c/README.md: entry header c/c_intern.h is named as internal"),
    ("an internal header not named so, asked about names", {"c/teil.h": ""}, 1,
     "c/teil.h: not an entry header of its library, so it is named *_intern.h", ["--namen"]),
    ("a generated one keeps its name", {"c/tabelle.h": "#pragma once\n// Generated by x.py; do not edit.\n"}, 0,
     "keep to their entry headers", ["--namen"]),
    ("the names are not asked about by default", {"c/teil.h": ""}, 0, "keep to their entry headers"),
    ("an entry header including its library's internal header", {"a/a.h": '#pragma once\n#include "a/a_intern.h"\n'},
     1, "a/a.h:2: an entry header of a includes a/a_intern.h, which is internal"),
    ("an entry header including an unlisted header", {"c/c.h": '#include "c/teil.h"\n', "c/teil.h": ""}, 1,
     "c/c.h:1: an entry header of c includes c/teil.h, which is internal"),
    ("an entry header including an internal header beside it", {"a/sub/teil.h": '#include "teil_intern.h"\n'}, 1,
     "a/sub/teil.h:1: an entry header of a includes a/sub/teil_intern.h, which is internal"),
    ("an entry header including entry headers", {"a/a.h": '#include "a/sub/teil.h"\n#include <a/a_intern.h>\n'}, 0,
     "keep to their entry headers"),
    ("an entry header including another library's internal header", {"b/b.h": '#include "a/a_intern.h"\n'}, 1,
     "b/b.h:1: an entry header of b includes a/a_intern.h, which is internal"),
    ("a header named as public that the list forgot, including an internal one",
     {"c/teil.h": '#include "b/b_intern.h"\n'}, 1,
     "c/teil.h:1: a header named as public of c includes b/b_intern.h, which is internal"),
    ("the floors as they are built", {"tools/flaeche/stockwerke.txt": "# ground\na\nb c\n"}, 0,
     "keep to their entry headers"),
    ("an include that climbs a floor", {"tools/flaeche/stockwerke.txt": "a\nb\nc\n", "b/b2.cpp": '#include "c/c.h"\n',
                                        "b/CMakeLists.txt": "ostrel_library(ostrel_b SOURCES b.cpp DEPS ostrel_a)\n"}, 1,
     "b/b2.cpp:1: includes c/c.h, which climbs a floor (c stands above b; see tools/flaeche/stockwerke.txt)"),
    ("a sub-folder on a floor of its own", {"tools/flaeche/stockwerke.txt": "a/sub\nb\na\nc\n"}, 1,
     "b/b.h:2: includes a/a.h, which climbs a floor (a stands above b"),
    ("a dependency on a higher floor", {"tools/flaeche/stockwerke.txt": "b\na\nc\n"}, 1,
     "b/CMakeLists.txt: ostrel_b names ostrel_a, which stands on a higher floor (a above b"),
]


def main():
    return pruefe_faelle(PRUEFER, FAELLE, BAUM)


if __name__ == "__main__":
    sys.exit(main())
