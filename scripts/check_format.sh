#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what the committed .clang-format makes of it,
# and names each such file. The formatter is Debian 12's clang-format-14, which the scripts
# install; another version formats some constructs differently.
# Fixtures under tests/data are not checked.
# Usage: check_format.sh [source-root]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
formatter="${VEXMAL_CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null; then
    echo "check_format.sh: $formatter not found (Debian package clang-format-14)" >&2
    exit 1
fi

cd "$root"
drift=0
while IFS= read -r -d '' file; do
    if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
        echo "$file: differs from .clang-format (run $formatter -i $file)"
        drift=1
    fi
done < <(find src tests bench fuzz -path tests/data -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
    -print0 2>/dev/null | sort -z)
exit "$drift"
