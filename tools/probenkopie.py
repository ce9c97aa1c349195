#!/usr/bin/env python3
"""Makes a fixture folder, or copies it from another build tree of the same checkout.

    probenkopie.py --von TREE --baum THIS_TREE FOLDER DONE COMMAND...

Fixtures that encoders make and that name no path are the same in every tree: CI's
sanitizer tree takes them from the release tree built just before it instead of running
the encoders again. With an empty --von, or when the other tree lacks the folder's DONE
file (the generator's last output), COMMAND makes the folder as usual.
"""
import argparse
import os
import shutil
import subprocess
import sys

teile = argparse.ArgumentParser()
teile.add_argument("--von", default="")
teile.add_argument("--baum", required=True)
teile.add_argument("ordner")
teile.add_argument("fertig")
teile.add_argument("befehl", nargs=argparse.REMAINDER)
a = teile.parse_args()
if a.von:
    quelle = os.path.join(a.von, os.path.relpath(a.ordner, a.baum))
    if os.path.realpath(quelle) != os.path.realpath(a.ordner) and os.path.isfile(os.path.join(quelle, a.fertig)):
        shutil.rmtree(a.ordner, ignore_errors=True)
        shutil.copytree(quelle, a.ordner, symlinks=True)
        sys.exit(0)
if not a.befehl:
    sys.exit("probenkopie.py: kein Befehl")
ergebnis = subprocess.run(a.befehl)
if ergebnis.returncode != 0:
    sys.exit(ergebnis.returncode)
# The folders another tree may copy, one a line relative to this tree: a tree removed to
# make room keeps them (tools/test).
liste = os.path.join(a.baum, "probenkopie.txt")
eintrag = os.path.relpath(a.ordner, a.baum)
schon = open(liste, encoding="utf-8").read().split("\n") if os.path.exists(liste) else []
if eintrag not in schon:
    with open(liste, "a", encoding="utf-8") as f:
        f.write(eintrag + "\n")
