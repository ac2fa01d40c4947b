#!/usr/bin/env bash
# Drives the real program on the X display that xvfb-run provides, with key and mouse events
# from outside, and checks the files it saves byte for byte.
#
#   run_e2e.sh VEXMAL EXPECTED CLOSE_WINDOW ARTIFACTS
#     VEXMAL        the windowed program
#     EXPECTED      prints the lamp letters and the key file's settings line for a key
#     CLOSE_WINDOW  sends a window the window manager's close request
#     ARTIFACTS     folder for the program's output and, on failure, a screenshot
#
# There is no window manager: windows stand where the program centres them, and the input
# focus is given to a window explicitly before typing into it.
set -eEuo pipefail

VEXMAL=$1
EXPECTED=$2
CLOSE_WINDOW=$3
ARTIFACTS=$4

export QT_QPA_PLATFORM=xcb  # the test command exports offscreen for the other window tests
mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.log "$ARTIFACTS"/*.png
SCRATCH=$(mktemp -d)
PROGRAM_PID=""
RUN_NAME=""

cleanup() {
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null || true
    fi
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

fail() {
    [ -e "$SCRATCH/failed" ] && exit 1  # already told, from a command substitution
    touch "$SCRATCH/failed"
    echo "FAIL ($RUN_NAME): $*" >&2
    import -window root "$ARTIFACTS/$RUN_NAME-failure.png" 2>/dev/null || true
    echo "screenshot and program output: $ARTIFACTS/$RUN_NAME-failure.png, $ARTIFACTS/$RUN_NAME.log" >&2
    if [ -f "$ARTIFACTS/$RUN_NAME.log" ]; then
        sed 's/^/  | /' "$ARTIFACTS/$RUN_NAME.log" >&2
    fi
    exit 1
}

# A tool that fails, such as xdotool on a window that has gone, is reported like a check.
trap 'status=$?; fail "line $LINENO: \"$BASH_COMMAND\" ended with status $status"' ERR

# start_program NAME [ARGUMENTS...]: a fresh home and working folder; the file dialogs start in
# the latter. The clicks below are pixels at 100 %, so runs that click say so.
start_program() {
    RUN_NAME=$1
    shift
    FOLDER="$SCRATCH/$RUN_NAME/folder"
    mkdir -p "$SCRATCH/$RUN_NAME/home" "$FOLDER"
    (cd "$FOLDER" && HOME="$SCRATCH/$RUN_NAME/home" XDG_RUNTIME_DIR="$SCRATCH/$RUN_NAME" \
        exec "$VEXMAL" "$@") >"$ARTIFACTS/$RUN_NAME.log" 2>&1 &
    PROGRAM_PID=$!
}

program_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

# Every wait is for a state the display or the disk shows, never for a fixed time. The limit is
# generous: a sanitizer build on two busy cores may take many seconds to show a window.
WAIT_SECONDS=60

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds and prints what it printed; fails
# naming WHAT once the limit has passed or the program has ended.
wait_for() {
    local what=$1 deadline=$((SECONDS + WAIT_SECONDS)) output
    shift
    until output=$("$@"); do
        program_running || fail "the program ended while waiting for $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $WAIT_SECONDS s"
        sleep 0.05
    done
    [ -z "$output" ] || echo "$output"
}

# shown_window TITLE: prints the id of a shown window with exactly that title.
shown_window() {
    local id
    id=$(xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && echo "$id"
}

wait_for_window() { wait_for "window \"$1\"" shown_window "$1"; }

hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# wait_until_hidden ID NAME: also true once the program has destroyed the window.
wait_until_hidden() { wait_for "closing of $2" hidden "$1"; }

# popup_menu: prints the id of a menu the program shows, if any. Menus and hints are the
# program's windows that bypass the window manager; hints have a type of their own.
popup_menu() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
        echo "$id"
        return 0
    done
    return 1
}
no_popup_menu() { ! popup_menu >/dev/null; }

# choose_from_menu KEYS...: once a menu is shown, walks it with KEYS and Return, then waits
# until it has gone. An open menu holds the pointer and the keyboard: a click sent before the
# program has closed it lands on the menu and is lost.
choose_from_menu() {
    wait_for "menu" popup_menu >/dev/null
    xdotool key --delay 60 "$@" Return
    wait_for "closing of the menu" no_popup_menu
}

focus() { xdotool windowfocus --sync "$1"; }

# click ID X Y: a left click at pixel (X, Y) of the window's client area.
click() { xdotool mousemove --window "$1" --sync "$2" "$3" click 1; }

# replace_letter ID X Y LETTER: selects the letter box's text and types over it.
replace_letter() {
    click "$1" "$2" "$3"
    xdotool key ctrl+a
    xdotool type --delay 20 "$4"
}

# expect_file PATH EXPECTED-BYTES: waits for the file to be written, then compares bytes.
expect_file() {
    local path=$1 expected=$2
    # The program writes a file beside its target and renames it: once there it is whole.
    wait_for "file $path" test -f "$path"
    if ! cmp -s "$path" <(printf '%s' "$expected"); then
        echo "expected bytes:" >&2
        printf '%s' "$expected" | od -c >&2
        echo "written bytes:" >&2
        od -c "$path" >&2
        fail "$(basename "$path") differs"
    fi
}

# wait_for_exit: the program must end by itself with status 0.
wait_for_exit() {
    local status=0 deadline=$((SECONDS + WAIT_SECONDS))
    while program_running; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the program still runs $WAIT_SECONDS s after quitting"
        sleep 0.05
    done
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

start_main_window() {
    local splash
    splash=$(wait_for_window ' Simulateur ENIGMA Vexmal')
    focus "$splash"
    xdotool key Return  # the splash's OK has the focus
    MAIN=$(wait_for_window 'Simulateur Enigma')
    wait_until_hidden "$splash" "the splash"
}

# menu KEYS...: opens "Fichier" with its mnemonic, then walks the menus with the arrow keys.
menu() {
    focus "$MAIN"
    xdotool key alt+f
    choose_from_menu "$@"
}

# save_through_dialog TITLE NAME: the save dialog starts in the working folder.
save_through_dialog() {
    local dialog
    dialog=$(wait_for_window "$1")
    focus "$dialog"
    xdotool type --delay 20 "$2"
    xdotool key Return
    wait_until_hidden "$dialog" "$1"
    # The name box's completion list is a popup of its own, filled as the folder's listing
    # arrives; one still open when the dialog has gone would take the next click.
    wait_for "closing of the completion list" no_popup_menu
}

# group TEXT: the pane's groups of five letters.
group() { sed -E 's/(.{5})/\1 /g; s/ $//' <<<"$1"; }

CRLF=$'\r\n'

# ---- A session: type, save, set a key through the dialogs, type, save the text and the key.
start_program session --zoom 100
start_main_window

# No letter is typed twice in a row: a busy display server may stamp the release of the first
# and the press of the second with the same time, which is how the window system tells a key
# held down, and the program then rightly types one letter.
FIRST_TEXT="salut"
SECOND_TEXT="Vive la machine"
# The key set below: reflector C; rotors IV, I, V with rings B, U, L (left to right);
# cables A-B and K-Z by mouse and Q-W typed; start positions E, Z, Y.
mapfile -t START < <("$EXPECTED" B 1,2,3 AAA AAA - "$FIRST_TEXT")
mapfile -t KEYED < <("$EXPECTED" C 4,1,5 BUL EZY AB,QW,KZ "$SECOND_TEXT")
mapfile -t REFERENCE < <("$EXPECTED" B 1,2,3 AAA AAA - hello)
[ "${REFERENCE[0]}" = "ILBDA" ] || fail "the model gives ${REFERENCE[0]} for hello, not ILBDA"

focus "$MAIN"
xdotool type --delay 30 "$FIRST_TEXT"
menu Down Down Down Down  # "Enregistrer texte chiffré"
save_through_dialog 'Save Cyphertext' premier
expect_file "$FOLDER/premier.cyp" "${START[0]}$CRLF"

focus "$MAIN"
xdotool key F11
ROTORS=$(wait_for_window 'Enigma - Sélection des rotors')
focus "$ROTORS"
click "$ROTORS" 56 153   # Rotor IV, left column
click "$ROTORS" 233 81   # Rotor I, middle column (free again)
click "$ROTORS" 410 177  # Rotor V, right column
replace_letter "$ROTORS" 73 355 b
replace_letter "$ROTORS" 250 355 u
replace_letter "$ROTORS" 427 355 l
click "$ROTORS" 385 411  # OK
wait_until_hidden "$ROTORS" "the rotor dialog"

focus "$MAIN"
xdotool key F12
REFLECTOR=$(wait_for_window 'Enigma - Sélection du réflecteur')
click "$REFLECTOR" 78 111  # "Réflecteur C"
focus "$REFLECTOR"
xdotool key Return
wait_until_hidden "$REFLECTOR" "the reflector dialog"

focus "$MAIN"
xdotool key ctrl+p
PLUGBOARD=$(wait_for_window 'Sélectionner les paires de lettres')
click "$PLUGBOARD" 23 33    # socket A
click "$PLUGBOARD" 58 33    # socket B
focus "$PLUGBOARD"
xdotool type --delay 30 qw
click "$PLUGBOARD" 41 69    # socket K
click "$PLUGBOARD" 365 105  # socket Z
xdotool key Return
wait_until_hidden "$PLUGBOARD" "the plugboard"

menu Right Right Down Down  # "Options" > "Rotors en position ..."
POSITIONS=$(wait_for_window 'Sélectionner position des rotors')
focus "$POSITIONS"
replace_letter "$POSITIONS" 50 29 e
replace_letter "$POSITIONS" 136 29 z
replace_letter "$POSITIONS" 222 29 y
xdotool key Return
wait_until_hidden "$POSITIONS" "the position dialog"

focus "$MAIN"
xdotool type --delay 30 "$SECOND_TEXT"
menu Down Down Down Down
save_through_dialog 'Save Cyphertext' second
expect_file "$FOLDER/second.cyp" "$(group "${START[0]}${KEYED[0]}")$CRLF"

menu Down Down Down Down Down Down  # "Enregistrer clé"
save_through_dialog 'Save Key' cle
BLANK_ROTOR="AAAAAAAAAAAAAAAAAAAAAAAAAA${CRLF}AAAAAAAAAAAAAAAAAAAAAAAAAA${CRLF},${CRLF}"
expect_file "$FOLDER/cle.vmk" \
    "ENIGMAVEXMAL${CRLF}ENIGMA SIMULATOR KEY FORMAT VEXMAL KEY FILE REV. 2008${CRLF}${KEYED[1]}${CRLF}00000000${CRLF}${BLANK_ROTOR}${BLANK_ROTOR}${BLANK_ROTOR}AAAAAAAAAAAAAAAAAAAAAAAAAA${CRLF}"

focus "$MAIN"
xdotool key ctrl+x
wait_for_exit
echo "session: the cipher texts and the key file are as the model gives them"

# ---- The window manager closes the main window while the modal plugboard is open.
start_program close-over-plugboard --zoom 100
start_main_window
focus "$MAIN"
xdotool key ctrl+p
wait_for_window 'Sélectionner les paires de lettres' >/dev/null
"$CLOSE_WINDOW" "$MAIN" || fail "the close request could not be sent"
wait_for_exit
echo "close-over-plugboard: the program ended with status 0"

# ---- The panes and the drawn controls by mouse: select part of the output pane and copy it,
# paste it into the plaintext pane to decipher it, turn two rotors with their thumbwheels.
start_program clipboard --zoom 100
start_main_window
MENU_BAR=$(( $(xwininfo -id "$MAIN" | sed -n 's/^ *Height: *//p') - 434 ))
# at ID X Y: pixel (X, Y) of the main window's client area below the menu bar.
at() { echo "$2 $(( $3 + MENU_BAR ))"; }
drag() {  # drag ID X1 Y1 X2 Y2: the left button held from one point to the other
    xdotool mousemove --window "$1" --sync $(at "$1" "$2" "$3") mousedown 1
    xdotool mousemove --window "$1" --sync $(at "$1" $(( ($2 + $4) / 2 )) $(( ($3 + $5) / 2 )))
    xdotool mousemove --window "$1" --sync $(at "$1" "$4" "$5") mouseup 1
}
# pane_command ID X Y ITEM: the context menu of the pane at (X, Y), its ITEM-th command.
pane_command() {
    local downs=()
    for _ in $(seq "$4"); do downs+=(Down); done
    xdotool mousemove --window "$1" --sync $(at "$1" "$2" "$3") click 3
    choose_from_menu "${downs[@]}"
}
focus "$MAIN"
xdotool type --delay 30 "${FIRST_TEXT}monde"
mapfile -t TYPED < <("$EXPECTED" B 1,2,3 AAA AAA - "${FIRST_TEXT}monde")
[ "${TYPED[0]:0:5}" = "${START[0]}" ] || fail "the model does not begin ${FIRST_TEXT}monde with ${START[0]}"
# The output pane's first group, dragged over from its first letter to the space after it.
drag "$MAIN" 402 233 439 233
pane_command "$MAIN" 470 300 1   # "Copier"
focus "$MAIN"
xdotool key ctrl+a               # positions A A A
click "$MAIN" 440 $(( 172 + MENU_BAR ))  # "Effacer" of the plaintext pane
click "$MAIN" 440 $(( 372 + MENU_BAR ))  # "Effacer" of the output pane
# The pasted letters play on a timer due a millisecond later: it has fired by the time the
# save dialog, opened after it, takes the name typed into it.
pane_command "$MAIN" 470 100 3   # "Coller et chiffrer"
menu Down Down Down Down         # "Enregistrer texte chiffré"
save_through_dialog 'Save Cyphertext' colle
expect_file "$FOLDER/colle.cyp" "${FIRST_TEXT^^}$CRLF"

focus "$MAIN"
xdotool key ctrl+a
click "$MAIN" 440 $(( 372 + MENU_BAR ))
drag "$MAIN" 213 130 213 103     # the right rotor's wheel up by three letters: D
xdotool mousemove --window "$MAIN" --sync $(at "$MAIN" 174 114) click 5 click 5  # middle back two: Y
focus "$MAIN"
xdotool type --delay 30 "$FIRST_TEXT"
mapfile -t TURNED < <("$EXPECTED" B 1,2,3 AAA AYD - "$FIRST_TEXT")
menu Down Down Down Down
save_through_dialog 'Save Cyphertext' molettes
expect_file "$FOLDER/molettes.cyp" "${TURNED[0]}$CRLF"
focus "$MAIN"
xdotool key ctrl+x
wait_for_exit
echo "clipboard: a group selected and copied from the output pane deciphers when pasted; the thumbwheels turn their rotors"

# ---- The zoom factor: picked from the screen (1280 x 1024 here: 150 %) or given by hand. The
# windows grow by the factor, and a picture of the main window at each size is left in the
# artifacts. A zoom at which the largest window (the Cryptanalyse window, 652 pixels high with
# its frame at 100 %) would not fit is lowered to the largest that fits, 157 % here, and said.
window_width() { xwininfo -id "$1" | sed -n 's/^ *Width: *//p'; }
for zoom in auto 100 125 400; do
    if [ "$zoom" = auto ]; then start_program zoom-auto; else start_program "zoom-$zoom" --zoom "$zoom"; fi
    # The splash (358 pixels wide at 100 %), the main window (589) and a dialog (the plugboard,
    # 398) grow alike.
    for window in splash main plugboard; do
        case $window in
            splash) id=$(wait_for_window ' Simulateur ENIGMA Vexmal') base=358 ;;
            main) start_main_window; id=$MAIN base=589 ;;
            plugboard)
                focus "$MAIN"
                xdotool key ctrl+p
                id=$(wait_for_window 'Sélectionner les paires de lettres') base=398 ;;
        esac
        drawn=${zoom/auto/150}
        drawn=${drawn/400/157}
        expected=$(( base * drawn / 100 ))
        width=$(window_width "$id")
        [ $((width - expected)) -ge -1 ] && [ $((width - expected)) -le 1 ] ||
            fail "the $window window is $width pixels wide at zoom $zoom, not $expected"
    done
    focus "$id"
    xdotool key Escape
    wait_until_hidden "$id" "the plugboard"
    focus "$MAIN"
    xdotool type --delay 20 "$SECOND_TEXT"
    import -window "$MAIN" "$ARTIFACTS/main-window-zoom-$zoom.png" 2>/dev/null || true
    xdotool key ctrl+x
    wait_for_exit
    said=no
    grep -q "à 400 %, les fenêtres ne tiennent pas sur l'écran ; elles sont dessinées à 157 %" \
        "$ARTIFACTS/$RUN_NAME.log" && said=yes
    [ "$said" = "$([ "$zoom" = 400 ] && echo yes || echo no)" ] ||
        fail "at zoom $zoom the program said $said about a zoom too large for the screen"
done
echo "zoom: the splash, the main window and the plugboard are 150 % large when picked from the screen, as large as asked where that fits, and lowered with a word where it does not"
