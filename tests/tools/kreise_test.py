#!/usr/bin/python3
"""The include-cycle check on small trees: what it must find and what it must let pass."""

import os
import sys

from baumfaelle import pruefe_faelle

PRUEFER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "kreise", "kreise.py")

FAELLE = [
    # (what, {file: text}, exit code, expected text in the output)
    ("no includes", {"a/x.h": "#pragma once\n"}, 0, "no include cycle"),
    ("a chain", {"a/x.h": '#include "a/y.h"\n', "a/y.h": '#include "b/z.h"\n', "b/z.h": ""}, 0, "no include cycle"),
    ("two headers", {"a/x.h": '#include "a/y.h"\n', "a/y.h": '#include "a/x.h"\n'}, 1, "a/x.h -> a/y.h -> a/x.h"),
    ("three headers", {"a/x.h": '#include "b/y.h"\n', "b/y.h": '#include "c/z.h"\n', "c/z.h": '  #  include "a/x.h"\n'},
     1, "a/x.h -> b/y.h -> c/z.h -> a/x.h"),
    ("beside the file", {"a/x.h": '#include "y.h"\n', "a/y.h": '#include "a/x.h"\n'}, 1, "a/x.h -> a/y.h -> a/x.h"),
    ("itself", {"a/x.h": '#include "a/x.h"\n'}, 1, "a/x.h -> a/x.h"),
    ("system headers are not ours", {"a/x.h": "#include <a/x.h>\n"}, 0, "no include cycle"),
    ("build folders are skipped", {"build/x.h": '#include "build/y.h"\n', "build/y.h": '#include "build/x.h"\n'}, 0,
     "no include cycle"),
]


def main():
    return pruefe_faelle(PRUEFER, FAELLE)


if __name__ == "__main__":
    sys.exit(main())
