#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a folder that does not stand below its own
# folder in src/layers.txt, or when a folder of src/ is missing from that table.
# Usage: check_layers.sh [source-root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
src="$root/src"

cd "$src"
folders=$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
files=$(find . -mindepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort)

# shellcheck disable=SC2086
awk -v folders="$folders" '
    FNR == 1 { table = (FILENAME == "layers.txt") }
    table {
        sub(/#.*/, "")
        if (NF == 0) next
        ++rank
        for (i = 1; i <= NF; ++i) level[$i] = rank
        next
    }
    FNR == 1 {
        own = FILENAME
        if (own ~ /\//) { sub(/\/.*/, "", own); mine = (own in level) ? level[own] : 0 } else { own = ""; mine = rank + 1 }
    }
    /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\// {
        target = $0
        sub(/^[^"]*"/, "", target)
        sub(/\/.*/, "", target)
        if (target == own || !(target in present)) next
        if (!(target in level) || level[target] >= mine) {
            printf "src/%s:%d: includes %s/ which does not stand below %s/ in src/layers.txt\n",
                   FILENAME, FNR, target, own == "" ? "the programs in src" : own
            bad = 1
        }
    }
    BEGIN {
        n = split(folders, list, "\n")
        for (i = 1; i <= n; ++i) if (list[i] != "") present[list[i]] = 1
    }
    END {
        for (f in present) if (!(f in level)) {
            printf "src/%s/ is not in src/layers.txt: give it a line above every folder it includes\n", f
            bad = 1
        }
        exit bad
    }
' layers.txt $files
