"""Runs a check of the tree on small trees written into temporary folders: the table of
cases the checks' tests share."""

import os
import subprocess
import sys
import tempfile


def pruefe_faelle(pruefer, faelle, grundbaum=None):
    """Each case is (what, {file: text or None to leave it out}, exit code, expected text)
    and optionally the check's options; its files go over `grundbaum`. Prints each case
    that fails; 1 when any did."""
    fehler = 0
    for was, dateien, code, text, *optionen in faelle:
        # A space in the path, as a checkout may have one.
        with tempfile.TemporaryDirectory(prefix="pruefbaum ") as wurzel:
            alle = dict(grundbaum or {})
            alle.update(dateien)
            for name, inhalt in alle.items():
                if inhalt is None:
                    continue
                pfad = os.path.join(wurzel, name)
                os.makedirs(os.path.dirname(pfad), exist_ok=True)
                with open(pfad, "w") as f:
                    f.write(inhalt)
            r = subprocess.run([sys.executable, pruefer, *(optionen[0] if optionen else []), wurzel],
                               capture_output=True, text=True)
            if r.returncode != code or text not in r.stdout + r.stderr:
                print(f"{was}: exit {r.returncode}, expected {code} and „{text}“\n{r.stdout}{r.stderr}")
                fehler += 1
    return 1 if fehler else 0
