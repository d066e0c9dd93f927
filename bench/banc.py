#!/usr/bin/env python3
"""Benchmarks of the prime explorer, each run side by side with a reference
tool in the same run, printing times, ratios and peak memory.

    bench/banc.py [--build DIR] [--repeat N] [--scale] [NAMES...]

NAMES are among: calcul, factor, and lecture, decomp, facteurs, listing and
liste, these five beside the build of --avant when given (default: all);
run by hand:
concat (the literal reference takes minutes); crible (the two quadratic
sieves at hand, FLINT's and PARI's, side by side); siqs (our quadratic sieve
through [1] on all cores and on one, beside gp and FLINT: siqs --chiffres
40 ... 100, the names first); nfs (the number field sieve beside the
quadratic sieve at 90, 95 and 100 digits, or the sizes of --chiffres, with
each stage's time: an hour or more); reprise ([1] at 95 digits, or
--chiffres, fresh, then killed with kill -9 at half its relations and
started again: minutes); table, the prime table's own
figures side by side in one run (computing and reading 10^7 and 10^8
primes against primesieve and wc -w, the peak memory of 10^8, the browser's
runs at a fixed gap over 10^8 primes and prem in the concatenation search
against the build of --avant, by default the table before its storage of 4
bytes a prime); effectif (the count of [3] against
primecount and primesieve: about ten minutes, most of it pi(2^63 - 1), beside
the build of --avant when given) and croisement (the measures behind the
count's choice between sieve and pi(x), a few minutes); decoupe ([4][1] on
long numbers against a gp script, beside the build of --avant when given:
minutes) and longs (the searches on 150-digit pieces, each beside the one it
replaces); commandes (the commands for scripts, whole processes on every
core and on one: facteurs against GNU factor, compte against primecount,
liste against primesieve -p); millions ([1] on numbers of 10^6 and 10^7 digits against gp and
GMP's own conversions, the progress and Ctrl-C of the long steps at a
terminal, and the same numbers under address-space limits: minutes). The
program is taken
from DIR (default: build-bench, built in Release when missing).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The last revision whose dialogues divide literally, candidate by candidate.
REFERENCE = "376f063"
# The table as it was before its storage of 4 bytes a prime and its work on
# every core.
AVANT = "e2b2222"
# The machine is shared: builds take 8 cores at most.
TRAVAUX = str(min(8, os.cpu_count() or 1))
# The program keeps a reserve of free space on the disk of its files; the
# figures are not to depend on how full the bench machine's disk is.
os.environ["PREMIERS_RESERVE_DISQUE"] = "0"


def installer_pair(paquet, programme):
    """The peer programs the benchmarks time against are Debian packages,
    installed here (as root) when missing, never by the build."""
    if shutil.which(programme):
        return
    if os.geteuid() == 0:
        subprocess.run(["apt-get", "install", "-y", "-qq", paquet], check=False, stdout=subprocess.DEVNULL)
    if not shutil.which(programme):
        sys.exit(f"the {programme} program is needed (apt-get install {paquet})")


def construire(dossier, source=RACINE):
    subprocess.run(["cmake", "-S", source, "-B", dossier, "-DCMAKE_BUILD_TYPE=Release",
                    "-DPREMIERS_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", dossier, "--target", "premiers", "-j", TRAVAUX],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(dossier, "premiers")


def construire_reference(revision):
    """Builds the program as it was at `revision` (the literal trial divisions
    of the dialogues, before their fast paths), in a worktree of its own."""
    sha = subprocess.run(["git", "-C", RACINE, "rev-parse", "--short", revision], check=True,
                         capture_output=True, text=True).stdout.strip()
    arbre = os.path.join(tempfile.gettempdir(), f"premiers-reference-{sha}")
    if not os.path.isdir(arbre):
        subprocess.run(["git", "-C", RACINE, "worktree", "add", "--detach", arbre, sha], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return construire(os.path.join(arbre, "build-reference"), source=arbre)


def construire_revision(revision):
    """Builds the program as it was at `revision`, from its files alone
    (git archive), in a directory of its own."""
    sha = subprocess.run(["git", "-C", RACINE, "rev-parse", "--short", revision], check=True,
                         capture_output=True, text=True).stdout.strip()
    source = os.path.join(tempfile.gettempdir(), f"premiers-revision-{sha}")
    if not os.path.isdir(source):
        os.makedirs(source)
        archive = subprocess.Popen(["git", "-C", RACINE, "archive", sha], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        archive.wait()
    return construire(os.path.join(source, "build-revision"), source=source)


def mesurer(commande, entree=None, cwd=None, sortie=subprocess.DEVNULL, avec_cpu=False):
    """Runs once; returns (seconds, peak resident MB), and with `avec_cpu` the
    processor seconds (user and system) too. GNU time measures the memory
    and the processor time, so that the figures are the program's own and
    not this script's."""
    if isinstance(commande, str):
        commande = ["sh", "-c", commande]
    with tempfile.NamedTemporaryFile(mode="r") as rapport:
        debut = time.perf_counter()
        p = subprocess.Popen(["/usr/bin/time", "-f", "%M %U %S", "-o", rapport.name] + commande,
                             stdin=subprocess.PIPE if entree is not None else None,
                             stdout=sortie, cwd=cwd)
        if entree is not None:
            p.stdin.write(entree.encode())
            p.stdin.close()
        p.wait()
        secondes = time.perf_counter() - debut
        kilo, utilisateur, systeme = rapport.read().split()[-3:]
    if avec_cpu:
        return secondes, int(kilo) / 1024, float(utilisateur) + float(systeme)
    return secondes, int(kilo) / 1024


def meilleur(n, preparer, commande, **kw):
    """Best time of n runs (preparer() runs before each, untimed)."""
    resultats = []
    for _ in range(n):
        if preparer:
            preparer()
        resultats.append(mesurer(commande, **kw))
    return min(r[0] for r in resultats), max(r[1] for r in resultats)


def dossier_neuf():
    return tempfile.mkdtemp(prefix="banc-")


def effaceur(d, noms=("liste2.txt", "NN2.txt")):
    """A step that removes the named files of `d`, so that a run starts fresh."""
    def effacer():
        for f in noms:
            if os.path.exists(os.path.join(d, f)):
                os.remove(os.path.join(d, f))
    return effacer


def fichiers_premiers(dossier, n):
    """Writes the first n primes in liste2.txt's format, with their count."""
    chemin = os.path.join(dossier, "liste2.txt")
    with open(chemin, "wb") as f:
        # primesieve -p prints one prime a line; the file wants one space after each
        p = subprocess.Popen(["primesieve", str(nieme(n)), "-p"], stdout=subprocess.PIPE)
        while bloc := p.stdout.read(1 << 20):
            f.write(bloc.replace(b"\n", b" "))
        p.wait()
    with open(os.path.join(dossier, "NN2.txt"), "w") as f:
        f.write(str(n))


def nieme(n):
    out = subprocess.run(["primesieve", "-n", str(n)], check=True, capture_output=True, text=True)
    return int(out.stdout.split()[-1])


def ligne(nom, temps, ref, nom_ref, memoire=None):
    m = f"  peak {memoire:7.1f} MB" if memoire is not None else ""
    print(f"{nom:42s} {temps:8.3f} s   {nom_ref:28s} {ref:8.3f} s   ratio {temps / ref:5.2f}{m}")


def banc_calcul(prog, n, repeat, quel=""):
    """[2] then =n from a fresh directory, against primesieve writing the same primes."""
    d = dossier_neuf()
    vider = effaceur(d)
    entree = f"2\n={n}\n0\n0\n"
    t, mem = meilleur(repeat, vider, [prog], entree=entree, cwd=d)
    fin = nieme(n)
    ref, _ = meilleur(repeat, None, f"primesieve {fin} -p > {d}/ref.txt")
    ligne(f"calcul: [2] ={n}" + (f", {quel}" if quel else ""), t, ref, f"primesieve {fin} -p >file", mem)
    shutil.rmtree(d)


def banc_lecture(prog, n, repeat, avant=None):
    """A run reaching rank n by reading a prepared file, against wc -w; with
    `avant`, beside that build too, the runs of the two taken in turn (every
    value read is checked against a sieve since 94b491a: this times the
    check)."""
    d = dossier_neuf()
    fichiers_premiers(d, n)
    entree = f"2\n={n}\n0\n0\n"
    if avant:
        mesures = {"nouveau": [], "avant": []}
        for _ in range(repeat):
            for nom, programme in (("nouveau", prog), ("avant", avant)):
                mesures[nom].append(mesurer([programme], entree=entree, cwd=d, avec_cpu=True))
        t = {nom: min(m[0] for m in ms) for nom, ms in mesures.items()}
        cpu = {nom: min(m[2] for m in ms) for nom, ms in mesures.items()}
        mem = max(m[1] for m in mesures["nouveau"])
        ligne(f"lecture: [2] ={n} from file", t["nouveau"], t["avant"], "the same, build before", mem)
        ligne(f"lecture: [2] ={n} from file, cpu", cpu["nouveau"], cpu["avant"], "the same, build before")
    else:
        t, mem = meilleur(repeat, None, [prog], entree=entree, cwd=d)
    ref, _ = meilleur(repeat, None, ["wc", "-w", os.path.join(d, "liste2.txt")])
    ligne(f"lecture: [2] ={n} from file", t["nouveau"] if avant else t, ref, "wc -w liste2.txt", mem)
    shutil.rmtree(d)


def en_alternance(repeat, prog, avant, preparer, commande, **kw):
    """Best times of `commande` (a format of {prog}) run with prog and with
    avant in turn, `repeat` times each, and the peak memory of prog."""
    mesures = {prog: [], avant: []}
    for _ in range(repeat):
        for programme in (prog, avant):
            if preparer:
                preparer()
            mesures[programme].append(mesurer(commande.format(prog=programme), **kw))
    return (min(m[0] for m in mesures[prog]), min(m[0] for m in mesures[avant]),
            max(m[1] for m in mesures[prog]))


def banc_listing(prog, n, repeat, avant=None):
    """[2] then n: a listing of n ranked items into a pipe, against primesieve -p;
    with `avant`, beside that build too, the runs of the two taken in turn."""
    d = dossier_neuf()
    vider = effaceur(d)
    entree = f"2\n{n}\n0\n0\n"
    if avant:
        t, t_avant, mem = en_alternance(repeat, prog, avant, vider, "{prog} | cat > /dev/null", entree=entree, cwd=d)
        ligne(f"listing: [2] {n} into a pipe", t, t_avant, "the same, build before", mem)
    else:
        t, mem = meilleur(repeat, vider, f"{prog} | cat > /dev/null", entree=entree, cwd=d)
    fin = nieme(n)
    ref, _ = meilleur(repeat, None, f"primesieve {fin} -p | cat > /dev/null")
    ligne(f"listing: [2] {n} into a pipe", t, ref, f"primesieve {fin} -p | cat", mem)
    shutil.rmtree(d)


def banc_factor(prog, n, repeat):
    """Ten factorizations with n primes loaded against the same with 100 loaded."""
    nombres = [1000003 * 999983, 720720, 2 ** 40, 999999000001, 123456789, 600851475143,
               97 * 89 * 83, 3 ** 20, 1234567891011, 9999991]
    # The ten numbers a thousand times over, so that the time per number
    # stands out of the start-up's.
    def session(charges):
        corps = "\n1\n".join(str(x) for x in nombres * 1000)
        return f"2\n={charges}\n0\n1\n{corps}\n0\n0\n"
    temps = {}
    for charges in (100, n):
        d = dossier_neuf()
        fichiers_premiers(d, n)
        base, _ = meilleur(repeat, None, [prog], entree=f"2\n={charges}\n0\n0\n", cwd=d)
        total, _ = meilleur(repeat, None, [prog], entree=session(charges), cwd=d)
        temps[charges] = max(total - base, 1e-9) / (1000 * len(nombres))
        shutil.rmtree(d)
    ligne(f"factor: per number (us), {n} loaded", temps[n] * 1e6, temps[100] * 1e6, "the same, 100 loaded")


# ---------------------------------------------------------------------------
# liste: [3], the primes between two bounds
# ---------------------------------------------------------------------------

def court(n):
    """10^k written as 1ek, as primesieve's own arguments are."""
    return f"1e{len(str(n)) - 1}" if str(n).strip("0") == "1" else str(n)


def entree_liste(inferieure, superieure, compter):
    return f"3\n{inferieure}\n{superieure}\n{compter}\n0\n"


def effectif_affiche(prog, entree, d):
    """The count the dialogue shows, from one untimed run in `d`."""
    sortie = subprocess.run([prog], input=entree.encode(), cwd=d, capture_output=True).stdout.decode()
    return int(sortie.split("Il y a")[-1].split()[0])


def banc_liste_effectif(prog, n, repeat):
    """[3] count only from 1 to n from a fresh directory, against primesieve -c
    on one thread and on every core."""
    d = dossier_neuf()
    vider = effaceur(d)
    entree = entree_liste(1, n, 1)
    vider()
    attendu = int(subprocess.run(["primesieve", str(n), "-c", "-q"], check=True, capture_output=True,
                                 text=True).stdout.split()[-1])
    if effectif_affiche(prog, entree, d) != attendu:
        sys.exit(f"liste: the count from 1 to {n} differs from primesieve's {attendu}")
    t, mem = meilleur(repeat, vider, [prog], entree=entree, cwd=d)
    ref1, _ = meilleur(repeat, None, ["primesieve", str(n), "-c", "-t1"])
    ref, _ = meilleur(repeat, None, ["primesieve", str(n), "-c"])
    ligne(f"liste: [3] count 1 to {court(n)}", t, ref1, f"primesieve {court(n)} -c -t1", mem)
    ligne(f"liste: [3] count 1 to {court(n)}", t, ref, f"primesieve {court(n)} -c ({os.cpu_count()} cores)")
    shutil.rmtree(d)


def banc_liste_entiere(prog, debut, largeur, repeat, avant=None):
    """[3] whole list from debut to debut + largeur into a pipe, against primesieve -p;
    with `avant`, beside that build too, the runs of the two taken in turn."""
    d = dossier_neuf()
    entree = entree_liste(debut, debut + largeur, 0)
    sortie = subprocess.run([prog], input=entree.encode(), cwd=d, capture_output=True).stdout.decode()
    listes = sortie.split("les nombres premiers sont : ")[1].split(" \n")[0].split(" , ")
    attendus = subprocess.run(["primesieve", str(debut), str(debut + largeur), "-p"], check=True,
                              capture_output=True, text=True).stdout.split()
    if [x.strip() for x in listes if x.strip()] != attendus:
        sys.exit(f"liste: the list from {debut} differs from primesieve's")
    if avant:
        t, t_avant, mem = en_alternance(repeat, prog, avant, None, "{prog} | cat > /dev/null", entree=entree, cwd=d)
        ligne(f"liste: [3] list {court(debut)} to +{court(largeur)} | cat", t, t_avant, "the same, build before", mem)
    else:
        t, mem = meilleur(repeat, None, f"{prog} | cat > /dev/null", entree=entree, cwd=d)
    ref, _ = meilleur(repeat, None, f"primesieve {debut} {debut + largeur} -p | cat > /dev/null")
    ligne(f"liste: [3] list {court(debut)} to +{court(largeur)} | cat", t, ref,
          f"primesieve {court(debut)} {court(debut)}+{court(largeur)} -p |", mem)
    shutil.rmtree(d)


# ---------------------------------------------------------------------------
# effectif: [3] count only, by the sieve or by pi(x), against primecount and
# primesieve on every core
# ---------------------------------------------------------------------------

MAX63 = 2 ** 63 - 1


def mesurer_effectif(prog, a, b, d, preparer=None):
    """One timed run of [3] count only from a to b in `d`: (seconds, peak MB, count shown)."""
    if preparer:
        preparer()
    with open(os.path.join(d, "sortie.txt"), "wb") as sortie:
        t, mem = mesurer([prog], entree=entree_liste(a, b, 1), cwd=d, sortie=sortie)
    texte = open(os.path.join(d, "sortie.txt"), "rb").read().decode()
    return t, mem, int(texte.split("Il y a")[-1].split()[0])


def mesurer_peer(commande):
    """One timed run of a peer program: (seconds, the last number it printed)."""
    with tempfile.NamedTemporaryFile(mode="w+") as sortie:
        t, _ = mesurer(commande, sortie=sortie)
        sortie.seek(0)
        return t, int(sortie.read().split()[-1])


def duel(nom, prog, a, b, peer, nom_peer, repeat, but, d, preparer=None):
    """Alternates runs of [3] count a..b and of the peer, best of `repeat`
    each; checks both counts and says whether the ratio meets `but`."""
    ts, tp, mem = [], [], 0
    for fois in range(repeat):
        # Each first in turn, so that neither always runs after the other's
        # writes or in its wake.
        if fois % 2:
            t2, n2 = mesurer_peer(peer)
            t, m, n = mesurer_effectif(prog, a, b, d, preparer)
        else:
            t, m, n = mesurer_effectif(prog, a, b, d, preparer)
            t2, n2 = mesurer_peer(peer)
        if n != n2:
            sys.exit(f"effectif {a}..{b}: the program counts {n}, {nom_peer} {n2}")
        ts.append(t)
        tp.append(t2)
        mem = max(mem, m)
    ligne(nom, min(ts), min(tp), nom_peer, mem)
    ratio = min(ts) / min(tp)
    print(f"{'':42s} goal: at most {but:.2f} x {nom_peer}: {'met' if ratio <= but else 'NOT met'}")
    return ratio


def banc_effectif(prog, repeat, avant=None):
    """The four benchmarks of the count of [3]."""
    d = dossier_neuf()
    vider = effaceur(d)
    # 1 and 2: from 1, from a fresh directory, against pi(x) on every core.
    for n in (10 ** 13, 10 ** 15, 10 ** 17, MAX63):
        fois = repeat if n <= 10 ** 17 else min(repeat, 2)
        duel(f"effectif: [3] count 1 to {court(n)}, fresh", prog, 1, n,
             ["primecount", str(n)], f"primecount {court(n)}", fois, 1.2, d, vider)
    # 3: narrow ranges far out, against primesieve's count on every core;
    # from a fresh directory, then with liste2.txt already holding the divisors.
    # The program's own start and end, which no count avoids, for scale:
    depart, _ = meilleur(repeat, vider, [prog], entree="0\n", cwd=d)
    ref, _ = meilleur(repeat, None, ["primesieve", str(10 ** 12), str(10 ** 12 + 10 ** 6), "-c", "-q"])
    ligne("effectif: the program started, [0] at once", depart, ref, "primesieve 1e12 +1e6 -c")
    for a, largeur in ((10 ** 12, 10 ** 6), (10 ** 18, 10 ** 9)):
        b = a + largeur
        peer = ["primesieve", str(a), str(b), "-c", "-q"]
        nom_peer = f"primesieve {court(a)} +{court(largeur)} -c"
        duel(f"effectif: [3] count {court(a)} to +{court(largeur)}, fresh", prog, a, b, peer, nom_peer,
             repeat, 1.0, d, vider)
        vider()
        subprocess.run([prog], input=entree_liste(a, b, 1).encode(), cwd=d, stdout=subprocess.DEVNULL)
        duel(f"effectif: [3] count {court(a)} to +{court(largeur)}, divisors on file", prog, a, b, peer,
             nom_peer, repeat, 1.0, d)
    # 4: 1 to 10^10 against primesieve's count on one thread, and the build
    # of --avant beside it when given.
    n = 10 ** 10
    peer = ["primesieve", str(n), "-c", "-t1", "-q"]
    programmes = [("", prog)] + ([(" (before)", avant)] if avant else [])
    for suffixe, p in programmes:
        duel(f"effectif: [3] count 1 to {court(n)}, fresh{suffixe}", p, 1, n, peer,
             f"primesieve {court(n)} -c -t1", repeat, 0.11, d, vider)
    shutil.rmtree(d)


def banc_croisement(build):
    """Prints the measures of bench/croisement.cpp (the tables of
    src/listing/effectif.cpp)."""
    subprocess.run(["cmake", "--build", build, "--target", "croisement", "-j", TRAVAUX],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(build, "croisement")], check=True)

# ---------------------------------------------------------------------------
# end of liste
# ---------------------------------------------------------------------------
# prem (concatenation search): [4] then [2], count only
# ---------------------------------------------------------------------------

def banc_concat(prog, reference, bornes, repeat):
    """[4] [2] count only between the bounds, from a fresh directory, against
    the literal trial divisions (the reference build); the screens and both
    files must be the same."""
    debut, fin = bornes
    entree = f"4\n2\n{debut}\n{fin}\n1\n0\n0\n"
    sorties = {}
    temps = {}
    for nom, programme, n in (("rapide", prog, repeat), ("litteral", reference, 1)):
        d = dossier_neuf()
        vider = effaceur(d, ("liste2.txt", "NN2.txt", "sortie.txt"))
        temps[nom], _ = meilleur(n, vider, f"{programme} > sortie.txt", entree=entree, cwd=d)
        sorties[nom] = [open(os.path.join(d, f), "rb").read() for f in ("sortie.txt", "liste2.txt", "NN2.txt")]
        shutil.rmtree(d)
    if sorties["rapide"] != sorties["litteral"]:
        sys.exit(f"concat {debut}..{fin}: screens or files differ from the literal program")
    ligne(f"concat: [4][2] count {debut}..{fin}", temps["rapide"], temps["litteral"], "literal (reference build)")
# ---------------------------------------------------------------------------
# decoupe: [4][1], the cuttings of one long number
# ---------------------------------------------------------------------------

GP_DECOUPAGES = os.path.join(RACINE, "bench", "decoupages.gp")


def nombres_decoupes(chiffres, combien, graine=15):
    import random
    alea = random.Random(graine * 1000 + chiffres)
    return [str(alea.randrange(10 ** (chiffres - 1), 10 ** chiffres)) for _ in range(combien)]


def enfant_de(pid):
    """The process that /usr/bin/time started (its only child)."""
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            enfants = f.read().split()
        return int(enfants[0]) if enfants else None
    except OSError:
        return None


def analyser_un(prog, N, limite):
    """[4][1] on N from a fresh directory. Returns (seconds to the header,
    i.e. the prime pieces found; total seconds or None when the cuttings were
    still being written at `limite` and Ctrl-C abandoned them; the count
    shown or None; peak resident MB)."""
    import signal
    d = dossier_neuf()
    with tempfile.NamedTemporaryFile(mode="r") as rapport:
        debut = time.perf_counter()
        p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rapport.name, prog], cwd=d,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        p.stdin.write(f"4\n1\n{N}\n0\n0\n0\n".encode())
        p.stdin.close()
        os.set_blocking(p.stdout.fileno(), False)
        queue, entete, fin, interrompu = b"", None, None, False
        while True:
            bloc = p.stdout.read(1 << 20)
            if bloc:
                queue += bloc
                if entete is None and b"Pour  " in queue:
                    entete = time.perf_counter() - debut
                queue = queue[-4096:]
                continue
            if bloc == b"" and p.poll() is not None:
                break
            if not interrompu and time.perf_counter() - debut > limite:
                enfant = enfant_de(p.pid)
                if enfant:
                    os.kill(enfant, signal.SIGINT)  # Ctrl-C: back to the question of another N
                interrompu = True
            time.sleep(0.01)
        if not interrompu:
            fin = time.perf_counter() - debut
        p.wait()
        kilo = int(rapport.read().split()[-1])
    texte = queue.decode(errors="replace")
    effectif = int(texte.split("possibles = ")[-1].split()[0]) if "possibles = " in texte else None
    shutil.rmtree(d)
    return entete, fin, effectif, kilo / 1024


def compter_gp(N):
    debut = time.perf_counter()
    sortie = subprocess.run(["gp", "-q", "-s", "256M", GP_DECOUPAGES], input=f'print(decoupages("{N}"))\nquit\n',
                            capture_output=True, text=True, check=True).stdout
    return int(sortie.split()[-1]), time.perf_counter() - debut


def banc_decoupe(prog, combien, limite, avant=None):
    """[4][1] on random numbers of 60, 100 and 300 digits (fixed seed) and on
    100 ones, each from a fresh directory, against a gp script that counts
    the cuttings; the counts must agree. Numbers with too many cuttings to
    write within `limite` seconds are abandoned with Ctrl-C: their time to
    the header (the prime pieces) is still given. With `avant` (a built
    program), each number is run by it too, right after."""
    installer_pair("pari-gp", "gp")
    cas = [(f"{c} random digits", N) for c in (60, 100, 300) for N in nombres_decoupes(c, combien)]
    cas.append(("100 ones", "1" * 100))
    programmes = [("", prog)] + ([(", build before", avant)] if avant else [])
    for nom, N in cas:
        attendu, t_gp = compter_gp(N)
        for quel, programme in programmes:
            entete, fin, effectif, mem = analyser_un(programme, N, limite)
            if effectif is not None and effectif != attendu:
                sys.exit(f"decoupe: {N} gives {effectif} cuttings{quel}, gp {attendu}")
            total = f"{fin:8.2f} s" if fin is not None else f"  >{limite:.0f} s (Ctrl-C)"
            pieces = f"{entete:7.2f} s" if entete is not None else f" >{limite:.0f} s"
            print(f"decoupe: [4][1] {nom:18s} pieces {pieces}  total {total}   "
                  f"gp count {t_gp:6.2f} s   cuttings {attendu:.4g}   peak {mem:7.1f} MB{quel}", flush=True)


def banc_longs(build):
    """The searches on long values on 150-digit pieces, each method beside
    the one it replaces (bench/longs.cpp)."""
    subprocess.run(["cmake", "--build", build, "--target", "longs", "-j", TRAVAUX],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(build, "longs")], check=True)


# millions: numbers of millions of digits
# ---------------------------------------------------------------------------

# The numbers, written by gp (N, and its factors as the result line shows
# them), and the seconds given to a run before it is called hung.
MILLIONS = [
    ("2^3321928 * 3^5", "2^3321928 * 3^5", " =  (2)^3321928 X (3)^5"),
    ("3^2095903", "3^2095903", " =  (3)^2095903"),
    ("2^33219280 * 3", "2^33219280 * 3", " =  (2)^33219280 X (3)"),
]
LIMITE_MILLIONS = 600


def ecrire_par_gp(dossier, nom, expression, preparation=""):
    """The decimal writing of `expression`, computed by gp after the
    statements of `preparation`, in a file of `dossier`."""
    chemin = os.path.join(dossier, nom)
    subprocess.run(["gp", "-q", "-s", "1G"], input=f'{preparation}\nwrite("{chemin}", {expression})\nquit\n',
                   text=True, check=True, stdout=subprocess.DEVNULL)
    return chemin


def facteur_du_programme(prog, chemin, limite=None, attendu=None):
    """[1] on the number of the file, a whole process in a fresh directory:
    (seconds, peak resident MB, whether the line is the expected one, exit
    status, standard error)."""
    d = dossier_neuf()
    with open(chemin) as f:
        n = f.read().strip()
    entree = f"1\n{n}\n0\n0\n"
    commande = [prog] if limite is None else ["prlimit", f"--as={limite}", prog]
    with tempfile.NamedTemporaryFile() as sortie, tempfile.NamedTemporaryFile() as erreurs:
        with tempfile.NamedTemporaryFile(mode="r") as rapport:
            debut = time.perf_counter()
            p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rapport.name] + commande, cwd=d,
                                 stdin=subprocess.PIPE, stdout=sortie, stderr=erreurs)
            p.stdin.write(entree.encode())
            p.stdin.close()
            p.wait(timeout=LIMITE_MILLIONS)
            secondes = time.perf_counter() - debut
            memoire = int(rapport.read().split()[-1]) / 1024
        sortie.seek(0)
        texte = sortie.read()
        erreurs.seek(0)
        err = erreurs.read().decode(errors="replace")
    juste = attendu is not None and (" \n \n \t " + n + attendu + "\n \n \t Nouvelle").encode() in texte
    fichiers = lire_fichiers(d)
    shutil.rmtree(d)
    return secondes, memoire, juste, p.returncode, err.strip(), fichiers


def lire_fichiers(d):
    try:
        with open(os.path.join(d, "liste2.txt")) as f:
            valeurs = f.read().split()
        with open(os.path.join(d, "NN2.txt")) as f:
            compte = int(f.read())
        return "intacts" if compte <= len(valeurs) and all(v.isdigit() for v in valeurs) else "ABIMES"
    except (OSError, ValueError):
        return "ABIMES"


def facteur_gp(chemin, attendu):
    """gp on the same number, a whole process: N = read(file); print(N, " = ",
    factor(N)). (seconds, peak MB, whether its factors are the expected ones)."""
    script = f'N=read("{chemin}");print(N, " = ", factor(N))\nquit\n'
    with tempfile.NamedTemporaryFile() as sortie:
        secondes, memoire = mesurer(["gp", "-q", "-s", "1G"], entree=script, sortie=sortie)
        sortie.seek(0)
        fin = sortie.read()[-200:].decode()
    facteurs = []
    for terme in attendu.split(" =  ")[1].split(" X "):
        base, _, expo = terme.partition("^")
        facteurs.append(f"{base.strip('()')}, {expo or 1}")
    matrice = "; ".join(facteurs)
    matrice = f"Mat([{matrice}])" if len(facteurs) == 1 else f"[{matrice}]"
    return secondes, memoire, fin.strip().endswith(" = " + matrice)


def pas_du_programme(build, chemin):
    """The reading and the writing of [1] apart (bench/millions.cpp), and
    GMP's mpz_set_str and mpz_get_str (bench/gmp_decimal.c), each a whole
    process: seconds of each step."""
    nous = subprocess.run([os.path.join(build, "millions"), chemin], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, check=True).stderr.split()
    gmp = subprocess.run([os.path.join(tempfile.gettempdir(), "banc-gmp-decimal"), chemin],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True).stderr.split()
    return [float(x) for x in nous], [float(x) for x in gmp]


def au_terminal(prog, entrees, nombre, attente):
    """Types the menu answers and the number at a pseudo-terminal (standard
    error on a second one), then Ctrl-C after `attente` seconds. Returns
    (seconds from the end of the line to the first progress line, its text,
    seconds from Ctrl-C to the line that says the command was abandoned)."""
    import pty
    import select
    import signal as sig
    maitre, esclave = pty.openpty()
    maitre_err, esclave_err = pty.openpty()
    d = dossier_neuf()
    pid = os.fork()
    if pid == 0:
        os.setsid()
        import fcntl
        import termios
        fcntl.ioctl(esclave, termios.TIOCSCTTY, 0)
        os.dup2(esclave, 0)
        os.dup2(esclave, 1)
        os.dup2(esclave_err, 2)
        os.chdir(d)
        os.execv(prog, [prog])
    os.close(esclave)
    os.close(esclave_err)
    sortie, erreurs = bytearray(), bytearray()
    moments = {}

    def lire(secondes):
        limite = time.perf_counter() + secondes
        while True:
            prets, _, _ = select.select([maitre, maitre_err], [], [], max(0.0, limite - time.perf_counter()))
            if not prets:
                return
            for f in prets:
                try:
                    bloc = os.read(f, 1 << 20)
                except OSError:
                    return
                (sortie if f == maitre else erreurs).extend(bloc)
                if f == maitre_err and "progres" not in moments and b"\r" in bloc and bloc.strip():
                    moments["progres"] = time.perf_counter()
                    import re
                    texte = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", bloc.decode(errors="replace"))
                    moments["texte"] = texte.strip()[:100]
            if time.perf_counter() >= limite:
                return

    for e in entrees:
        lire(0.3)
        os.write(maitre, (e + "\r").encode())
    lire(0.3)
    # the number, as fast as the line editor takes it
    donnees = nombre.encode() + b"\r"
    os.set_blocking(maitre, False)
    while donnees:
        try:
            donnees = donnees[os.write(maitre, donnees[:4096]):]
        except BlockingIOError:
            pass
        lire(0.001)
    os.set_blocking(maitre, True)
    # the line is whole once the editor has echoed its end
    while sortie.find(nombre[-20:].encode() + b"\r\n") < 0:
        lire(0.01)
    fin_de_ligne = time.perf_counter()
    erreurs.clear()
    moments.pop("progres", None)
    lire(attente)
    ctrl_c = time.perf_counter()
    os.write(maitre, b"\x03")
    while b"Commande interrompue." not in erreurs and time.perf_counter() - ctrl_c < 30:
        lire(0.005)
    abandon = time.perf_counter() - ctrl_c if b"Commande interrompue." in erreurs else None
    os.kill(pid, sig.SIGKILL)
    os.waitpid(pid, 0)
    shutil.rmtree(d)
    progres = moments["progres"] - fin_de_ligne if "progres" in moments else None
    return progres, moments.get("texte", ""), abandon


def interrompu_sous_limite(prog, entrees, limite, attente):
    """The menu answers through a pipe under an address-space limit, SIGINT
    (Ctrl-C) after `attente` seconds, then the answers that end the program:
    (exit status, standard error, the files)."""
    import signal as sig
    d = dossier_neuf()
    p = subprocess.Popen(["prlimit", f"--as={limite}", prog], cwd=d, stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    p.stdin.write(("\n".join(entrees) + "\n").encode())
    p.stdin.flush()
    time.sleep(attente)
    p.send_signal(sig.SIGINT)
    time.sleep(0.5)
    try:
        p.stdin.write(b"0\n0\n0\n")
        p.stdin.close()
    except BrokenPipeError:
        pass
    err = p.stderr.read().decode(errors="replace")
    p.wait()
    fichiers = lire_fichiers(d)
    shutil.rmtree(d)
    return p.returncode, err.strip(), fichiers


def banc_millions(prog, build):
    """Numbers of millions of digits, each run a whole process from a fresh
    directory, side by side in this run: [1] against gp (time and peak
    memory, the answers checked), the reading and the writing inside [1]
    apart against GMP's mpz_set_str and mpz_get_str; at a pseudo-terminal,
    how soon the long steps show their progress and how soon Ctrl-C brings
    the question back; under address-space limits of 300 MB and 1 GB, every
    case answered or refused with its line, no signal, the files intact."""
    installer_pair("pari-gp", "gp")
    subprocess.run(["cmake", "--build", build, "--target", "millions", "-j", TRAVAUX],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cc", "-O2", os.path.join(RACINE, "bench", "gmp_decimal.c"), "-o",
                    os.path.join(tempfile.gettempdir(), "banc-gmp-decimal"), "-lgmp"], check=True)
    nombres = tempfile.mkdtemp(prefix="banc-millions-")
    chemins = [ecrire_par_gp(nombres, f"n{i}", e) for i, (_, e, _) in enumerate(MILLIONS)]
    print(f"{'[1] on':20s} {'premiers':>9s} {'peak':>8s} {'gp':>9s} {'peak':>8s} {'ratio':>6s}")
    for (nom, _, attendu), chemin in zip(MILLIONS, chemins):
        t, m, juste, statut, err, _ = facteur_du_programme(prog, chemin, attendu=attendu)
        tg, mg, juste_gp = facteur_gp(chemin, attendu)
        if not juste or not juste_gp:
            sys.exit(f"millions: {nom}: wrong answer (premiers {juste}, gp {juste_gp}) {err}")
        print(f"{nom:20s} {t:8.2f}s {m:7.0f}M {tg:8.2f}s {mg:7.0f}M {t / tg:6.2f}", flush=True)
    print(f"\n{'inside [1]':20s} {'read':>9s} {'mpz_set_str':>12s} {'ratio':>6s} {'print':>9s} "
          f"{'mpz_get_str':>12s} {'ratio':>6s}")
    for (nom, _, _), chemin in zip(MILLIONS, chemins):
        (lu, ecrit), (lu_gmp, ecrit_gmp) = pas_du_programme(build, chemin)
        print(f"{nom:20s} {lu:8.3f}s {lu_gmp:11.3f}s {lu / lu_gmp:6.2f} {ecrit:8.3f}s {ecrit_gmp:11.3f}s "
              f"{ecrit / ecrit_gmp:6.2f}", flush=True)
    # R odd, of a million digits, at random (fixed seed).
    r = ecrire_par_gp(nombres, "r6", "77 * R", "setrand(22); R = bitor(random(10^1000000) + 10^999999, 1);")
    r5 = ecrire_par_gp(nombres, "r5", "random(10^100000) + 10^99999", "setrand(22);")
    with open(r) as f:
        n77 = f.read().strip()
    with open(r5) as f:
        n5 = f.read().strip()
    print("\nat a terminal          first progress after the line   Ctrl-C -> abandoned")
    for nom, entrees, n in (("[1] 77 * R, 10^6 digits", ["1"], n77), ("[4] 10^5 digits", ["4", "1"], n5)):
        progres, texte, abandon = au_terminal(prog, entrees, n, 3)
        montrer = lambda x: f"{x:6.3f} s" if x is not None else "  none"
        print(f"{nom:24s} {montrer(progres)}  {montrer(abandon)}   ({texte})", flush=True)
    # 3 * 10^7 digits: more than 300 MB allow to be read, less than 1 GB.
    long = ecrire_par_gp(nombres, "n30", "2^99657843")
    print("\nunder a limit           status  answer  files    standard error")
    for limite in (300000000, 1000000000):
        for (nom, _, attendu), chemin in zip(MILLIONS + [("2^99657843", "", " =  (2)^99657843")],
                                             chemins + [long]):
            _, _, juste, statut, err, fichiers = facteur_du_programme(prog, chemin, limite, attendu)
            print(f"--as={limite:<10d} {nom:20s} {statut:4d}  {'yes' if juste else 'no':6s} {fichiers:8s} "
                  f"{err[:90]!r}", flush=True)
        for nom, entrees in (("[1] 77 * R", ["1", n77]), ("[4] 10^5 digits", ["4", "1", n5])):
            statut, err, fichiers = interrompu_sous_limite(prog, entrees, limite, 3)
            print(f"--as={limite:<10d} {nom:20s} {statut:4d}  {'-':6s} {fichiers:8s} {err[:90]!r}", flush=True)
    shutil.rmtree(nombres)


# decomp: the factorization, entry [1]
# ---------------------------------------------------------------------------

# Primes up to just past 10^9: the first one above is 1000000007, rank
# 50847535, beyond every stopping point of an 18-digit number.
# ---------------------------------------------------------------------------
# commandes: the commands for scripts, whole processes, beside the tools a
# script would otherwise call
# ---------------------------------------------------------------------------

def sortie_de(commande, cwd):
    """The standard output of one untimed run of the shell command."""
    return subprocess.run(["sh", "-c", commande], cwd=cwd, capture_output=True, check=True).stdout


def cote_a_cote(nom, commande, pair, nom_pair, repeat, but, d, preparer=None):
    """The shell commands `commande` and `pair` in turn (each first every
    other time), best of `repeat` each, after checking that both print the
    same bytes; says whether the ratio meets `but`."""
    if preparer:
        preparer()
    if sortie_de(commande, d) != sortie_de(pair, d):
        sys.exit(f"commandes: {commande} does not print what {pair} prints")
    ts, tp, mem = [], [], 0
    for fois in range(repeat):
        for c in ((pair, commande) if fois % 2 else (commande, pair)):
            if c is commande:
                if preparer:
                    preparer()
                t, m = mesurer(c, cwd=d)
                ts.append(t)
                mem = max(mem, m)
            else:
                tp.append(mesurer(c, cwd=d)[0])
    ligne(nom, min(ts), min(tp), nom_pair, mem)
    ratio = min(ts) / min(tp)
    if but is not None:
        print(f"{'':42s} goal: at most {but:.2f} x {nom_pair}: {'met' if ratio <= but else 'NOT met'}", flush=True)
    return ratio


def exposants_de(ligne_factor):
    """GNU factor's line with each prime once and its exponent, as
    --exponents of coreutils 9.2 writes it (the coreutils at hand may be
    older)."""
    n, *premiers = ligne_factor.replace(":", "").split()
    sortie, vus = [], {}
    for p in premiers:
        vus[p] = vus.get(p, 0) + 1
    for p, e in vus.items():
        sortie.append(p if e == 1 else f"{p}^{e}")
    return " ".join([n + ":"] + sortie)


def verifier_commandes(prog, d):
    """Each command on a table of cases against the tool a script would call
    instead, byte for byte, before anything is timed; from a fresh directory
    each time, and the status 0 of a command that answered everything."""
    import random
    alea = random.Random(31)
    nombres = ([str(n) for n in range(1, 3000)] + [str(alea.randrange(10 ** 17, 10 ** 18)) for _ in range(2000)]
               + [str(2 ** 64 + k) for k in range(-50, 50)] + [str(alea.randrange(10 ** 25, 10 ** 30)) for _ in range(20)])
    entree = "\n".join(nombres) + "\n"
    gnu = subprocess.run(["factor"], input=entree, capture_output=True, text=True, check=True).stdout
    cas = [
        ("facteurs, standard input", [prog, "facteurs"], entree, gnu),
        ("facteurs -e, standard input", [prog, "facteurs", "-e"], entree,
         "".join(exposants_de(l) + "\n" for l in gnu.splitlines())),
        ("facteurs, operands", [prog, "facteurs"] + nombres[2990:3010], None,
         subprocess.run(["factor"] + nombres[2990:3010], capture_output=True, text=True, check=True).stdout),
    ]
    for k in (1, 2, 1000, 10 ** 6, 10 ** 7):
        cas.append((f"premier {k}", [prog, "premier", str(k)], None, f"{nieme(k)}\n"))
    for a, b in ((1, 100), (24, 28), (10 ** 12, 10 ** 12 + 10 ** 6), (MAX63 - 10 ** 5, MAX63)):
        cas.append((f"liste {a} {b}", [prog, "liste", str(a), str(b)], None,
                    subprocess.run(["primesieve", str(a), str(b), "-p"], capture_output=True, text=True,
                                   check=True).stdout))
    for n in (10 ** 10, 10 ** 13, 10 ** 15):
        cas.append((f"compte 1 {court(n)}", [prog, "compte", "1", str(n)], None,
                    subprocess.run(["primecount", str(n)], capture_output=True, text=True, check=True).stdout))
    for a, b in ((24, 28), (10 ** 12, 10 ** 12 + 10 ** 6), (10 ** 18, 10 ** 18 + 10 ** 9)):
        compte = subprocess.run(["primesieve", str(a), str(b), "-c", "-q"], capture_output=True, text=True,
                                check=True).stdout.split()[-1]
        cas.append((f"compte {a} {b}", [prog, "compte", str(a), str(b)], None, f"{compte}\n"))
    vider = effaceur(d)
    for nom, commande, entree_cas, attendu in cas:
        vider()
        r = subprocess.run(commande, input=entree_cas, capture_output=True, text=True, cwd=d)
        if r.returncode != 0 or r.stdout != attendu:
            sys.exit(f"commandes: {nom} differs from its peer (status {r.returncode}) {r.stderr}")
    print(f"commandes: {len(cas)} cases answered as GNU factor, primesieve and primecount answer them", flush=True)


def banc_commandes(prog, repeat):
    """The three goals of the commands, on every core and on one (taskset
    -c of the first core this process may use), each beside its peer in the
    same run: facteurs on a stream against GNU factor (the same bytes; with
    the table it needs on file, and from a fresh directory, where each of the
    65 passes that extend the table rewrites NN2.txt, for scale), compte
    against primecount (the same count; from a fresh directory, then with
    the table it needs already on file) and liste against primesieve -p (the
    same primes)."""
    installer_pair("primecount", "primecount")
    coeur = min(os.sched_getaffinity(0))
    d = dossier_neuf()
    vider = effaceur(d)
    verifier_commandes(prog, d)
    for sur, devant in (("all cores", ""), (f"core {coeur}", f"taskset -c {coeur} ")):
        facteurs = f"seq 2 100000 | {devant}{prog} facteurs"
        pair = f"seq 2 100000 | {devant}factor"
        cote_a_cote(f"commandes: facteurs 2..1e5, fresh, {sur}", facteurs, pair, "seq 2 100000 | factor", repeat,
                    None, d, vider)
        cote_a_cote(f"commandes: facteurs 2..1e5, on file, {sur}", facteurs, pair, "seq 2 100000 | factor",
                    repeat, 1.0, d)
        cote_a_cote(f"commandes: compte 1 1e13, fresh, {sur}", f"{devant}{prog} compte 1 10000000000000",
                    f"{devant}primecount 1e13", "primecount 1e13", repeat, 1.2, d, vider)
        cote_a_cote(f"commandes: compte 1 1e13, on file, {sur}", f"{devant}{prog} compte 1 10000000000000",
                    f"{devant}primecount 1e13", "primecount 1e13", repeat, 1.2, d)
        cote_a_cote(f"commandes: liste 1 1e8 >/dev/null, {sur}", f"{devant}{prog} liste 1 100000000",
                    f"{devant}primesieve 1e8 -p", "primesieve 1e8 -p", repeat, 1.0, d, vider)
    shutil.rmtree(d)


DECOMP_PREMIERS = 50847535


def nombres_18_chiffres(combien, graine=8):
    import random
    alea = random.Random(graine)
    return [alea.randrange(10 ** 17, 10 ** 18) for _ in range(combien)]


def banc_decomp(prog, repeat, avant=None, combien=100000):
    """[1] on `combien` random 18-digit numbers (fixed seed) in one dialogue,
    with a prepared liste2.txt up to just past 10^9 and from a fresh
    directory, against GNU factor on the same numbers; with `avant`, that
    build too on the prepared table, the runs of the three taken in turn.
    The result lines must hold GNU factor's factors."""
    nombres = nombres_18_chiffres(combien)
    entree = "1\n" + "\n1\n".join(map(str, nombres)) + "\n0\n0\n"
    d = dossier_neuf()
    with open(os.path.join(d, "nombres.txt"), "w") as f:
        f.write("\n".join(map(str, nombres)) + "\n")
    fichiers_premiers(d, DECOMP_PREMIERS)
    verifier_decomp(prog, entree, d, nombres)
    progs = [("program", prog)] + ([("build before", avant)] if avant else [])
    temps = {nom: [] for nom, _ in progs + [("factor", None)]}
    for _ in range(repeat):
        temps["factor"].append(mesurer(f"factor < {d}/nombres.txt")[0])
        for nom, p in progs:
            temps[nom].append(mesurer([p], entree=entree, cwd=d))
    ref = min(temps["factor"])
    for nom, _ in progs:
        t = min(r[0] for r in temps[nom])
        mem = max(r[1] for r in temps[nom])
        ligne(f"decomp: [1] {combien} x 18 digits, prepared, {nom}", t, ref, "GNU factor", mem)
    neuf = dossier_neuf()
    vider = effaceur(neuf)
    t, mem = meilleur(repeat, vider, [prog], entree=entree, cwd=neuf)
    ligne(f"decomp: [1] {combien} x 18 digits, fresh", t, ref, "GNU factor", mem)
    shutil.rmtree(d)
    shutil.rmtree(neuf)


def verifier_decomp(prog, entree, d, nombres):
    """Each result line of the program lists GNU factor's prime factors of its
    number, before anything is timed (on a copy of the prepared files)."""
    import re
    copie = dossier_neuf()
    for f in ("liste2.txt", "NN2.txt"):
        shutil.copy(os.path.join(d, f), copie)
    # The program ends with the status 1 of its last menu answer.
    sortie = subprocess.run([prog], input=entree, capture_output=True, text=True, cwd=copie).stdout
    shutil.rmtree(copie)
    gnu = subprocess.run(["factor"], input="\n".join(map(str, nombres)) + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    lignes = re.findall(r"\t (\d+)(?:  est un nombre premier\. | =  ([^\n]*?))\s*\n", sortie)
    if len(lignes) != len(nombres):
        sys.exit(f"decomp: {len(lignes)} result lines for {len(nombres)} numbers")
    for (n, produit), attendu in zip(lignes, gnu):
        facteurs = []
        for p, e in re.findall(r"\((\d+)\)(?:\^(\d+))?", produit) if produit else [(n, None)]:
            facteurs += [p] * int(e or 1)
        if [n] + facteurs != attendu.replace(":", "").split():
            sys.exit(f"decomp: {n} gives {facteurs}, GNU factor {attendu}")


# ---------------------------------------------------------------------------
# table: the prime table's figures, side by side in one run
# ---------------------------------------------------------------------------

# The browser's scans are repeated in one session, so that they stand out of
# the loading of the table.
SCANS = 10


def banc_series(prog, avant, n, repeat):
    """The browser's [5] (runs at a fixed gap, here 2, of at least 3 primes:
    only 3 5 7) over the n primes of a prepared file, SCANS times in one
    session, against the build of --avant, the runs of the two taken in
    turn: processor seconds per scan, less those of the same session
    without the scans."""
    d = dossier_neuf()
    fichiers_premiers(d, n)
    fin = nieme(n)
    scan = f"5\n1\n{fin}\n2\n3\n"
    sans = f"2\n={n}\n*\n0\n0\n0\n"
    avec = f"2\n={n}\n*\n{scan * SCANS}0\n0\n0\n"
    programmes = {"nouveau": prog, "avant": avant}
    sorties = {nom: subprocess.run([p], input=avec.encode(), cwd=d, capture_output=True).stdout
               for nom, p in programmes.items()}
    if sorties["nouveau"] != sorties["avant"]:
        sys.exit("series: the screens differ from those of the build before")
    base = {nom: [] for nom in programmes}
    total = {nom: [] for nom in programmes}
    for _ in range(repeat):
        for nom, programme in programmes.items():
            base[nom].append(mesurer([programme], entree=sans, cwd=d, avec_cpu=True)[2])
            total[nom].append(mesurer([programme], entree=avec, cwd=d, avec_cpu=True)[2])
    temps = {nom: max(min(total[nom]) - min(base[nom]), 1e-9) / SCANS for nom in programmes}
    ligne(f"table: browser [5] gap 2 over {court(n)}, cpu", temps["nouveau"], temps["avant"],
          "the same, build before")
    shutil.rmtree(d)


def banc_prem(prog, avant, bornes, repeat):
    """[4] [2] count only between the bounds from a fresh directory (prem on
    every piece), against the build of --avant, the runs of the two taken in
    turn so that both meet the same load: same screens and files; elapsed
    and processor seconds."""
    debut, fin = bornes
    entree = f"4\n2\n{debut}\n{fin}\n1\n0\n0\n"
    programmes = {"nouveau": prog, "avant": avant}
    dossiers = {nom: dossier_neuf() for nom in programmes}
    mesures = {nom: [] for nom in programmes}
    for _ in range(repeat):
        for nom, programme in programmes.items():
            effaceur(dossiers[nom], ("liste2.txt", "NN2.txt", "sortie.txt"))()
            mesures[nom].append(mesurer(f"{programme} > sortie.txt", entree=entree, cwd=dossiers[nom],
                                        avec_cpu=True))
    sorties = {nom: [open(os.path.join(d, f), "rb").read() for f in ("sortie.txt", "liste2.txt", "NN2.txt")]
               for nom, d in dossiers.items()}
    for d in dossiers.values():
        shutil.rmtree(d)
    if sorties["nouveau"] != sorties["avant"]:
        sys.exit(f"prem {debut}..{fin}: screens or files differ from the build before")
    temps = {nom: min(m[0] for m in ms) for nom, ms in mesures.items()}
    cpu = {nom: min(m[2] for m in ms) for nom, ms in mesures.items()}
    ligne(f"table: prem, [4][2] count {debut}..{fin}", temps["nouveau"], temps["avant"], "the same, build before")
    ligne(f"table: prem, [4][2] count {debut}..{fin}, cpu", cpu["nouveau"], cpu["avant"], "the same, build before")


def banc_table(prog, avant, repeat):
    for n in (10 ** 7, 10 ** 8):
        banc_calcul(prog, n, repeat)
    banc_calcul(avant, 10 ** 8, 1, "build before")
    for n in (10 ** 7, 10 ** 8):
        banc_lecture(prog, n, repeat, avant)
    banc_series(prog, avant, 10 ** 8, repeat)
    for bornes in ((1, 10 ** 6), (10 ** 6, 2 * 10 ** 6)):
        banc_prem(prog, avant, bornes, repeat)


# ---------------------------------------------------------------------------
# facteurs: the factorization of large numbers, against PARI/GP and FLINT
# ---------------------------------------------------------------------------

def probablement_premier(n):
    """Miller-Rabin with the first 20 primes as bases (only makes the bench's
    numbers; every answer is then checked against gp)."""
    if n < 2:
        return False
    petits = [2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71]
    for p in petits:
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for a in petits:
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


def premier_de(alea, chiffres):
    n = alea.randrange(10 ** (chiffres - 1), 10 ** chiffres) | 1
    while not probablement_premier(n):
        n += 2
    return n


def cas_facteurs():
    """The numbers of the benchmark, made with a fixed seed: (label, N)."""
    import random
    alea = random.Random(13)
    cas = []
    for chiffres in (40, 50, 60, 70):
        for i in range(5):
            cas.append((f"{chiffres} digits = 2 x {chiffres // 2} #{i + 1}",
                        premier_de(alea, chiffres // 2) * premier_de(alea, chiffres - chiffres // 2)))
    cas.append(("25 x 60 digits", premier_de(alea, 25) * premier_de(alea, 60)))
    cas.append(("30 x 70 digits", premier_de(alea, 30) * premier_de(alea, 70)))
    cas.append(("2^128+1", 2 ** 128 + 1))
    cas.append(("5072466838482034729^3", 5072466838482034729 ** 3))
    cas.append(("9223372287329662807 x 9223372950986922109", 9223372287329662807 * 9223372950986922109))
    petits = 1
    while len(str(petits)) < 900:
        petits *= alea.choice([2, 3, 5, 7, 11, 13, 97, 65537, 1000003, 4294967311])
    cas.append(("1000 digits: small x 100-digit prime", petits * premier_de(alea, 1000 - len(str(petits)))))
    return cas


def facteurs_gp(n, limite):
    """PARI/GP's factorization of n (primes repeated by their exponent), and
    its time, or None past `limite` seconds."""
    debut = time.perf_counter()
    try:
        out = subprocess.run(["gp", "-q", "-f", "-s", "512M"], input=f"f=factor({n});for(i=1,#f~,for(j=1,f[i,2],print1(f[i,1],\" \")));print()\n",
                             capture_output=True, text=True, timeout=limite).stdout
    except subprocess.TimeoutExpired:
        return None, None
    return [int(x) for x in out.split()], time.perf_counter() - debut


def facteurs_flint(pilote, n, limite, fils):
    debut = time.perf_counter()
    try:
        # in a directory of its own: FLINT's sieve keeps a file of relations
        # in the working directory, left there when the run is cut short
        with tempfile.TemporaryDirectory() as d:
            out = subprocess.run([pilote, str(fils)], input=f"{n}\n", capture_output=True, text=True,
                                 timeout=limite, cwd=d).stdout
    except subprocess.TimeoutExpired:
        return None, None
    return [int(x) for x in out.split()], time.perf_counter() - debut


def premiers_affiches(out, n):
    """The primes of the program's result line for n (each repeated by its
    exponent), [] when it has none."""
    import re
    trouve = re.search(" \n \n \t " + str(n) + "(  est un nombre premier\\. | =  [^\n]*)", out)
    if trouve is None:
        return []
    resultat = trouve.group(1)
    if "est un nombre premier" in resultat:
        return [n]
    premiers = []
    for terme in resultat.split(" =  ")[1].split(" X "):
        base, _, expo = terme.strip().partition("^")
        premiers += [int(base.strip("()"))] * (int(expo) if expo else 1)
    return premiers


def facteurs_premiers(prog, n, limite):
    """The program's [1] on n from a fresh directory: the primes of its
    result line, and the time of the run."""
    d = dossier_neuf()
    debut = time.perf_counter()
    try:
        out = subprocess.run([prog], input=f"1\n{n}\n0\n0\n", capture_output=True, text=True, cwd=d,
                             timeout=limite).stdout
    except subprocess.TimeoutExpired:
        shutil.rmtree(d)
        return None, None
    duree = time.perf_counter() - debut
    shutil.rmtree(d)
    return premiers_affiches(out, n), duree


def pilote_flint():
    source = os.path.join(RACINE, "bench", "flint_factor.c")
    sortie = os.path.join(tempfile.gettempdir(), "banc-flint-factor")
    subprocess.run(["cc", "-O2", source, "-o", sortie, "-lflint", "-lgmp"], check=True)
    return sortie


def banc_facteurs(prog, repeat, limite=60, avant=None):
    """[1] on each number from a fresh directory, against gp's factor and
    FLINT's fmpz_factor on all threads, and the build of --avant when given;
    each answer checked against gp's first (a number gp does not finish
    within `limite` seconds is checked by multiplying back). Best of
    `repeat` runs of each; the runs that check count among them."""
    installer_pair("pari-gp", "gp")
    pilote = pilote_flint()
    fils = os.cpu_count()
    print(f"{'number':44s} {'premiers':>10s} {'gp':>10s} {'FLINT x' + str(fils):>10s}   ratio to the faster"
          + ("   before  ratio" if avant else ""))
    for nom, n in cas_facteurs():
        gp = [facteurs_gp(n, limite) for _ in range(repeat)]
        nous = [facteurs_premiers(prog, n, 10 * limite) for _ in range(repeat)]
        obtenu, attendu = nous[0][0], gp[0][0]
        if obtenu is None:
            print(f"{nom:44s} no answer within {10 * limite} s")
            continue
        produit = 1
        for p in obtenu:
            produit *= p
        if (attendu is not None and sorted(obtenu) != sorted(attendu)) or produit != n:
            sys.exit(f"facteurs: {nom}: {obtenu} differs from gp's {attendu}")
        t = min(x[1] for x in nous)
        tg = None if attendu is None else min(x[1] for x in gp)
        tf = [facteurs_flint(pilote, n, limite, fils)[1] for _ in range(repeat)]
        tf = None if None in tf else min(tf)
        meilleurs = [x for x in (tg, tf) if x is not None]
        montrer = lambda x: f"{x:9.3f}s" if x is not None else f"  >{limite:4d} s"
        ratio = f"{t / min(meilleurs):6.2f}" if meilleurs else "   -"
        ligne_ = f"{nom:44s} {montrer(t)} {montrer(tg)} {montrer(tf)}   {ratio}"
        if avant:
            eux = [facteurs_premiers(avant, n, 10 * limite) for _ in range(repeat)]
            if eux[0][0] is not None and sorted(eux[0][0]) != sorted(obtenu):
                sys.exit(f"facteurs: {nom}: the build before gives {eux[0][0]}")
            ta = None if None in [x[1] for x in eux] else min(x[1] for x in eux)
            ligne_ += f"  {montrer(ta) if ta is not None else '  >' + str(10 * limite) + ' s'}"
            ligne_ += f" {t / ta:6.2f}" if ta else ""
        print(ligne_, flush=True)


def banc_crible(repeat):
    """The choice of the quadratic sieve: FLINT's qsieve_factor (alone, on 1
    and on 8 threads) against PARI's factor (gp, time inside gp, which is
    single-threaded MPQS after a short ECM), on the products of two primes of
    equal size."""
    pilote = pilote_flint()
    print(f"{'number':32s} {'FLINT qsieve x1':>16s} {'FLINT qsieve x8':>16s} {'PARI factor':>12s}")
    for nom, n in cas_facteurs()[:20]:
        def flint(fils):
            return min(facteurs_flint_crible(pilote, n, fils) for _ in range(repeat))
        def pari():
            meilleur_ms = None
            for _ in range(repeat):
                out = subprocess.run(["gp", "-q", "-f", "-s", "512M"], capture_output=True, text=True,
                                     input=f"gettime();factor({n});print(gettime())\n").stdout
                ms = int(out.split()[-1])
                meilleur_ms = ms if meilleur_ms is None else min(meilleur_ms, ms)
            return meilleur_ms / 1000
        print(f"{nom:32s} {flint(1):15.3f}s {flint(8):15.3f}s {pari():11.3f}s")


# ---------------------------------------------------------------------------
# siqs: our quadratic sieve against gp's factor and FLINT's fmpz_factor
# ---------------------------------------------------------------------------

def cas_siqs(chiffres, combien):
    """`combien` products of two primes of half `chiffres` digits each, made
    from a seed of their size alone."""
    import random
    alea = random.Random(24000 + chiffres)
    return [premier_de(alea, chiffres // 2) * premier_de(alea, chiffres - chiffres // 2) for _ in range(combien)]


def sur_coeurs(coeurs, commande):
    """The command on the cores `coeurs` ("0", "0,1"), or on all of them."""
    return (["taskset", "-c", coeurs] if coeurs else []) + commande


def siqs_premiers(prog, n, coeurs):
    """[1] on n from a fresh directory, on `coeurs`: (seconds, peak MB), the
    answer checked against n's construction by multiplying back (the
    program checks its own too)."""
    d = dossier_neuf()
    with tempfile.TemporaryFile(mode="w+") as sortie:
        secondes, memoire = mesurer(sur_coeurs(coeurs, [prog]), entree=f"1\n{n}\n0\n0\n", cwd=d, sortie=sortie)
        sortie.seek(0)
        premiers = premiers_affiches(sortie.read(), n)
    shutil.rmtree(d)
    produit = 1
    for p in premiers:
        produit *= p
    if len(premiers) != 2 or produit != n:
        sys.exit(f"siqs: {n} gives {premiers}")
    return secondes, memoire


def siqs_gp(n, coeurs):
    d = dossier_neuf()
    with tempfile.TemporaryFile(mode="w+") as sortie:
        secondes, _ = mesurer(sur_coeurs(coeurs, ["gp", "-q", "-f", "-s", "512M"]),
                              entree=f"f=factor({n});print(f[1,1]*f[2,1]=={n} && #f~==2)\n", cwd=d, sortie=sortie)
        sortie.seek(0)
        juste = sortie.read().strip() == "1"
    shutil.rmtree(d)
    if not juste:
        sys.exit(f"siqs: gp does not split {n}")
    return secondes


def siqs_flint(pilote, n, coeurs, fils):
    # in a directory of its own: FLINT's sieve keeps a file of relations there
    d = dossier_neuf()
    with tempfile.TemporaryFile(mode="w+") as sortie:
        secondes, _ = mesurer(sur_coeurs(coeurs, [pilote, str(fils)]), entree=f"{n}\n", cwd=d, sortie=sortie)
        sortie.seek(0)
        facteurs = [int(x) for x in sortie.read().split()]
    shutil.rmtree(d)
    if len(facteurs) != 2 or facteurs[0] * facteurs[1] != n:
        sys.exit(f"siqs: FLINT gives {facteurs} for {n}")
    return secondes


def siqs_figures(outil, n):
    """The sieve's own figures on n, all cores: factor base, relations,
    matrix, and the process's peak memory beside the sieve's own estimate
    of it (theorie/qs/budget.h), which sizes it to the memory left."""
    # in a directory of its own: the sieve keeps its relations there as it goes
    d = dossier_neuf()
    with tempfile.TemporaryFile(mode="w+") as sortie:
        _, memoire = mesurer([outil], entree=f"{n}\n", sortie=sortie, cwd=d)
        sortie.seek(0)
        mots = sortie.read().split()
    shutil.rmtree(d)
    valeur = lambda cle: mots[mots.index(cle) + 1]
    return (f"base {valeur('base')} (p < {valeur('pmax')}), relations {valeur('pleines')} full + "
            f"{valeur('cycles')} cycles of {valeur('partielles')} partial, matrix {valeur('matrice')}, "
            f"{valeur('a')} a's / {valeur('polynomes')} polynomials, {memoire:.0f} MB "
            f"(estimated {int(valeur('estime')) / 1e6:.0f})")


def serie(mesures):
    """Best and spread of a list of seconds."""
    return f"{min(mesures):8.3f}s (+{max(mesures) - min(mesures):.2f})"


def banc_siqs(build, repeat, tailles, combien, pairs_jusqua):
    """[1] on balanced semiprimes of each size (fixed seeds, fresh directory,
    answers checked), on all cores and on one (taskset -c 0), side by side
    with gp's factor and FLINT's fmpz_factor (all threads, and one thread on
    one core) up to `pairs_jusqua` digits; from 90 digits also on two cores,
    with the sieve's figures. Best of `repeat` runs and their spread."""
    installer_pair("pari-gp", "gp")
    pilote = pilote_flint()
    subprocess.run(["cmake", "--build", build, "--target", "siqs", "-j", TRAVAUX], check=True,
                   stdout=subprocess.DEVNULL)
    prog, outil = os.path.join(build, "premiers"), os.path.join(build, "siqs")
    fils = os.cpu_count()
    print("the machine is shared: best of the runs, and their spread")
    print(f"{'digits':>6s} {'ours x' + str(fils):>18s} {'ours x1':>18s} {'gp':>18s} {'FLINT x' + str(fils):>18s} "
          f"{'FLINT x1':>18s}   goal ratio")
    for chiffres in tailles:
        for numero, n in enumerate(cas_siqs(chiffres, combien if chiffres <= 80 else 1)):
            tous, memoires = [], []
            for _ in range(repeat):
                t, mo = siqs_premiers(prog, n, None)
                tous.append(t)
                memoires.append(mo)
            ligne_ = f"{chiffres:4d}#{numero + 1} {serie(tous)}"
            if chiffres < 90:
                un = [siqs_premiers(prog, n, "0")[0] for _ in range(repeat)]
                ligne_ += f" {serie(un)}"
            else:
                deux = [siqs_premiers(prog, n, "0,1")[0] for _ in range(max(1, repeat // 2))]
                ligne_ += f" {serie(deux)} (2 cores)"
            if chiffres <= pairs_jusqua:
                gp = [siqs_gp(n, None) for _ in range(repeat)]
                fa = [siqs_flint(pilote, n, None, fils) for _ in range(repeat)]
                f1 = [siqs_flint(pilote, n, "0", 1) for _ in range(repeat)]
                ligne_ += f" {serie(gp)} {serie(fa)} {serie(f1)}"
                if chiffres <= 50:
                    ligne_ += f"   {min(tous) / min(gp):.2f} of gp (goal 0.5)"
                else:
                    tout = min(tous) / min(min(gp), min(fa))
                    seul = min(un) / min(min(gp), min(f1))
                    ligne_ += f"   {tout:.2f} all, {seul:.2f} one (goal 0.25)"
            print(ligne_, flush=True)
            if chiffres >= 90:
                print(f"       {siqs_figures(outil, n)}; program {max(memoires):.0f} MB", flush=True)


# ---------------------------------------------------------------------------
# nfs: the number field sieve against the quadratic sieve, both our own
# ---------------------------------------------------------------------------

def qs_premiers(prog, n):
    """[1] on n from a fresh directory with PREMIERS_METHODE=qs: (seconds,
    peak MB, processor seconds), the answer checked by multiplying back."""
    d = dossier_neuf()
    with tempfile.TemporaryFile(mode="w+") as sortie:
        commande = ["env", "PREMIERS_METHODE=qs", prog]
        secondes, memoire, cpu = mesurer(commande, entree=f"1\n{n}\n0\n0\n", cwd=d, sortie=sortie, avec_cpu=True)
        sortie.seek(0)
        premiers = premiers_affiches(sortie.read(), n)
    shutil.rmtree(d)
    produit = 1
    for p in premiers:
        produit *= p
    if len(premiers) != 2 or produit != n:
        sys.exit(f"nfs: the quadratic sieve gives {premiers} for {n}")
    return secondes, memoire, cpu


def nfs_figures(outil, n):
    """The number field sieve alone on n (bench/nfs, all cores): (seconds,
    peak MB, processor seconds, its line of figures), the answer checked."""
    with tempfile.TemporaryFile(mode="w+") as sortie:
        secondes, memoire, cpu = mesurer([outil], entree=f"{n}\n", sortie=sortie, avec_cpu=True)
        sortie.seek(0)
        mots = sortie.read().split()
    produit = 1
    for m in mots[:mots.index("ok")] if "ok" in mots else []:
        produit *= int(m)
    if "ok" not in mots or produit != n:
        sys.exit(f"nfs: the number field sieve fails on {n}: {' '.join(mots)}")
    valeur = lambda cle: mots[mots.index(cle) + 1]
    figures = (f"degree {valeur('degre')}, bases {valeur('base')}, {valeur('speciaux')} special ideals, "
               f"{valeur('relations')} relations ({valeur('uniques')} unique), matrix {valeur('matrice')}, "
               f"{valeur('dependances')} dependencies tried; "
               f"seconds: polynomials {float(valeur('polynome')):.1f}, sieve {float(valeur('crible')):.1f}, "
               f"filtering {float(valeur('filtrage')):.1f}, algebra {float(valeur('algebre')):.1f}, "
               f"square root {float(valeur('racine')):.1f}")
    return secondes, memoire, cpu, figures


def banc_nfs(build, tailles):
    """Both sieves of [1] on the balanced semiprime of each size that siqs
    factors (fixed seeds, answers checked), on all cores: the quadratic sieve
    through [1] with PREMIERS_METHODE=qs, the number field sieve through
    bench/nfs, which gives each stage's time; one run each (90 to 100 digits
    take minutes to an hour). The goal: the number field sieve at most the
    quadratic sieve's time from 100 digits on (the aim: from 95)."""
    subprocess.run(["cmake", "--build", build, "--target", "nfs", "-j", TRAVAUX], check=True,
                   stdout=subprocess.DEVNULL)
    prog, outil = os.path.join(build, "premiers"), os.path.join(build, "nfs")
    print(f"the machine is shared; {os.cpu_count()} threads, one run each")
    print(f"{'digits':>6s} {'QS':>24s} {'NFS':>24s}   NFS / QS")
    for chiffres in tailles:
        n = cas_siqs(chiffres, 1)[0]
        tq, mq, cq = qs_premiers(prog, n) if chiffres <= 105 else (None, None, None)
        tn, mn, cn, figures = nfs_figures(outil, n)
        montrer = lambda t, m, c: f"{t:8.1f}s {c:7.0f} cpu {m:5.0f} MB" if t is not None else f"{'-':>24s}"
        ligne_ = f"{chiffres:6d} {montrer(tq, mq, cq)} {montrer(tn, mn, cn)}"
        if tq is not None:
            ligne_ += f"   {tn / tq:6.2f}"
            if chiffres >= 95:
                ligne_ += f"   goal (from {100 if chiffres >= 100 else 95}): at most 1: " + ("met" if tn <= tq else "NOT met")
        print(ligne_, flush=True)
        print(f"       {figures}", flush=True)


# ---------------------------------------------------------------------------
# reprise: the quadratic sieve killed at half its relations, then started again
# ---------------------------------------------------------------------------

def relations_du_dossier(d):
    """The size in bytes of the relation file of `d`, 0 when there is none."""
    import glob
    return sum(os.path.getsize(f) for f in glob.glob(os.path.join(d, "relations_qs_*.txt")) if os.path.isfile(f))


def surveiller(prog, n, d, tuer_a=None):
    """[1] on n in `d`, the relation file watched every 20 ms: (seconds,
    processor seconds, seconds until the file first changed (the sieve's
    start, or the end of reading the file of an earlier run), largest size
    of the file, standard error, primes printed); with
    `tuer_a`, killed with SIGKILL once the file holds that many bytes."""
    import resource
    import signal
    with tempfile.TemporaryFile(mode="w+") as sortie, tempfile.TemporaryFile(mode="w+") as erreurs:
        avant = resource.getrusage(resource.RUSAGE_CHILDREN)
        debut = time.perf_counter()
        p = subprocess.Popen([prog], stdin=subprocess.PIPE, stdout=sortie, stderr=erreurs, cwd=d)
        p.stdin.write(f"1\n{n}\n0\n0\n".encode())
        p.stdin.close()
        plus_grand, avant_crible, taille_avant = 0, None, relations_du_dossier(d)
        while p.poll() is None:
            plus_grand = max(plus_grand, relations_du_dossier(d))
            if avant_crible is None and relations_du_dossier(d) != taille_avant:
                avant_crible = time.perf_counter() - debut
            if tuer_a is not None and plus_grand >= tuer_a:
                p.send_signal(signal.SIGKILL)
                p.wait()
                break
            time.sleep(0.02)
        secondes = time.perf_counter() - debut
        apres = resource.getrusage(resource.RUSAGE_CHILDREN)
        processeur = apres.ru_utime + apres.ru_stime - avant.ru_utime - avant.ru_stime
        sortie.seek(0)
        erreurs.seek(0)
        return (secondes, processeur, avant_crible or 0, plus_grand, erreurs.read(),
                premiers_affiches(sortie.read(), n))


def banc_reprise(prog, tailles):
    """At each size, a balanced semiprime (fixed seed, the siqs set's): a
    fresh run of [1] on all cores; in another directory, a run killed with
    kill -9 once its relation file holds half the bytes that the fresh run's
    reached (about half its relations); that run started again, which takes
    them back. Every answer checked against n's construction; the resumed
    run's time against the fresh one's (goal: at most 0.6)."""
    print("the machine is shared: one run of each, side by side")
    for chiffres in tailles:
        n = cas_siqs(chiffres, 1)[0]
        d = dossier_neuf()
        frais, cpu_frais, crible_frais, taille, dit, premiers = surveiller(prog, n, d)
        shutil.rmtree(d)
        if len(premiers) != 2 or premiers[0] * premiers[1] != n or taille == 0 or dit:
            sys.exit(f"reprise: the fresh run of {n} gives {premiers}, file {taille} bytes, said {dit!r}")
        d = dossier_neuf()
        tue, cpu_tue, _, vu, _, premiers = surveiller(prog, n, d, tuer_a=taille // 2)
        if premiers:
            sys.exit(f"reprise: {n} factored before the kill")
        reste = relations_du_dossier(d)
        suite, cpu_suite, crible_suite, _, dit, premiers = surveiller(prog, n, d)
        repris = [l for l in dit.splitlines() if l.startswith("reprise : ") and l.endswith(" relations")]
        if len(premiers) != 2 or premiers[0] * premiers[1] != n or not repris or relations_du_dossier(d):
            sys.exit(f"reprise: the resumed run of {n} gives {premiers}, said {dit!r}")
        shutil.rmtree(d)
        ratio = suite / frais
        print(f"reprise: [1] {chiffres} digits   fresh {frais:7.1f} s ({cpu_frais:.0f} s cpu, sieve from "
              f"{crible_frais:.1f} s, file {taille / 1e6:.1f} MB)   killed at {tue:7.1f} s ({cpu_tue:.0f} s cpu, "
              f"{vu / 1e6:.1f} MB, {reste / 1e6:.1f} MB kept)   resumed {suite:7.1f} s ({cpu_suite:.0f} s cpu, "
              f"file read by {crible_suite:.1f} s, {repris[0][len('reprise : '):]})   ratio {ratio:.2f} "
              f"({cpu_suite / cpu_frais:.2f} cpu)   goal: at most 0.6: {'met' if ratio <= 0.6 else 'NOT met'}",
              flush=True)


def facteurs_flint_crible(pilote, n, fils):
    debut = time.perf_counter()
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([pilote, str(fils), "qsieve"], input=f"{n}\n", capture_output=True, text=True, check=True,
                       cwd=d)
    return time.perf_counter() - debut


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--build", default=os.path.join(RACINE, "build-bench"))
    a.add_argument("--repeat", type=int, default=3)
    a.add_argument("--scale", action="store_true", help="also 10^6 and 10^8 primes")
    a.add_argument("--reference", default=REFERENCE,
                   help="git revision whose literal dialogues the fast ones are compared with")
    a.add_argument("--avant", default=None,
                   help="git revision (or a built program) that lecture, decomp, facteurs, listing, liste, "
                        "table, effectif and decoupe run side by side"
                        f" (table: {AVANT} when not given)")
    a.add_argument("--decoupes", type=int, default=5, help="numbers of each size for decoupe")
    a.add_argument("--limite", type=float, default=120, help="seconds given to one [4][1] of decoupe")
    a.add_argument("--chiffres", type=int, nargs="+", default=None,
                   help="sizes of siqs (default 40 to 80; 90 and 100 digits take minutes), of nfs (default 90,"
                        " 95 and 100: an hour or more) and of reprise (default 95: minutes)")
    a.add_argument("--combien", type=int, default=2, help="numbers of each size for siqs, up to 80 digits")
    a.add_argument("--pairs", type=int, default=80, help="siqs: gp and FLINT up to this many digits")
    a.add_argument("noms", nargs="*", default=["calcul", "lecture", "factor", "listing", "liste", "decomp",
                                            "facteurs"])
    args = a.parse_args()
    installer_pair("primesieve", "primesieve")
    prog = construire(os.path.abspath(args.build))
    tailles = [10 ** 6, 10 ** 7, 10 ** 8] if args.scale else [10 ** 7]
    for nom in args.noms:
        if nom == "calcul":
            for n in tailles:
                banc_calcul(prog, n, args.repeat if n < 10 ** 8 else 1)
        elif nom == "lecture":
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            for n in tailles:
                banc_lecture(prog, n, args.repeat if n < 10 ** 8 or avant else 1, avant)
        elif nom == "factor":
            banc_factor(prog, 10 ** 7, args.repeat)
        elif nom == "listing":
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            banc_listing(prog, 10 ** 6, args.repeat, avant)
        elif nom == "liste":
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            for n in (10 ** 8, 10 ** 9, 10 ** 10):
                banc_liste_effectif(prog, n, args.repeat)
            banc_liste_entiere(prog, 10 ** 12, 10 ** 7, args.repeat, avant)
        elif nom == "concat":
            reference = construire_reference(args.reference)
            for bornes in ((1, 10 ** 6), (10 ** 6, 2 * 10 ** 6)):
                banc_concat(prog, reference, bornes, args.repeat)
        elif nom == "decomp":
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            banc_decomp(prog, args.repeat, avant)
        elif nom == "table":
            banc_table(prog, construire_revision(args.avant or AVANT), args.repeat)
        elif nom == "effectif":
            installer_pair("primecount", "primecount")
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            banc_effectif(prog, args.repeat, avant)
        elif nom == "commandes":
            banc_commandes(prog, args.repeat)
        elif nom == "croisement":
            banc_croisement(args.build)
        elif nom == "facteurs":
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            banc_facteurs(prog, args.repeat, avant=avant)
        elif nom == "crible":
            banc_crible(args.repeat)
        elif nom == "siqs":
            banc_siqs(os.path.abspath(args.build), args.repeat, args.chiffres or [40, 50, 60, 70, 80], args.combien,
                      args.pairs)
        elif nom == "nfs":
            banc_nfs(os.path.abspath(args.build), args.chiffres or [90, 95, 100])
        elif nom == "reprise":
            banc_reprise(prog, args.chiffres or [95])
        elif nom == "decoupe":
            avant = args.avant
            if avant and not os.path.isfile(avant):
                avant = construire_revision(avant)
            banc_decoupe(prog, args.decoupes, args.limite, avant)
        elif nom == "longs":
            banc_longs(args.build)
        elif nom == "millions":
            banc_millions(prog, os.path.abspath(args.build))
        else:
            sys.exit(f"unknown benchmark {nom}")


if __name__ == "__main__":
    main()
