#!/usr/bin/python3
"""The README check on small trees: stale claims it must find and true ones it must let pass."""

import os
import subprocess
import sys
import tempfile

PRUEFER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "readme", "stand.py")

CMAKE = "set(OSTREL_SUBSYSTEMS\n  base ui/core)\n"
BIBLIOTHEK = "ostrel_library(x SOURCES x.cpp)\n"
BAUM = {
    "CMakeLists.txt": CMAKE,
    "base/CMakeLists.txt": BIBLIOTHEK, "base/fehler.h": "",
    "ui/core/CMakeLists.txt": BIBLIOTHEK, "ui/core/visual.h": "", "ui/core/visual_intern.h": "",
    "imaging/heif_decoder.h": "",
    "tests/.keep": "",
}


def readme(heute="the core (`base/`) and the tree (`ui/core/`).",
           fehlt="- accessibility (`ui/automation/`), HEIF behind `imaging/heif_decoder.h`.",
           zeilen=("| `base/` | core |", "| `ui/core/` | tree |", "| `tests/` | tests |")):
    return ("# Product\n\nWhat runs today is the silent run. Its floors: " + heute + "\n\nNot done yet:\n\n"
            + fehlt + "\n\n## Layout\n\n| folder | what |\n|---|---|\n" + "\n".join(zeilen) + "\n")


FAELLE = [
    # (what, changes to the tree, README text, exit code, expected text in the output)
    ("a true README", {}, readme(), 0, "is true"),
    ("a present folder that is no library", {"ui/core/CMakeLists.txt": "add_subdirectory(x)\n"}, readme(), 1,
     "names ui/core/ as present, but it makes no library"),
    ("a present folder with internal headers only", {"ui/core/visual.h": None}, readme(), 1,
     "names ui/core/ as present, but it has no entry header"),
    ("a present folder not in the library list", {"ui/input/CMakeLists.txt": BIBLIOTHEK, "ui/input/x.h": ""},
     readme(heute="input (`ui/input/`)."), 1, "names ui/input/ as present, but it is not in OSTREL_SUBSYSTEMS"),
    ("a table row for a folder that does not exist", {},
     readme(zeilen=("| `base/` | core |", "| `ui/core/` | tree |", "| `ui/layout/` | panels |")), 1,
     "the Layout table names ui/layout/ as present"),
    ("a missing folder that has come", {"ui/automation/peer.h": ""}, readme(), 1,
     "names ui/automation/, which already has peer.h"),
    ("a missing folder that became a library", {"CMakeLists.txt": "set(OSTREL_SUBSYSTEMS base ui/core ui/automation)\n",
                                                 "ui/automation/CMakeLists.txt": BIBLIOTHEK}, readme(), 1,
     "names ui/automation/, which already has a library"),
    ("a missing interface file", {"imaging/heif_decoder.h": None}, readme(), 1,
     "names imaging/heif_decoder.h, which does not exist"),
    ("a library without a table row", {}, readme(zeilen=("| `base/` | core |",)), 1,
     "the library ui/core/ has no place in the Layout table"),
    ("no not-done list", {}, readme().replace("Not done yet:", "Done:"), 1, "has no list"),
]


def main():
    fehler = 0
    for was, aenderungen, text, code, erwartet in FAELLE:
        with tempfile.TemporaryDirectory(prefix="readme stand ") as wurzel:
            baum = dict(BAUM, **aenderungen)
            baum["README.md"] = text
            for name, inhalt in baum.items():
                if inhalt is None:
                    continue
                pfad = os.path.join(wurzel, name)
                os.makedirs(os.path.dirname(pfad), exist_ok=True)
                with open(pfad, "w", encoding="utf-8") as f:
                    f.write(inhalt)
            r = subprocess.run([sys.executable, PRUEFER, wurzel], capture_output=True, text=True)
            if r.returncode != code or erwartet not in r.stdout + r.stderr:
                print(f"{was}: exit {r.returncode}, expected {code} and „{erwartet}“\n{r.stdout}{r.stderr}")
                fehler += 1
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
