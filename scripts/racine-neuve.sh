#!/usr/bin/env bash
# Runs the README's commands as a new user would, in a fresh Debian root
# where nothing was installed by hand, and says how long each took and how
# it ended. Run as root, by hand; not part of the test command.
#
#   scripts/racine-neuve.sh [--archive FILE] [--coeurs N] [--point-de-montage] DIR [run|test|fuzz]...
#
# DIR is made by `debootstrap bookworm DIR` when it does not exist, or
# unpacked from FILE (a tar of such a root, made with `tar -C ROOT -cf FILE .`).
# A clone of this repository at its current commit goes to root's home in DIR;
# /proc and /dev/pts are mounted in DIR for the commands and unmounted after.
# The commands run in the order given (default: run then test):
#   run    printf '0\n' | ./scripts/run.sh, twice: a first start, then a second
#   test   ./scripts/test.sh
#   fuzz   ./scripts/fuzz.sh 60: the packages it needs installed, the reader's
#          fuzz target built with Debian's clang, and fuzzed for a minute
# --coeurs N keeps the commands to N processors (their builds to -j N).
# --point-de-montage makes DIR a mount point of its own, as a container's root
# is: root may then make mount namespaces there, which the tests of a
# read-only directory and of a full disk need (in a plain chroot they are
# skipped, and say why).
# Each command's output goes to DIR.<command>.log beside DIR (standard output
# apart, in DIR.<command>.sortie, for run).
set -e -o pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

archive="" coeurs="" pointDeMontage=""
while [ $# -gt 0 ]; do
  case $1 in
    --archive) archive=$2; shift 2 ;;
    --coeurs) coeurs=$2; shift 2 ;;
    --point-de-montage) pointDeMontage=1; shift ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { sed -n '2,23p' "$0" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "racine-neuve.sh : a lancer en root" >&2; exit 2; }
dir=$(realpath -m "$1")
shift
commandes=("$@")
[ ${#commandes[@]} -gt 0 ] || commandes=(run test)

if [ ! -e "$dir" ]; then
  mkdir -p "$dir"
  if [ -n "$archive" ]; then
    echo "Racine depuis $archive ..." >&2
    tar -xf "$archive" -C "$dir"
  else
    echo "debootstrap bookworm $dir ..." >&2
    debootstrap bookworm "$dir" http://deb.debian.org/debian >&2
  fi
fi

# Root's home in the new root, and the clone there, both relative to DIR.
maison=root
clone="$maison/premiers"
commit=$(git -C "$racine" rev-parse HEAD)
if [ ! -d "$dir/$clone" ]; then
  git clone -q "$racine" "$dir/$clone"
  git -C "$dir/$clone" checkout -q --detach "$commit"
fi
echo "Depot : $(git -C "$dir/$clone" log --oneline -1)" >&2

montes=()
demonter() {
  local i
  for ((i = ${#montes[@]} - 1; i >= 0; i--)); do umount "${montes[i]}" || echo "toujours monte : ${montes[i]}" >&2; done
}
trap demonter EXIT
monter() {
  mount "$@"
  montes+=("${!#}")
}
if [ -n "$pointDeMontage" ]; then
  monter --bind "$dir" "$dir"
  mount --make-private "$dir"
fi
monter -t proc proc "$dir/proc"
monter --bind /dev/pts "$dir/dev/pts"

# A login shell of root in the new root, with nothing of this session's environment.
dans() {
  local limite=()
  [ -z "$coeurs" ] || limite=(taskset -c "0-$((coeurs - 1))")
  env -i HOME="/$maison" TERM="${TERM:-xterm}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "${limite[@]}" chroot "$dir" bash -lc "cd \"/$clone\" && $1"
}

# mesurer NOM COMMANDE [ENTREE]: runs COMMANDE (ENTREE on its standard input,
# its standard output then apart in DIR.NOM.sortie), its output in DIR.NOM.log,
# and says its time and status.
mesurer() {
  local nom=$1 commande=$2 entree=${3-} journal="$dir.$1.log"
  local debut fin statut=0
  debut=$(date +%s.%N)
  if [ -n "$entree" ]; then
    printf "$entree" | dans "$commande" >"$dir.$nom.sortie" 2>"$journal" || statut=$?
  else
    dans "$commande" >"$journal" 2>&1 || statut=$?
  fi
  fin=$(date +%s.%N)
  printf '%-12s statut %3d  %7.1f s  (%s)\n' "$nom" "$statut" "$(awk "BEGIN { print $fin - $debut }")" "$journal"
}

for c in "${commandes[@]}"; do
  case $c in
    run)
      # A first start, then a second one, which has nothing to install or build.
      for nom in run run-second; do
        mesurer "$nom" "./scripts/run.sh" '0\n'
        echo "  erreur standard : $(wc -l <"$dir.$nom.log") lignes, dont :" >&2
        grep -E '^(Installation|Configuration|Compilation|Paquets)' "$dir.$nom.log" | sed 's/^/    /' >&2 || true
        echo "  sortie standard : $(wc -c <"$dir.$nom.sortie") octets" >&2
      done
      cmp -s "$dir.run.sortie" "$dir.run-second.sortie" && echo "  la meme sortie aux deux demarrages" >&2
      ;;
    test)
      mesurer test "time ./scripts/test.sh"
      grep -E '^Compilation|tests passed|tests failed|Failed|Skipped|^(real|user|sys)' "$dir.test.log" |
        sed 's/^/    /' >&2 || true
      ;;
    fuzz)
      mesurer fuzz "./scripts/fuzz.sh 60"
      grep -E '^Installation|^Done [0-9]+ runs|^stat::number_of_executed_units|ERROR|SUMMARY' "$dir.fuzz.log" |
        sed 's/^/    /' >&2 || true
      ;;
    *) echo "commande inconnue : $c" >&2 ;;
  esac
done
