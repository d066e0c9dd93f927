#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing and we
# are root. Sourced by run.sh and test.sh.
paquets=(cmake g++ libntl-dev libgmp-dev libecm-dev libflint-dev libpari-dev libprimesieve-dev libreadline-dev libgtest-dev)
manquants=()
for p in "${paquets[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${manquants[@]}" >/dev/null
  else
    echo "Paquets manquants (a installer en root) : ${manquants[*]}" >&2
  fi
fi
