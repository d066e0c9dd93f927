#!/usr/bin/env python3
"""Checks that every include of src/ runs down between rooms.

The rooms, from the top: shell (the menu); the dialogues listing, factor and
concat, which never include one another; table (the prime table and the
primality test); theorie (the number theory, when present); console at the
bottom. Prints each include that runs up or sideways and exits 1 if any.
"""
import os
import re
import sys

ETAGES = {"shell": 4, "listing": 3, "factor": 3, "concat": 3, "table": 2, "theorie": 1, "console": 0}


def main() -> int:
    racine = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    fautes = 0
    for piece in sorted(os.listdir(racine)):
        dossier = os.path.join(racine, piece)
        if not os.path.isdir(dossier):
            continue
        if piece not in ETAGES:
            print(f"src/{piece}: a room of no known floor")
            fautes += 1
            continue
        for nom in sorted(os.listdir(dossier)):
            with open(os.path.join(dossier, nom), encoding="utf-8") as f:
                for numero, ligne in enumerate(f, 1):
                    m = re.match(r'\s*#\s*include\s*"([a-z_]+)/', ligne)
                    if not m or m.group(1) == piece:
                        continue
                    cible = m.group(1)
                    if ETAGES.get(cible, 99) >= ETAGES[piece]:
                        print(f"src/{piece}/{nom}:{numero} includes {cible}/")
                        fautes += 1
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
