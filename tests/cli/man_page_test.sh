#!/usr/bin/env bash
# The manual page of vexmal-cli says what its --help texts say: every command that
# "vexmal-cli --help" lists has a ".SS command" under COMMANDES naming every option that
# "vexmal-cli command --help" shows, the general options of "vexmal-cli --help" are under
# OPTIONS, and the page names no command or option the program does not have.
# Usage: man_page_test.sh VEXMAL_CLI MAN_PAGE
set -euo pipefail
cli="$1"
page="$2"
failures=0

fail() {
    echo "$page: $*" >&2
    failures=$((failures + 1))
}

# The options a text names, one a line: --long-name or -x, standing after a space, a bracket,
# a bar or a quote mark (so "vexmal-cli" and "AAAA-MM" are no options).
options_in() {
    grep -oE '(^|[][[:space:]|("«])(--[a-z0-9][a-z0-9-]*|-[a-zA-Z])\b' | sed -E 's/^[^-]+//' |
        sort -u
}

# The page as plain text: roff font changes gone, escaped minus signs as plain ones.
plain_page=$(sed -E 's/\\f(\[[A-Z]*\]|\(..|.)//g; s/\\-/-/g; s/\\&//g' "$page")

# The lines of one part of the page: a .SH section, or a .SS subsection of COMMANDES.
section() {
    local kind="$1" name="$2"
    awk -v kind="$kind" -v name="$name" '
        /^\.SH/ { sh = $0; sub(/^\.SH[ \t]+/, "", sh); gsub(/"/, "", sh) }
        /^\.S[HS]/ {
            title = $0; sub(/^\.S[HS][ \t]+/, "", title); gsub(/"/, "", title)
            inside = (kind == "SH" && $1 == ".SH" && title == name) ||
                     (kind == "SS" && $1 == ".SS" && sh == "COMMANDES" && title == name)
            if ($1 == ".SH" && kind == "SS") inside = 0
            next
        }
        inside && !/^\.\\"/' <<<"$plain_page"
}

# Compares the options of a help text with those of a part of the page, both ways.
compare_options() {
    local what="$1" help="$2" part="$3" where="$4"
    local option
    for option in $(options_in <<<"$help"); do
        grep -qxF -- "$option" <<<"$(options_in <<<"$part")" ||
            fail "'$what' lists $option, which $where does not mention"
    done
    for option in $(options_in <<<"$part"); do
        grep -qxF -- "$option" <<<"$(options_in <<<"$help")" ||
            fail "$where mentions $option, which '$what' does not list"
    done
}

main_help=$("$cli" --help)
commands=$(awk '/^Commandes/ { listing = 1; next } listing && NF == 0 { exit }
                listing { print $1 }' <<<"$main_help")
[ -n "$commands" ] || fail "'vexmal-cli --help' lists no command: has its layout changed?"

for command in $commands; do
    part=$(section SS "$command")
    if [ -z "$part" ]; then
        fail "command '$command' (listed by 'vexmal-cli --help') has no '.SS $command' under COMMANDES"
        continue
    fi
    compare_options "vexmal-cli $command --help" "$("$cli" "$command" --help)" "$part" \
        "'.SS $command'"
done

for documented in $(awk '/^\.SH/ { sh = $0 } /^\.SS/ && sh ~ /COMMANDES/ { print $2 }' "$page"); do
    grep -qxF -- "$documented" <<<"$commands" ||
        fail "'.SS $documented' documents a command that 'vexmal-cli --help' does not list"
done

general_help=$(sed '/^Commandes/,/^$/d' <<<"$main_help")
compare_options "vexmal-cli --help" "$general_help" "$(section SH OPTIONS)" "'.SH OPTIONS'"

for section_name in NOM SYNOPSIS DESCRIPTION "CODES DE SORTIE" FICHIERS; do
    [ -n "$(section SH "$section_name")" ] || fail "no '.SH $section_name' section"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures difference(s) between the manual page and the --help texts" >&2
    exit 1
fi
