#!/usr/bin/env bash
# The install rules: `cmake --install` puts the program into bin/, its
# manual page into share/man/man1/ and the README into share/doc/premiers/
# under the prefix; the installed program
# keeps its data files in the directory it is started from; the manifest
# the install writes is all that uninstalling needs.
#   installation_test.sh BUILD_DIRECTORY
set -e
construction=$1
ici=$(mktemp -d)
trap 'rm -rf "$ici"' EXIT
prefixe="$ici/prefixe"
manifeste="$ici/manifeste.txt"
# The manifest is written in the build directory: this test's goes aside.
cmake --install "$construction" --prefix "$prefixe" >/dev/null
cp "$construction/install_manifest.txt" "$manifeste"
rm -f "$construction/install_manifest.txt"

echec=0
for f in bin/premiers share/man/man1/premiers.1 share/doc/premiers/README.md; do
  [ -f "$prefixe/$f" ] || { echo "$f not installed"; echec=1; }
done
[ "$(grep -c "" "$manifeste")" = 3 ] || { echo "the manifest lists more than the three files:"; cat "$manifeste"; echec=1; }

mkdir "$ici/travail"
statut=0
(cd "$ici/travail" && printf '2\n=10\n0\n0\n' | "$prefixe/bin/premiers" >/dev/null) || statut=$?
[ "$statut" = 1 ] || { echo "the installed program ended with $statut"; echec=1; }
[ "$(cat "$ici/travail/NN2.txt" 2>/dev/null)" = 10 ] || { echo "no NN2.txt of 10 primes where it was started"; echec=1; }
[ -z "$(find "$prefixe" -name '*2.txt')" ] || { echo "data files under the prefix"; echec=1; }
# A command from the shell, in the same place, on the same files.
sortie=$(cd "$ici/travail" && "$prefixe/bin/premiers" premier 20) || { echo "premier 20 ended with $?"; echec=1; }
[ "$sortie" = 71 ] || { echo "premier 20 answered '$sortie'"; echec=1; }
[ "$(cat "$ici/travail/NN2.txt" 2>/dev/null)" = 20 ] || { echo "no NN2.txt of 20 primes after premier 20"; echec=1; }

xargs rm < "$manifeste"
[ -z "$(find "$prefixe" -type f)" ] || { echo "left after uninstalling:"; find "$prefixe" -type f; echec=1; }
exit $echec
