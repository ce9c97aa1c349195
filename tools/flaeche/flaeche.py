#!/usr/bin/python3
"""Fails when a file reaches past a library's declared surface or its CMake DEPS.

A library is a folder whose CMakeLists.txt calls `ostrel_library(<name> ... DEPS ...)`;
folders below it without a library of their own belong to it (`imaging/webp/`). Its
README.md opens with the list of its entry headers: the paragraph that begins "What
callers include:" names them in backticks, relative to the library folder
(`bild.h`, `webp/webp_decoder.h`); a line beginning "Internal:" ends the list. Every
other header of the library is internal (named `*_intern.h`).

Reported, each with file and line:
- a file outside the library (another library, the installer, bench/, fuzz/, tools/,
  tests of another library) that includes one of its headers not on the entry list;
  the library's own tests (`tests/<folder>/...`) may include its internals, and so may
  a fuzz target or benchmark that reaches into one library only;
- an include from one library of another that its DEPS (and PRIVATE_DEPS), followed
  through the libraries they name, do not reach: the link would work by accident;
- a library named in DEPS or PRIVATE_DEPS that none of the library's files includes;
- a library without an entry list, or a list naming a header that does not exist or
  one named `*_intern.h`.

Exit code 0: all agree; 1: findings (listed); 2: the root could not be read.

    tools/flaeche/flaeche.py [root]           the check
    tools/flaeche/flaeche.py --graph [root]   also print the folder graph it derived
    tools/flaeche/flaeche.py --json [root]    libraries, entry lists and headers as JSON
"""

import json
import os
import re
import sys

AUSGELASSEN = {".git", "node_modules"}
# Folders that hold no library: what lives here uses libraries from outside.
AUSSEN = ("tests", "bench", "fuzz", "tools", "docs", "cmake")
ENDUNGEN = (".h", ".hpp", ".inc", ".cpp", ".cc", ".mm")
KOEPFE = (".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
BIBLIOTHEK = re.compile(r"ostrel_library\s*\(\s*([A-Za-z0-9_]+)(.*?)\)", re.S)
EINSTIEG = "What callers include:"
INTERN = "_intern"


def ist_intern(name):
    return os.path.splitext(os.path.basename(name))[0].endswith(INTERN)


def dateien(wurzel):
    for ordner, unter, namen in os.walk(wurzel):
        unter[:] = sorted(u for u in unter if u not in AUSGELASSEN and not u.startswith("build"))
        for name in sorted(namen):
            yield os.path.relpath(os.path.join(ordner, name), wurzel).replace(os.sep, "/")


def ohne_kommentare(text):
    return re.sub(r"#[^\n]*", "", text)


def bibliotheken(wurzel, alle):
    """{folder: {"name", "deps", "private"}} from every ostrel_library call."""
    gefunden = {}
    for datei in alle:
        if os.path.basename(datei) != "CMakeLists.txt" or datei.split("/")[0] in AUSSEN:
            continue
        ordner = os.path.dirname(datei)
        if not ordner:
            continue
        with open(os.path.join(wurzel, datei), encoding="utf-8", errors="replace") as f:
            text = ohne_kommentare(f.read())
        for m in BIBLIOTHEK.finditer(text):
            teile = m.group(2).split()
            liste, deps, privat = None, [], []
            for wort in teile:
                if wort in ("SOURCES", "DEPS", "PRIVATE_DEPS"):
                    liste = {"SOURCES": None, "DEPS": deps, "PRIVATE_DEPS": privat}[wort]
                elif liste is not None:
                    liste.append(wort)
            gefunden[ordner] = {"name": m.group(1), "deps": deps, "private": privat}
    return gefunden


def besitzer(pfad, ordner_liste):
    """The library folder a path of the tree belongs to, or None."""
    bester = None
    for ordner in ordner_liste:
        if pfad.startswith(ordner + "/") and (bester is None or len(ordner) > len(bester)):
            bester = ordner
    return bester


def einstiege(wurzel, ordner):
    """The entry headers (paths from the root) of a library, or None without a list."""
    pfad = os.path.join(wurzel, ordner, "README.md")
    if not os.path.isfile(pfad):
        return None
    with open(pfad, encoding="utf-8") as f:
        absaetze = re.split(r"\n\s*\n", f.read())
    for absatz in absaetze:
        if absatz.lstrip().startswith(EINSTIEG):
            # The list ends where a line says what is internal.
            absatz = re.split(r"\n\s*Internal:", absatz)[0]
            namen = re.findall(r"`([^`\s]+\.(?:h|hpp|inc))`", absatz)
            return [ordner + "/" + n for n in namen]
    return None


def includes(wurzel, datei, bekannt):
    """(line number, included path from the root) for each include of a file of the tree."""
    gefunden = []
    with open(os.path.join(wurzel, datei), encoding="utf-8", errors="replace") as f:
        for nummer, zeile in enumerate(f, 1):
            m = INCLUDE.match(zeile)
            if not m:
                continue
            pfad = m.group(1)
            daneben = os.path.normpath(os.path.join(os.path.dirname(datei), pfad)).replace(os.sep, "/")
            if pfad in bekannt:
                gefunden.append((nummer, pfad))
            elif daneben in bekannt:
                gefunden.append((nummer, daneben))
    return gefunden


def test_von(datei, ordner_liste):
    """The library whose tests a file under tests/ belongs to (tests/imaging/webp -> imaging)."""
    if not datei.startswith("tests/"):
        return None
    return besitzer(datei[len("tests/"):], ordner_liste)


def erreichbar(start, kanten):
    gesehen, offen = set(), list(kanten.get(start, ()))
    while offen:
        k = offen.pop()
        if k not in gesehen:
            gesehen.add(k)
            offen.extend(kanten.get(k, ()))
    return gesehen


def pruefe(wurzel):
    alle = list(dateien(wurzel))
    libs = bibliotheken(wurzel, alle)
    ordner_liste = sorted(libs)
    nach_name = {v["name"]: k for k, v in libs.items()}
    quellen = [d for d in alle if d.endswith(ENDUNGEN)]
    bekannt = set(quellen)
    befunde = []

    listen = {}
    for ordner in ordner_liste:
        liste = einstiege(wurzel, ordner)
        if liste is None:
            befunde.append(f"{ordner}/README.md: no entry list (a paragraph beginning „{EINSTIEG}“)")
            continue
        for kopf in liste:
            if kopf not in bekannt:
                befunde.append(f"{ordner}/README.md: entry header {kopf} does not exist")
            elif ist_intern(kopf):
                befunde.append(f"{ordner}/README.md: entry header {kopf} is named as internal")
        listen[ordner] = set(liste)

    # Declared edges between folders: DEPS and PRIVATE_DEPS that name libraries of ours.
    erklaert = {}
    for ordner, lib in libs.items():
        ziele = []
        for dep in lib["deps"] + lib["private"]:
            if dep in nach_name:
                ziele.append(nach_name[dep])
        erklaert[ordner] = ziele
    # What a library may include: what it names and, through PUBLIC links, what those
    # name in their DEPS (their PRIVATE_DEPS stay theirs).
    oeffentlich = {o: [nach_name[d] for d in libs[o]["deps"] if d in nach_name] for o in libs}
    erlaubt = {o: set(erklaert[o]).union(*(erreichbar(z, oeffentlich) for z in erklaert[o])) for o in libs}

    benutzt = {o: set() for o in libs}
    for datei in quellen:
        innereien = {}  # library -> [(line, header)] of internal headers this file includes
        von = besitzer(datei, ordner_liste)
        if datei.split("/")[0] in AUSSEN:
            von = None
        getestet = test_von(datei, ordner_liste)
        for nummer, kopf in includes(wurzel, datei, bekannt):
            nach = besitzer(kopf, ordner_liste)
            if nach is None or kopf.split("/")[0] in AUSSEN or nach == von:
                continue
            if von is not None:
                benutzt[von].add(nach)
                if nach not in erlaubt[von]:
                    befunde.append(f"{datei}:{nummer}: includes {kopf}, but {libs[von]['name']} "
                                   f"does not depend on {libs[nach]['name']} (DEPS in {von}/CMakeLists.txt)")
            if getestet == nach or nach not in listen:
                continue
            if kopf not in listen[nach]:
                innereien.setdefault(nach, []).append((nummer, kopf))
        # A fuzz target or a benchmark is a test of one library and may reach its
        # internals, like that library's tests; of every other library only the entries.
        if datei.split("/")[0] in ("fuzz", "bench") and len(innereien) == 1:
            continue
        for nach, stellen in sorted(innereien.items()):
            for nummer, kopf in stellen:
                befunde.append(f"{datei}:{nummer}: includes {kopf}, which is not an entry header of "
                               f"{nach} (see {nach}/README.md)")

    for ordner in ordner_liste:
        for ziel in erklaert[ordner]:
            if ziel not in benutzt[ordner]:
                befunde.append(f"{ordner}/CMakeLists.txt: {libs[ordner]['name']} names {libs[ziel]['name']} "
                               f"in its DEPS, but none of its files includes a header of {ziel}")
    return libs, listen, benutzt, befunde, alle


def main(argumente):
    argumente = argumente[1:]
    graph = "--graph" in argumente
    als_json = "--json" in argumente
    argumente = [a for a in argumente if a not in ("--graph", "--json")]
    wurzel = argumente[0] if argumente else os.path.join(os.path.dirname(__file__), "..", "..")
    wurzel = os.path.abspath(wurzel)
    if not os.path.isdir(wurzel):
        print(f"flaeche: {wurzel} ist kein Ordner", file=sys.stderr)
        return 2
    libs, listen, benutzt, befunde, alle = pruefe(wurzel)
    if als_json:
        koepfe = {o: sorted(d for d in alle if d.endswith(KOEPFE) and besitzer(d, sorted(libs)) == o)
                  for o in libs}
        print(json.dumps({o: {"name": libs[o]["name"], "entry": sorted(listen.get(o, ())),
                              "headers": koepfe[o]} for o in sorted(libs)}, indent=1))
        return 0
    if graph:
        for ordner in sorted(libs):
            print(f"{ordner} -> {' '.join(sorted(benutzt[ordner])) or '-'}")
    for befund in befunde:
        print(befund)
    if befunde:
        print(f"flaeche: {len(befunde)} finding(s) about the libraries' surfaces and DEPS", file=sys.stderr)
        return 1
    print(f"flaeche: {len(libs)} libraries keep to their entry headers and DEPS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
