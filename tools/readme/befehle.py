#!/usr/bin/python3
"""Runs the command lines of the README's "Commands" section as a reader would.

Every line of an indented code block in that section is a command. They run in the
order the README gives them, in one bash at the project root (so `export` and variables
carry over from line to line, as in the reader's shell), without `DISPLAY` (the window
commands then take their headless paths). A line that ends with a non-zero exit code
fails the run, and so does the main command `tools/demo/run` when its output lacks the
installer's last line or the installed tree lacks what a silent install makes.

    tools/readme/befehle.py --hauptbefehl [root]   only the main command (a newcomer's
                                                   first step on a fresh clone)
    tools/readme/befehle.py --uebrige [root]       every other line, after a build and
                                                   after the main command

`tools/test` is never run from here (it is the command that runs this script).
Each line's output goes to build/readme/<mode>/<n>.log. Exit code 0: every line ran and
passed its checks; 1: what failed is printed; 2: the README could not be read.
"""

import os
import re
import subprocess
import sys

HAUPTBEFEHL = "tools/demo/run"
# What a silent install of the demo source leaves in the base folder, relative to it.
INSTALLIERT = [
    "ostrel",
    "installer/ostrel-studio-installer",
    "produkte/studio/stand.json",
    "produkte/studio/teilauswahl.json",
    "protokoll/installer.log",
]
LETZTE_ZEILE = re.compile(r"Ostrel Studio [0-9.]+ ist installiert\.$")


def befehle(text):
    """The command lines of the section "## Commands": indented code lines, without
    their trailing comment."""
    m = re.search(r"^## Commands\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    if not m:
        raise ValueError('README.md has no section "## Commands"')
    zeilen = []
    for zeile in m.group(1).splitlines():
        if not zeile.startswith("    ") or not zeile.strip():
            continue
        befehl = re.sub(r"\s+#\s.*$", "", zeile.strip())
        if befehl:
            zeilen.append(befehl)
    return zeilen


def pruefe_hauptbefehl(ausgabe, wurzel):
    fehler = []
    zeilen = [z for z in ausgabe.splitlines() if z.strip()]
    if "exit code 0" not in zeilen:
        fehler.append('the output has no line "exit code 0"')
    protokoll = [z for z in zeilen if re.match(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d ", z)]
    if not protokoll or not LETZTE_ZEILE.search(protokoll[-1]):
        fehler.append("the installer's last line is not the install's result: %r"
                      % (protokoll[-1] if protokoll else None))
    basis = os.path.join(wurzel, "build/demo/heim/Library/Application Support/Ostrel")
    for pfad in INSTALLIERT:
        if not os.path.exists(os.path.join(basis, pfad)):
            fehler.append("the installed tree lacks %s" % pfad)
    fassungen = os.path.join(basis, "produkte/studio/fassungen")
    if not os.path.isdir(fassungen) or not [n for n in os.listdir(fassungen) if not n.startswith(".")]:
        fehler.append("the version store holds no version")
    if not any(re.search(r"^\d+ files, ", z) for z in zeilen):
        fehler.append("the output does not end with the installed tree's totals")
    return fehler


def laufe(auswahl, wurzel, umgebung, logs):
    """Runs the lines one after the other in one bash, so `export` and variables carry
    over as in the reader's shell; stops after the first that fails. Returns (exit
    code, output) of each line that ran."""
    skript = ['set -u', 'cd "$1"']
    for nummer, befehl in enumerate(auswahl, 1):
        log = os.path.join(logs, "%02d" % nummer)
        skript.append('{ %s\n} >"%s.log" 2>&1; rc=$?; echo $rc >"%s.rc"; [ $rc -eq 0 ] || exit 0'
                      % (befehl, log, log))
    subprocess.run(["/bin/bash", "-c", "\n".join(skript), "befehle", wurzel], env=umgebung)
    ergebnisse = []
    for nummer in range(1, len(auswahl) + 1):
        log = os.path.join(logs, "%02d" % nummer)
        if not os.path.exists(log + ".rc"):
            break
        with open(log + ".rc") as f:
            rc = int(f.read().strip() or 1)
        with open(log + ".log", encoding="utf-8", errors="replace") as f:
            ergebnisse.append((rc, f.read()))
    return ergebnisse


def main(argv):
    if len(argv) < 2 or argv[1] not in ("--hauptbefehl", "--uebrige"):
        print(__doc__.strip().splitlines()[0])
        print("usage: befehle.py --hauptbefehl|--uebrige [root]")
        return 2
    wurzel = os.path.abspath(argv[2] if len(argv) > 2 else
                             os.path.join(os.path.dirname(__file__), "..", ".."))
    try:
        with open(os.path.join(wurzel, "README.md"), encoding="utf-8") as f:
            alle = befehle(f.read())
    except (OSError, ValueError) as e:
        print("README commands: %s" % e)
        return 2
    if HAUPTBEFEHL not in alle:
        print("README commands: the main command %s is missing from the README" % HAUPTBEFEHL)
        return 1
    if argv[1] == "--hauptbefehl":
        auswahl = [HAUPTBEFEHL]
    else:
        auswahl = [b for b in alle if b != HAUPTBEFEHL and not re.match(r"tools/test\b", b)]
    logs = os.path.join(wurzel, "build", "readme", argv[1].lstrip("-"))
    os.makedirs(logs, exist_ok=True)
    for alt in os.listdir(logs):
        os.remove(os.path.join(logs, alt))
    umgebung = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    ergebnisse = laufe(auswahl, wurzel, umgebung, logs)
    if len(ergebnisse) < len(auswahl) and (not ergebnisse or ergebnisse[-1][0] == 0):
        print("README commands: the shell ended before $ %s" % auswahl[len(ergebnisse)])
        return 1
    for nummer, (befehl, (rc, ausgabe)) in enumerate(zip(auswahl, ergebnisse), 1):
        fehler = [] if rc == 0 else ["exit code %d" % rc]
        if rc == 0 and befehl == HAUPTBEFEHL:
            fehler = pruefe_hauptbefehl(ausgabe, wurzel)
        if fehler:
            print("\n".join(ausgabe.splitlines()[-40:]))
            print("README command failed: $ %s" % befehl)
            for f in fehler:
                print("  - %s" % f)
            print("  (log: %s)" % os.path.join(logs, "%02d.log" % nummer))
            return 1
        print("README command passed: $ %s" % befehl)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
