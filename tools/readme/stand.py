#!/usr/bin/python3
"""Fails when the README's account of what exists has gone stale.

Reads README.md at the given root (default: the project root) and the library list
`OSTREL_SUBSYSTEMS` of its CMakeLists.txt, then checks three places of the README:

- the paragraph "What runs today …" and the first column of the "Layout" table: every
  folder they name in backticks (`ui/core/`) is a library that exists: listed, with a
  CMakeLists.txt that makes it (`ostrel_library`) and at least one entry header (a
  header in the folder that is not `*_intern.h`); tests/, bench/, fuzz/ and tools/ are
  folders, not libraries, and only need to exist;
- the list "Not done yet:": every folder it names is not a library yet and holds no
  entry header, and every file it names (the interfaces later work fills) exists;
- every listed library with a CMakeLists.txt appears in the Layout table, so a new one
  cannot be left out.

Exit code 0: the README is true; 1: what is not (listed); 2: the README or the library
list could not be read.

    tools/readme/stand.py [root]
"""

import os
import re
import sys

KEINE_BIBLIOTHEK = {"tests/", "bench/", "fuzz/", "tools/"}
ORDNER = re.compile(r"`([a-z0-9_]+(?:/[a-z0-9_]+)*/)`")
DATEI = re.compile(r"`([a-z0-9_]+(?:/[a-z0-9_]+)*\.[a-z]+)`")


def bibliotheken(wurzel):
    with open(os.path.join(wurzel, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"set\(OSTREL_SUBSYSTEMS\b([^)]*)\)", f.read())
    if not m:
        raise ValueError("CMakeLists.txt sets no OSTREL_SUBSYSTEMS")
    return [name for name in m.group(1).split() if not name.startswith("#")]


def abschnitte(text):
    """The present paragraph, the not-done list and the Layout table's first column."""
    zeilen = text.split("\n")
    heute, fehlt, tabelle = [], [], []
    modus = None
    for zeile in zeilen:
        if zeile.startswith("What runs today"):
            modus = "heute"
        elif zeile.startswith("Not done yet"):
            modus = "fehlt"
            continue
        elif zeile.startswith("## Layout"):
            modus = "tabelle"
            continue
        elif zeile.startswith("#"):
            modus = None
        if modus == "heute":
            if not zeile.strip():
                modus = None
                continue
            heute.append(zeile)
        elif modus == "fehlt":
            if zeile.startswith("- ") or (zeile.startswith("  ") and fehlt):
                fehlt.append(zeile)
            elif zeile.strip() and fehlt:
                modus = None
        elif modus == "tabelle" and zeile.startswith("|"):
            spalten = zeile.split("|")
            if len(spalten) > 2 and not set(spalten[1].strip()) <= set("-") and spalten[1].strip() != "folder":
                tabelle.append((spalten[1], zeile))
    return "\n".join(heute), "\n".join(fehlt), tabelle


def ist_bibliothek(wurzel, ordner, liste):
    """Why `ordner` is not a library with entry headers, or None when it is one."""
    name = ordner.rstrip("/")
    if name not in liste:
        return "is not in OSTREL_SUBSYSTEMS"
    cmake = os.path.join(wurzel, name, "CMakeLists.txt")
    if not os.path.isfile(cmake):
        return "has no CMakeLists.txt"
    with open(cmake, encoding="utf-8") as f:
        if "ostrel_library(" not in f.read():
            return "makes no library (no ostrel_library)"
    if not eintrag_koepfe(wurzel, name):
        return "has no entry header"
    return None


def eintrag_koepfe(wurzel, name):
    pfad = os.path.join(wurzel, name)
    if not os.path.isdir(pfad):
        return []
    return sorted(d for d in os.listdir(pfad) if d.endswith(".h") and not d.endswith("_intern.h"))


def pruefe(wurzel):
    liste = bibliotheken(wurzel)
    with open(os.path.join(wurzel, "README.md"), encoding="utf-8") as f:
        heute, fehlt, tabelle = abschnitte(f.read())
    fehler = []
    if not heute:
        fehler.append("README.md has no paragraph beginning „What runs today“")
    if not fehlt:
        fehler.append("README.md has no list „Not done yet:“")
    if not tabelle:
        fehler.append("README.md has no Layout table")
    vorhanden = [(o, "the paragraph „What runs today“") for o in ORDNER.findall(heute)]
    for spalte, _ in tabelle:
        vorhanden += [(o, "the Layout table") for o in ORDNER.findall(spalte)]
    for ordner, wo in vorhanden:
        if ordner in KEINE_BIBLIOTHEK:
            if not os.path.isdir(os.path.join(wurzel, ordner)):
                fehler.append(f"{wo} names {ordner}, which does not exist")
            continue
        grund = ist_bibliothek(wurzel, ordner, liste)
        if grund:
            fehler.append(f"{wo} names {ordner} as present, but it {grund}")
    for ordner in ORDNER.findall(fehlt):
        name = ordner.rstrip("/")
        koepfe = eintrag_koepfe(wurzel, name)
        if koepfe or (name in liste and os.path.isfile(os.path.join(wurzel, name, "CMakeLists.txt"))):
            schon = ", ".join(koepfe[:3]) + (", …" if len(koepfe) > 3 else "") if koepfe else "a library"
            fehler.append(f"the list „Not done yet“ names {ordner}, which already has {schon}")
    for datei in DATEI.findall(fehlt):
        if "/" in datei and not os.path.isfile(os.path.join(wurzel, datei)):
            fehler.append(f"the list „Not done yet“ names {datei}, which does not exist")
    tabellentext = "\n".join(zeile for _, zeile in tabelle)
    for name in liste:
        if os.path.isfile(os.path.join(wurzel, name, "CMakeLists.txt")) and f"`{name}/`" not in tabellentext:
            fehler.append(f"the library {name}/ has no place in the Layout table")
    return fehler


def main(argv):
    wurzel = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    try:
        fehler = pruefe(wurzel)
    except (OSError, ValueError) as e:
        print(f"README check: {e}")
        return 2
    for f in fehler:
        print(f"README.md: {f}")
    if fehler:
        return 1
    print("README.md: what it names as present and as not done yet is true")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
