#!/usr/bin/env bash
# Builds the program and its tests twice, optimised and in Debug (where the
# table's invariants are asserted), and runs every test of both.
set -e
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$racine/scripts/deps.sh"
for type in Release Debug; do
  dossier="$racine/build-tests-$type"
  cmake -S "$racine" -B "$dossier" -DCMAKE_BUILD_TYPE=$type >/dev/null
  cmake --build "$dossier" -j "$(nproc)"
  (cd "$dossier" && ctest --output-on-failure -j "$(nproc)")
done
