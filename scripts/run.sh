#!/usr/bin/env bash
# Builds the program and starts it in the current directory, where it keeps
# its data files liste2.txt and NN2.txt.
set -e
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$racine/scripts/deps.sh"
cmake -S "$racine" -B "$racine/build-run" -DCMAKE_BUILD_TYPE=Release -DPREMIERS_TESTS=OFF >/dev/null
cmake --build "$racine/build-run" --target premiers -j "$(nproc)" >/dev/null
exec "$racine/build-run/premiers"
