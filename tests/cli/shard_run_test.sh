#!/usr/bin/env bash
# tools/shard_run.sh runs every shard under GNU parallel, takes the shards without a plausible
# key (exit 1) as done, merges the parts into the key, and on a second run does only the
# shards whose output is missing or cut short.
# Usage: shard_run_test.sh VEXMAL_CLI SHARD_RUN
set -euo pipefail
export VEXMAL_CLI="$1"
shard_run="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "shard_run_test: $*" >&2
    exit 1
}

plain=DASOBERKOMMANDODERWEHRMACHTGIBTBEKANNTXAUSGANGSBASISDESVORMARSCHESISTDIESTADTXDIETRUPPENSOLLENBISZUMABENDDIEBRUECKEUEBERDENFLUSSERREICHENUNDDORTNEUESTELLUNGENBEZIEHENXWEITEREBEFEHLEFOLGENMORGENFRUEH
echo "$plain" | "$VEXMAL_CLI" encipher --rotors "II IV V" --reflector B --rings BUL \
    --plugs "AV BS CG DL FU HZ IN KM OW RX" --positions BLA - >"$work/message.txt"
# The left position free, the rest given: 26 cheap units, so each of the four shards has some
# and most find no key.
search=(--rotors "II IV V" --reflector B --rings BUL --positions "?LA")

run() {
    "$shard_run" -j 2 -t 1 -d "$work/parts" 4 "$work/message.txt" "${search[@]}" \
        >"$work/out" 2>"$work/err" || fail "exit $? : $(cat "$work/err")"
    [ "$(sed '1d;/^#/d' "$work/out" | tr -cd 'A-Z')" = "$plain" ] || fail "wrong text: $(cat "$work/out")"
}

run
grep -q '^shard_run.sh : 4 parts sur 4 ' "$work/err" || fail "$(cat "$work/err")"
[ "$(ls "$work/parts/1")" = "$(printf '%s\n' 1 2 3 4)" ] || fail "parts: $(ls "$work/parts/1")"

head -1 "$work/parts/1/3/stdout" >"$work/cut" && mv "$work/cut" "$work/parts/1/3/stdout"
run
grep -q '^shard_run.sh : 1 parts sur 4 ' "$work/err" || fail "$(cat "$work/err")"

status=0
"$shard_run" 0 "$work/message.txt" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "N = 0 ended with $status"
