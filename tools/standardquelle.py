"""Where the generators under tools/ find the constant tables of the standards."""
import os
import sys

wurzel = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def finde_quelle(name):
    """The standards folder sits beside the checkout (or beside the folder of worktrees)."""
    ordner = wurzel
    while ordner != os.path.dirname(ordner):
        ordner = os.path.dirname(ordner)
        kandidat = os.path.join(ordner, 'shared', 'standards', name)
        if os.path.exists(kandidat):
            return kandidat
    sys.exit(name + ' nicht gefunden; als erstes Argument angeben')
