#!/bin/sh
# Builds the fuzz targets with clang into build-fuzz/ and runs each named target for SECONDS,
# or for RUNS inputs from a fixed seed, all of them at the same time, each on a scratch copy of
# its committed corpus.
#   fuzz/run.sh TARGET... SECONDS      targets: vmk vmm eni ini rotor reflector key_table
#   fuzz/run.sh --runs RUNS TARGET...  plain_text password merge resume, or all
# Prints the executions and any crash per target; exits non-zero when a target crashed.
set -eu

usage() {
    echo "usage: $0 TARGET... SECONDS | $0 --runs RUNS TARGET...   (targets: $ALL_TARGETS, or all)" >&2
    exit 2
}

ALL_TARGETS="vmk vmm eni ini rotor reflector key_table plain_text password merge resume"
# A fixed number of inputs from a fixed seed replays the corpus and tries the same mutations
# every time: the test command's short run. A time limit is for a real search.
if [ "${1:-}" = --runs ]; then
    [ $# -ge 3 ] || usage
    COUNT=$2
    shift 2
    LIMIT="-runs=$COUNT -seed=1"
    LIMIT_TEXT="$COUNT inputs"
    AFTER_TARGETS=0
else
    [ $# -ge 2 ] || usage
    eval "COUNT=\${$#}"
    LIMIT="-max_total_time=$COUNT"
    LIMIT_TEXT="${COUNT}s"
    AFTER_TARGETS=1  # SECONDS
fi
case "$COUNT" in '' | *[!0-9]*) usage ;; esac

TARGETS=""
while [ $# -gt "$AFTER_TARGETS" ]; do
    case "$1" in
        all) TARGETS="$TARGETS $ALL_TARGETS" ;;
        *)
            case " $ALL_TARGETS " in *" $1 "*) TARGETS="$TARGETS $1" ;; *) usage ;; esac ;;
    esac
    shift
done

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXMAL_BUILD_FUZZ=ON -DVEXMAL_BUILD_GUI=OFF \
    -DVEXMAL_BUILD_TESTS=OFF >/dev/null
ninja -C "$BUILD" $(for t in $TARGETS; do printf 'fuzz_%s ' "$t"; done) >/dev/null

RUNS="$BUILD/runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$RUNS"
PIDS=""
for t in $TARGETS; do
    dir="$RUNS/$t"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    if [ -d "$ROOT/fuzz/corpus/$t" ]; then cp "$ROOT/fuzz/corpus/$t"/* "$dir/corpus/"; fi
    (
        cd "$dir"
        set +e
        # shellcheck disable=SC2086
        "$BUILD/fuzz/fuzz_$t" $LIMIT -print_final_stats=1 \
            -timeout=10 -artifact_prefix="$dir/artifacts/" corpus >log.txt 2>&1
        echo $? >status
    ) &
    PIDS="$PIDS $!"
done
echo "running$TARGETS for $LIMIT_TEXT each, logs in $RUNS"
for pid in $PIDS; do wait "$pid" || true; done

FAILED=0
printf '%-12s %14s %10s %8s  %s\n' target executions exec/s corpus result
for t in $TARGETS; do
    dir="$RUNS/$t"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log.txt" | tail -n 1)
    units=$(ls "$dir/corpus" | wc -l)
    artifacts=$(ls "$dir/artifacts")
    if [ "$(cat "$dir/status")" != 0 ] || [ -n "$artifacts" ]; then
        FAILED=1
        printf '%-12s %14s %10s %8s  %s\n' "$t" "${execs:-?}" "${speed:-?}" "$units" \
            "CRASH (exit $(cat "$dir/status"))"
        for a in $artifacts; do echo "    $dir/artifacts/$a"; done
        grep -m 1 -E 'property failed|ERROR: (AddressSanitizer|libFuzzer)|runtime error' \
            "$dir/log.txt" | sed 's/^/    /' || true
    else
        printf '%-12s %14s %10s %8s  %s\n' "$t" "${execs:-?}" "${speed:-?}" "$units" "no crash"
    fi
done
exit "$FAILED"
