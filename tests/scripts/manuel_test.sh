#!/usr/bin/env bash
# The installed manual page as `man -l` renders it: without a warning of
# groff or man, in French with its accents at a UTF-8 terminal and in plain
# letters in the C locale, naming the build's version, every command and
# option, the files, the environment and the exit statuses. Skipped (77)
# where man is missing (the tests' packages, installed by scripts/test.sh
# as root, bring it).
#   manuel_test.sh BUILD_DIRECTORY VERSION
set -e
construction=$1
version=$2
command -v man >/dev/null || { echo "man is not installed: the manual page is not rendered"; exit 77; }
ici=$(mktemp -d)
trap 'rm -rf "$ici"' EXIT
cmake --install "$construction" --prefix "$ici/prefixe" >/dev/null
rm -f "$construction/install_manifest.txt"
page="$ici/prefixe/share/man/man1/premiers.1"

echec=0
for locale in C.UTF-8 C; do
  avertissements=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || {
    echo "man -l ended with $? in $locale"; echec=1; }
  [ -z "$avertissements" ] || { echo "warnings in $locale:"; echo "$avertissements"; echec=1; }
done
texte=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for mot in "premiers $version" "décomposition" "facteurs [-e] [N...]" "premier K" "liste A B" "compte A B" \
  "decoupes N" "--exposants" "--help" "--version" "liste2.txt" "NN2.txt" "PREMIERS_RESERVE_DISQUE" \
  "PREMIERS_RESERVE_MEMOIRE" "SIGINT" "SIGPIPE" "SIGTERM" "ÉTAT DE SORTIE" "EXEMPLES"; do
  grep -qF -- "$mot" <<<"$texte" || { echo "the page does not show '$mot'"; echec=1; }
done
ascii=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)
grep -qF "decomposition" <<<"$ascii" || { echo "the C locale's page lost the accented words"; echec=1; }
exit $echec
