#!/usr/bin/env python3
"""Checks that every include of src/ runs down between rooms.

The rooms, from the top: shell (the menu); the dialogues listing, factor and
concat, which never include one another; table (the prime table and the
primality test); theorie (the number theory, when present); console at the
bottom. A folder inside a room is a room of its own within it: its files
follow the rules of the room that holds it, and it may not include the
files of that room that stand above it (theorie/qs, the quadratic sieve,
and theorie/nfs, the number field sieve, are asked by
theorie/factorisation and never ask it, nor one another; theorie/commun,
what both sieves share, asks neither). Prints each include that runs up
or sideways and exits 1 if any.
"""
import os
import re
import sys

ETAGES = {"shell": 4, "listing": 3, "factor": 3, "concat": 3, "table": 2, "theorie": 1, "console": 0}

# The files of its own room that a room within a room may not include; a
# path that ends with "/" stands for every file below it.
AU_DESSUS = {
    "theorie/qs": ("theorie/factorisation.h", "theorie/nfs/"),
    "theorie/nfs": ("theorie/factorisation.h", "theorie/qs/"),
    "theorie/commun": ("theorie/factorisation.h", "theorie/qs/", "theorie/nfs/"),
}


def interdit(chemin: str, interdits) -> bool:
    """True when `chemin` is among `interdits` or below one of its folders."""
    return any(chemin == i or (i.endswith("/") and chemin.startswith(i)) for i in interdits)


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
                        if interdit(chemin, interdits):
                            print(f"src/{relatif}/{nom}:{numero} includes {chemin}, above it")
                            fautes += 1
                        if cible != piece and ETAGES.get(cible, 99) >= ETAGES[piece]:
                            print(f"src/{relatif}/{nom}:{numero} includes {cible}/")
                            fautes += 1
    return 1 if fautes else 0


# The parts of a room that stand on floors of their own within it, from the
# ground: a part is a folder within the room, or one of the room's own files
# with its header. A file includes, of its own room, only its own part and
# the parts of lower floors. Within table, from the ground: its memory
# budget and the form of its data files; its storage and the work ahead;
# its registers; the mending of the files and the window over the lots,
# the collaborators of the passes; the passes; the walks of a pass up to a
# target; the verdicts, those a run keeps and the guard of a pass, that the
# dialogues ask of it.
PARTIES = {
    "table": {"budget": 0, "fichiers": 0, "vecteur": 1, "anticipation": 1, "registres": 2,
              "reparation": 3, "fenetre": 4, "table": 5, "parcours": 6, "verdicts": 7},
}
RACINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
# The folders among them are rooms within their room, whose rules above they follow.
for _salle, _parties in PARTIES.items():
    for _partie in _parties:
        if os.path.isdir(os.path.join(RACINE, _salle, _partie)):
            AU_DESSUS.setdefault(f"{_salle}/{_partie}", ())


def partie(chemin: str) -> str:
    """The part of its room that a path below the room names: its folder
    within the room, or its file's name without the extension."""
    return chemin.split("/")[0].split(".")[0]


def fichiers(piece: str):
    """The files of a room, each as its path below the room and the rooms
    and paths it includes, line by line: (path, [(line, room, path)])."""
    for ici, sous, noms in os.walk(os.path.join(RACINE, piece)):
        sous.sort()
        for nom in sorted(noms):
            chemin = os.path.join(ici, nom)
            inclus = []
            with open(chemin, encoding="utf-8") as f:
                for numero, ligne in enumerate(f, 1):
                    m = re.match(r'\s*#\s*include\s*"([a-z_]+)/([^"]*)"', ligne)
                    if m:
                        inclus.append((numero, m.group(1), m.group(2)))
            yield os.path.relpath(chemin, os.path.join(RACINE, piece)).replace(os.sep, "/"), inclus


def etages_interieurs() -> int:
    """Checks the floors within the rooms of PARTIES; prints each part of no
    known floor and each include that runs up or sideways between parts.
    Returns the number of faults."""
    fautes = 0
    for piece, etages in PARTIES.items():
        for chemin, inclus in fichiers(piece):
            ici = partie(chemin)
            if ici not in etages:
                print(f"src/{piece}/{chemin}: a part of {piece} of no known floor")
                fautes += 1
                continue
            for numero, cible, reste in inclus:
                la = partie(reste)
                if cible == piece and la != ici and etages.get(la, 99) >= etages[ici]:
                    print(f"src/{piece}/{chemin}:{numero} includes {piece}/{la}, not below it")
                    fautes += 1
    return fautes


def graphe() -> None:
    """Prints the rooms from the top floor down, the parts of PARTIES in
    their stead, each with the rooms and parts that it includes."""
    def nom(piece, chemin):
        return f"{piece}/{partie(chemin)}" if piece in PARTIES else piece

    def rang(salle):
        piece, _, reste = salle.partition("/")
        return -ETAGES.get(piece, 99), -PARTIES.get(piece, {}).get(reste, 0), salle

    fleches = {}
    for piece in ETAGES:
        for chemin, inclus in fichiers(piece):
            source = nom(piece, chemin)
            fleches.setdefault(source, set()).update(
                nom(cible, reste) for _, cible, reste in inclus if nom(cible, reste) != source)
    for salle in sorted(fleches, key=rang):
        print(f"{salle:20} -> {' '.join(sorted(fleches[salle], key=rang)) or '(nothing)'}")


# With --graphe, draws the rooms in words instead of checking them.
if __name__ == "__main__":
    if sys.argv[1:] == ["--graphe"]:
        graphe()
        sys.exit(0)
    sys.exit(1 if main() + etages_interieurs() else 0)
