#!/usr/bin/env bash
# Builds the program and its tests three times and runs every test of each:
# optimised; in Debug, where the table's invariants are asserted; and with
# the address and undefined-behaviour sanitizers (there, the tests that cap
# the process's memory, which the sanitizers' own reservations exceed, and
# the long kill-and-restart soak are left to the two other builds).
set -e
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# man renders the installed manual page for its test (man-db brings groff).
paquetsEnPlus=(man-db)
source "$racine/scripts/deps.sh"
tester() {
  local nom=$1; shift
  local dossier="$racine/build-tests-$nom"
  echo "Compilation et tests, $nom, dans $dossier ..." >&2
  cmake -S "$racine" -B "$dossier" "$@" >/dev/null
  cmake --build "$dossier" -j "$(nproc)"
  (cd "$dossier" && ctest --output-on-failure -j "$(nproc)" $EXCLURE)
}
EXCLURE="" tester Release -DCMAKE_BUILD_TYPE=Release
EXCLURE="" tester Debug -DCMAKE_BUILD_TYPE=Debug
EXCLURE="-E Epuisement|Interruptions" tester Sanitize -DCMAKE_BUILD_TYPE=Debug -DPREMIERS_SANITIZE=ON
