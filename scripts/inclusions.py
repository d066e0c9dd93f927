#!/usr/bin/env python3
"""Checks that every include of src/ runs down between rooms.

The rooms, from the top: shell (the menu); the dialogues listing, factor and
concat, which never include one another; table (the prime table and the
primality test); theorie (the number theory, when present); console at the
bottom. A folder inside a room is a room of its own within it: its files
follow the rules of the room that holds it, and it may not include the
files of that room that stand above it (theorie/qs, the quadratic sieve,
is asked by theorie/factorisation and never asks it). Prints each include
that runs up or sideways and exits 1 if any.
"""
import os
import re
import sys

ETAGES = {"shell": 4, "listing": 3, "factor": 3, "concat": 3, "table": 2, "theorie": 1, "console": 0}

# The files of its own room that a room within a room may not include.
AU_DESSUS = {"theorie/qs": ("theorie/factorisation.h",)}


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
        for ici, sous, noms in os.walk(dossier):
            sous.sort()
            relatif = os.path.relpath(ici, racine).replace(os.sep, "/")
            interdits = AU_DESSUS.get(relatif, ())
            if relatif != piece and relatif not in AU_DESSUS:
                print(f"src/{relatif}: a room within {piece} of no known rules")
                fautes += 1
            for nom in sorted(noms):
                with open(os.path.join(ici, nom), encoding="utf-8") as f:
                    for numero, ligne in enumerate(f, 1):
                        m = re.match(r'\s*#\s*include\s*"(([a-z_]+)/[^"]*)"', ligne)
                        if not m:
                            continue
                        chemin, cible = m.group(1), m.group(2)
                        if chemin in interdits:
                            print(f"src/{relatif}/{nom}:{numero} includes {chemin}, above it")
                            fautes += 1
                        if cible != piece and ETAGES.get(cible, 99) >= ETAGES[piece]:
                            print(f"src/{relatif}/{nom}:{numero} includes {cible}/")
                            fautes += 1
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
