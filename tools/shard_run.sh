#!/usr/bin/env bash
# Runs a cipher-text-only search as N shards under GNU parallel, then merges the parts.
#
#   tools/shard_run.sh [-j JOBS] [-t THREADS] [-d DIR] [-S HOSTS] N MESSAGE [CRACK OPTIONS...]
#   tools/shard_run.sh -j 3 -t 2 -d parts 300 u264.txt --model M4
#
# It is the same as:
#   seq 1 N | parallel -j JOBS --results DIR/ \
#       vexmal-cli crack --quiet --threads THREADS --shard {}/N CRACK OPTIONS... MESSAGE
#   vexmal-cli crack --merge DIR/1/*/stdout
#
# A stopped run goes on where it stopped: a shard whose output in DIR is whole (it ends with
# the message's digest line) is not run again. -S passes the hosts to parallel (ssh); each host
# needs vexmal-cli on its PATH and MESSAGE under the same path. VEXMAL_CLI names the program
# (default: build/src/cli/vexmal-cli, else vexmal-cli on the PATH).
set -euo pipefail

usage() {
  sed -n '4,5p' "$0" | sed 's/^#   //' >&2
  exit 2
}

jobs=1
threads=0
dir=parts
hosts=()
while getopts "j:t:d:S:h" option; do
  case "$option" in
    j) jobs="$OPTARG" ;;
    t) threads="$OPTARG" ;;
    d) dir="$OPTARG" ;;
    S) hosts=(-S "$OPTARG") ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
count="$1"
message="$2"
shift 2
[[ "$count" =~ ^[1-9][0-9]*$ ]] || { echo "shard_run.sh : N doit être un nombre : « $count »" >&2; exit 2; }

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${VEXMAL_CLI:-}"
if [ -z "$cli" ]; then
  if [ -x "$root/build/src/cli/vexmal-cli" ]; then cli="$root/build/src/cli/vexmal-cli"; else cli=vexmal-cli; fi
fi
threadOption=()
[ "$threads" = 0 ] || threadOption=(--threads "$threads")

# A shard is done when its output ends with the digest line crack writes after the key.
pending=()
for ((k = 1; k <= count; ++k)); do
  grep -q '^# chiffré ' "$dir/1/$k/stdout" 2>/dev/null || pending+=("$k")
done
echo "shard_run.sh : ${#pending[@]} parts sur $count à faire dans $dir/" >&2

# A shard without a plausible key ends with 1, as most of them do; only a usage fault (2) or a
# crash stops the run.
if [ ${#pending[@]} -gt 0 ]; then
  set +e
  printf '%s\n' "${pending[@]}" |
    parallel "${hosts[@]}" -j "$jobs" --halt now,fail=1 --results "$dir/" \
      "$cli crack --quiet ${threadOption[*]} --shard {}/$count $(printf '%q ' "$@") $(printf '%q' "$message")" \
      '|| [ $? -eq 1 ]'
  status=$?
  set -e
  [ $status -eq 0 ] || { echo "shard_run.sh : une part a échoué (voir $dir/1/*/stderr)" >&2; exit $status; }
fi
exec "$cli" crack --merge "$dir"/1/*/stdout
