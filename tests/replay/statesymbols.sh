#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The variables the game library defines, globals and statics, as they lie in a test program
# linked with it: one "name address size" a line (hex, as nm gives them), for the test that holds
# every table a game changes to the list of the game's state.
#   statesymbols.sh LIBRARY PROGRAM OUT
set -euo pipefail
library=$1 program=$2 out=$3
names=$(mktemp) placed=$(mktemp)
trap 'rm -f "$names" "$placed"' EXIT
# B, D, G, S: zeroed or initialised data (lowercase: a file's own); V, u: weak and unique objects.
nm --defined-only -S "$library" | awk 'NF == 4 && $3 ~ /^[BDGSVubdgs]$/ { print $4 }' | sort -u >"$names"
nm --defined-only -S "$program" | awk 'NF == 4 && $3 ~ /^[BDGSVubdgs]$/ { print $4, $1, $2 }' |
    sort -k1,1 >"$placed"
join "$names" "$placed" >"$out.part"
mv "$out.part" "$out"
