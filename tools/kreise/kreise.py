#!/usr/bin/python3
"""Fails when the project's own headers include each other in a cycle.

Reads every .h, .inc and .cpp file below the given root (default: the project root),
follows `#include "folder/file.h"` lines that name a file of the tree (paths from the
root, as the project includes them, or beside the including file), and reports each
cycle once, as the chain of headers that closes it. Exit code 0: no cycle; 1: cycles
were found (they are listed); 2: the root could not be read.

    tools/kreise/kreise.py [root]
"""

import os
import re
import sys

AUSGELASSEN = {".git", "build", "node_modules"}
ENDUNGEN = (".h", ".hpp", ".inc", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def dateien(wurzel):
    for ordner, unter, namen in os.walk(wurzel):
        unter[:] = sorted(u for u in unter if u not in AUSGELASSEN and not u.startswith("build"))
        for name in sorted(namen):
            if name.endswith(ENDUNGEN):
                yield os.path.relpath(os.path.join(ordner, name), wurzel)


def kanten(wurzel, alle):
    bekannt = set(alle)
    graph = {}
    for datei in alle:
        ziele = []
        with open(os.path.join(wurzel, datei), encoding="utf-8", errors="replace") as f:
            for zeile in f:
                m = INCLUDE.match(zeile)
                if not m:
                    continue
                pfad = m.group(1)
                daneben = os.path.normpath(os.path.join(os.path.dirname(datei), pfad))
                if pfad in bekannt:
                    ziele.append(pfad)
                elif daneben in bekannt:
                    ziele.append(daneben)
        graph[datei] = ziele
    return graph


def kreise(graph):
    """Every cycle found by one depth-first walk; each back edge closes one."""
    gefunden = []
    farbe = {}  # 1: on the current path, 2: done
    for start in sorted(graph):
        if start in farbe:
            continue
        pfad = [start]
        farbe[start] = 1
        stapel = [iter(graph[start])]
        while stapel:
            weiter = next(stapel[-1], None)
            if weiter is None:
                farbe[pfad.pop()] = 2
                stapel.pop()
                continue
            zustand = farbe.get(weiter)
            if zustand == 1:
                gefunden.append(pfad[pfad.index(weiter):] + [weiter])
            elif zustand is None:
                farbe[weiter] = 1
                pfad.append(weiter)
                stapel.append(iter(graph.get(weiter, [])))
    return gefunden


def main(argumente):
    wurzel = argumente[1] if len(argumente) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    wurzel = os.path.abspath(wurzel)
    if not os.path.isdir(wurzel):
        print(f"kreise: {wurzel} ist kein Ordner", file=sys.stderr)
        return 2
    alle = list(dateien(wurzel))
    gefunden = kreise(kanten(wurzel, alle))
    for kreis in gefunden:
        print("include cycle: " + " -> ".join(kreis))
    if gefunden:
        print(f"kreise: {len(gefunden)} include cycle(s) among the project's headers", file=sys.stderr)
        return 1
    print(f"kreise: no include cycle among {len(alle)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
