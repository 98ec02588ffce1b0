# Helpers of the end-to-end tests, sourced by each test script. They drive the built program
# as a person would: on a private X server, with a private print queue and link handler, through
# xdotool input, and judge it by screenshots read pixel by pixel.
#
# Every test starts what it needs and stops it at exit; nothing is shared with other tests or with
# the machine, except the one per-run cups-pdf setting that cups-pdf only reads from /etc/cups.
set -euo pipefail

E2E_SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
E2E_NAME="$(basename "${BASH_SOURCE[1]:-e2e}" .sh)"
E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/wzornik-e2e.XXXXXX")"
SHOTS="$E2E_DIR/shots"
mkdir -p "$SHOTS"
E2E_PIDS=()
E2E_CUPS_PDF_CONF=""
E2E_CUPS_PPD=""
E2E_WATCHDOG=""
E2E_AT_EXIT=()

# The desktop behind the window: a colour that neither the picture nor any control uses, so a
# pixel of this colour inside the window's rectangle is one cut out of the window.
ROOT_COLOUR="${E2E_ROOT_COLOUR:-#1F7A6B}"

# The screen of the tests; the window is centred on it.
SCREEN_W=1024
SCREEN_H=768

# The window's size and its control boxes in window coordinates ("x y w h"), from the form table
# the window is built from (written into the build folder, the scripts' second argument).
E2E_FORM_TABLE="${2:-}/window/form-table.sh"
[ -f "$E2E_FORM_TABLE" ] || { echo "FAIL: no form table at $E2E_FORM_TABLE" >&2; exit 1; }
# shellcheck source=/dev/null
source "$E2E_FORM_TABLE"

log() { printf '%s\n' "$*" >&2; }
fail() {
    log "FAIL: $*"
    exit 1
}
# CTest reports exit status 77 as skipped.
skip() {
    log "SKIP: $*"
    exit 77
}

e2e_cleanup() {
    local status=$? i pid
    trap - EXIT INT TERM
    [ -z "$E2E_WATCHDOG" ] || kill "$E2E_WATCHDOG" 2>/dev/null || true
    for ((i = ${#E2E_AT_EXIT[@]} - 1; i >= 0; i--)); do
        "${E2E_AT_EXIT[$i]}" || true
    done
    # Stop what we started, last first, and give each a few seconds before forcing it.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid="${E2E_PIDS[$i]}"
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -z "$E2E_CUPS_PDF_CONF" ] || rm -f "$E2E_CUPS_PDF_CONF"
    # A failed run keeps its screenshots and logs for whoever looks into it.
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -n "${E2E_ARTIFACTS:-}" ]; then
        rm -rf "$E2E_ARTIFACTS"
        mkdir -p "$E2E_ARTIFACTS"
        cp -r "$SHOTS" "$E2E_DIR"/*.log "$E2E_DIR"/*.txt "$E2E_ARTIFACTS"/ 2>/dev/null || true
        [ ! -d "$E2E_DIR/cups/log" ] || cp -r "$E2E_DIR/cups/log" "$E2E_ARTIFACTS/cups-log" || true
        log "screenshots and logs kept in $E2E_ARTIFACTS"
    fi
    rm -rf "$E2E_DIR"
    exit "$status"
}
trap e2e_cleanup EXIT
# at_exit FUNCTION: runs a function of the test at exit, before the processes are stopped.
at_exit() { E2E_AT_EXIT+=("$1"); }
trap 'log "FAIL: $E2E_NAME stopped by a signal (its time limit is ${E2E_LIMIT:-240}s)"; exit 130' INT TERM

# A test that hangs is ended by itself well before CTest's own timeout, so its cleanup still runs.
# The timer keeps none of the test's output open (CTest waits for that to close) and goes with
# the watchdog when the test ends first.
e2e_watchdog() {
    local seconds="$1"
    (
        trap '[ -z "${timer:-}" ] || kill "$timer" 2>/dev/null; exit 0' TERM
        sleep "$seconds" &
        timer=$!
        wait "$timer"
        kill -TERM $$
    ) </dev/null >/dev/null 2>&1 &
    E2E_WATCHDOG=$!
}
e2e_watchdog "${E2E_LIMIT:-240}"

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds}s for $what"
        sleep 0.1
    done
}

# A private home, so the program and the tools it starts see no settings of the machine's users.
export HOME="$E2E_DIR/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No desktop environment: Qt then hands links to xdg-open, and xdg-open to the default handler.
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
unset BROWSER DBUS_SESSION_BUS_ADDRESS PRINTER LPDEST CUPS_SERVER
export LC_ALL=C.UTF-8
# The checks in python import a module beside them: no byte code left in the source tree.
export PYTHONDONTWRITEBYTECODE=1

# --- the X server -------------------------------------------------------------------------------

# Starts Xvfb on a free display (it picks the number itself) with a solid coloured desktop.
start_x() {
    local number_file="$E2E_DIR/display"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset \
        3>"$number_file" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_until 30 "the X server to start" test -s "$number_file"
    export DISPLAY=":$(head -n 1 "$number_file")"
    xsetroot -solid "$ROOT_COLOUR"
    polish_keys
}

# The Polish letters on keys of their own, as a Polish layout has them. Without them xdotool
# maps a spare key for each such letter just before it types it and takes it back just after,
# and a program that reads the new key map late drops the letter (seen under load).
polish_keys() {
    local keycode=200 pair
    for pair in "aogonek Aogonek" "cacute Cacute" "eogonek Eogonek" "lstroke Lstroke" \
        "nacute Nacute" "oacute Oacute" "sacute Sacute" "zacute Zacute" "zabovedot Zabovedot"; do
        xmodmap -e "keycode $keycode = $pair" 2>/dev/null || true
        keycode=$((keycode + 1))
    done
}

# --- the print queue ----------------------------------------------------------------------------

# Starts a cupsd of our own, listening only on a socket in the test folder, with a cups-pdf queue
# as its default printer. Its PDFs land in $PDF_DIR.
start_cups() {
    # cups-pdf's backend runs only as root, which only a cupsd started by root gives it.
    [ "$(id -u)" -eq 0 ] || skip "printing through cups-pdf needs root"
    E2E_CUPS_PPD="$(find /usr/share/ppd/cups-pdf -name 'CUPS-PDF*.ppd' 2>/dev/null | sort | head -n 1)"
    [ -n "$E2E_CUPS_PPD" ] || fail "cups-pdf is not installed (printer-driver-cups-pdf)"
    local d="$E2E_DIR/cups"
    # The filters run as the lp user: they must reach the spool and temporary folders.
    chmod 755 "$E2E_DIR"
    mkdir -p "$d"/{etc,spool,cache,state,log,client,pdf}
    mkdir -m 1777 "$d/tmp"
    cat >"$d/etc/cups-files.conf" <<EOF
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
Printcap $d/printcap
SystemGroup root
EOF
    cat >"$d/etc/cupsd.conf" <<EOF
Listen $d/cups.sock
LogLevel info
PageLogFormat %j %{job-name}
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
    # cups-pdf reads the settings of the instance named in the device URI from /etc/cups only.
    local instance="wzornik-e2e-$$"
    PDF_DIR="$d/pdf"
    E2E_CUPS_PDF_CONF="/etc/cups/cups-pdf-$instance.conf"
    printf 'Out %s\nLog %s\nLabel 1\n' "$PDF_DIR" "$d/log" >"$E2E_CUPS_PDF_CONF"

    /usr/sbin/cupsd -f -c "$d/etc/cupsd.conf" -s "$d/etc/cups-files.conf" >"$E2E_DIR/cupsd.log" 2>&1 &
    E2E_PIDS+=("$!")
    export CUPS_SERVER="$d/cups.sock"
    # The clients' own settings (lpoptions, client.conf) come from an empty folder.
    export CUPS_SERVERROOT="$d/client"
    wait_until 30 "cupsd to start" test -S "$CUPS_SERVER"
    wait_until 30 "cupsd to answer" cups_answers
    # lpadmin warns that PPD drivers are deprecated; cups-pdf has no other kind.
    lpadmin -p wzornik-pdf -E -v "cups-pdf:/$instance" -P "$E2E_CUPS_PPD" 2>/dev/null
    # cups-pdf makes its PDF from PostScript; Ghostscript's PostScript drops the fonts' mapping to
    # Unicode, pdftocairo's keeps it, so the text can be read back from the PDF.
    lpadmin -p wzornik-pdf -o pdftops-renderer-default=pdftocairo
    lpadmin -d wzornik-pdf
    lpstat -d | grep -q 'wzornik-pdf' || fail "the cups-pdf queue is not the default printer"
}

# A second queue to the same cups-pdf, "wzornik-margins", made the default printer: its driver's
# A4 printable area 57 pt (20 mm) in from every edge, as a printer with hardware margins has it.
add_margins_queue() {
    local ppd="$E2E_DIR/margins.ppd"
    sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "57 57 538 785"|' "$E2E_CUPS_PPD" >"$ppd"
    grep -q '"57 57 538 785"' "$ppd" || fail "the driver has no A4 printable area to change"
    lpadmin -p wzornik-margins -E -v "$(lpstat -v wzornik-pdf | sed 's/^[^:]*: //')" -P "$ppd" 2>/dev/null
    lpadmin -p wzornik-margins -o pdftops-renderer-default=pdftocairo
    lpadmin -d wzornik-margins
}

# The PDFs cups-pdf has written so far, one a line.
pdfs() { find "$PDF_DIR" -name '*.pdf' -type f | sort; }

# Waits for the next PDF after the N already there and prints its name, once cups-pdf has
# finished writing it (the queue is idle again).
wait_pdf() {
    local before="$1"
    wait_until 120 "a PDF from cups-pdf" more_pdfs_than "$before"
    wait_until 60 "the print queue to finish" queue_idle
    pdfs | tail -n 1
}
more_pdfs_than() { [ "$(pdfs | wc -l)" -gt "$1" ]; }
# A PDF file written to its end: a program writes the file as it goes, so one that merely exists
# may still lack its trailer.
pdf_complete() { [ -s "$1" ] && pdfinfo "$1" >/dev/null 2>&1; }
cups_answers() { lpstat -r >/dev/null 2>&1; }
queue_idle() { [ -z "$(lpstat -o 2>/dev/null)" ]; }

# --- the program's other windows -------------------------------------------------------------

# A window of the program besides the main one, named NAME, once it is shown; sets OTHER.
other_window() {
    OTHER="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$WID" | head -n 1 || true)"
    [ -n "$OTHER" ]
}
focus_other() { xdotool windowfocus --sync "$OTHER" 2>/dev/null; }
# wait_dialog NAME: waits for it, gives it the keyboard, and sets OTHER.
wait_dialog() {
    wait_until 30 "a window named $1" other_window "$1"
    # A window just mapped may not take the focus yet.
    wait_until 10 "the keyboard for the window named $1" focus_other
    sleep 0.5
}
dialog_gone() { ! xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vqx "$WID"; }

# --- the accessibility bus ---------------------------------------------------------------------

# Starts a private D-Bus session with an accessibility bus on it, and makes the program start
# with its accessibility on, so a script can read its windows as a screen reader does. Call
# before start_program.
start_accessibility_bus() {
    local tool
    for tool in dbus-launch dbus-send /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/debian-packages.txt)"
    done
    # Debian's Python, which has the AT-SPI bindings, whatever python3 comes first on the path.
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (tools/debian-packages.txt)"
    eval "$(dbus-launch --sh-syntax)"
    E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/at-spi.log" 2>&1 &
    E2E_A11Y_LAUNCHER=$!
    E2E_PIDS+=("$E2E_A11Y_LAUNCHER")
    wait_until 30 "the accessibility bus" a11y_bus_up
    at_exit stop_a11y_bus_children
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | grep -q 'unix:'
}
# The launcher's bus and the registry it activates are ours too: stopped by their ids.
stop_a11y_bus_children() {
    local pid child
    for pid in $(pgrep -P "$E2E_A11Y_LAUNCHER" 2>/dev/null || true); do
        for child in $(pgrep -P "$pid" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
        kill "$pid" 2>/dev/null || true
    done
}
# atspi CHECK ARGS...: one check of formula_check.py against the running program, bounded in
# time; its report goes to the log, and a fault fails the test.
atspi() {
    timeout 60 /usr/bin/python3 "$E2E_SOURCE_DIR/tests/e2e/formula_check.py" "$@" \
        >"$E2E_DIR/atspi.txt" 2>&1 || {
        cat "$E2E_DIR/atspi.txt" >&2
        fail "through AT-SPI: $*"
    }
    cat "$E2E_DIR/atspi.txt" >&2
}
# The texts of the message box the program shows (its labels and buttons, one a line).
message_box_text() {
    timeout 60 /usr/bin/python3 "$E2E_SOURCE_DIR/tests/e2e/dialog_text.py" 30
}

# --- the link handler ---------------------------------------------------------------------------

# Makes a recorder the default handler of web and mail links: it appends each address it is
# given to $LINKS, one a line.
setup_links() {
    LINKS="$E2E_DIR/links.txt"
    : >"$LINKS"
    local recorder="$E2E_DIR/record-link"
    cat >"$recorder" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>'$LINKS'
EOF
    chmod +x "$recorder"
    cat >"$XDG_DATA_HOME/applications/wzornik-e2e-links.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Link recorder
Exec=$recorder %u
NoDisplay=true
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;
EOF
    cat >"$XDG_CONFIG_HOME/mimeapps.list" <<EOF
[Default Applications]
x-scheme-handler/http=wzornik-e2e-links.desktop
x-scheme-handler/https=wzornik-e2e-links.desktop
x-scheme-handler/mailto=wzornik-e2e-links.desktop
EOF
}

# Number of addresses the handler has received.
links_count() { wc -l <"$LINKS"; }
more_links_than() { [ "$(links_count)" -gt "$1" ]; }

# --- the program --------------------------------------------------------------------------------

# start_program [COMMAND...]: starts the program (by default $WZORNIK) and waits for its window,
# shown with its first sheet. Sets PROGRAM_PID, WID and the window's place WX, WY, WW, WH.
start_program() {
    [ "$#" -gt 0 ] || set -- "$WZORNIK"
    "$@" >"$E2E_DIR/program.log" 2>&1 &
    PROGRAM_PID=$!
    E2E_PIDS+=("$PROGRAM_PID")
    wait_until 60 "the window named Wzornik" find_window
    read_geometry
    wait_until 60 "the sheet title in green" title_shown
    settle
}

find_window() {
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before showing its window"
    WID="$(xdotool search --onlyvisible --name '^Wzornik$' 2>/dev/null | head -n 1 || true)"
    [ -n "$WID" ]
}

read_geometry() {
    local key value
    while IFS='=' read -r key value; do
        case "$key" in
        X) WX="$value" ;;
        Y) WY="$value" ;;
        WIDTH) WW="$value" ;;
        HEIGHT) WH="$value" ;;
        esac
    done < <(xdotool getwindowgeometry --shell "$WID")
}

# window_stands_still: waits until two readings of the window's place 0.2 s apart agree.
window_stands_still() {
    local before deadline=$((SECONDS + 20))
    read_geometry
    while :; do
        before="$WX,$WY"
        sleep 0.2
        read_geometry
        [ "$WX,$WY" != "$before" ] || return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the window kept moving for 20s"
    done
}

# expect_at X Y WHAT: waits for the window to stand at (X, Y).
expect_at() {
    local deadline=$((SECONDS + 20))
    while read_geometry && [ "$WX,$WY" != "$1,$2" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$3: window at ($WX, $WY), expected ($1, $2)"
        sleep 0.1
    done
}

# The title label's text is bright green (0, 255, 0): some pixels of that colour in its area.
title_shown() {
    shot title-probe
    [ "$(count title-probe "$TITLE_BOX" 'g>0.8 && r<0.3 && b<0.3')" -ge 15 ]
}

# The search panel (grey 148) covers most of its box.
panel_shown() {
    shot panel-probe
    [ "$(count panel-probe "$PANEL_BOX" 'abs(r-0.58)<0.01 && abs(g-0.58)<0.01 && abs(b-0.58)<0.01')" -ge 5000 ]
}

# Waits for the program to end by itself and sets EXIT_STATUS. (Not in a subshell: only this
# shell can collect the status of its child.)
wait_exit() {
    wait_until 30 "the program to end" program_gone
    EXIT_STATUS=0
    wait "$PROGRAM_PID" || EXIT_STATUS=$?
    forget_pid "$PROGRAM_PID"
}
# A process that has ended is not ours to signal any more.
forget_pid() {
    local kept=() pid
    for pid in "${E2E_PIDS[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    E2E_PIDS=("${kept[@]}")
}
program_gone() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }

# --- input --------------------------------------------------------------------------------------

# click X Y [BUTTON]: a click at window coordinates.
click() {
    xdotool mousemove "$((WX + $1))" "$((WY + $2))"
    xdotool click "${3:-1}"
}
# A clear pointer: the screen's corner, off the window's controls, so no hover or hint shows.
park() { xdotool mousemove "$((SCREEN_W - 1))" "$((SCREEN_H - 1))"; }
# Two clicks at one place must not make a double click: wait out the double-click interval.
pause_clicks() { sleep 0.6; }
key() { xdotool key "$@"; }
type_text() { xdotool type --delay 30 "$1"; }

# --- screenshots --------------------------------------------------------------------------------

# scale_box FACTOR "x y w h": a 1x box of the form table on a screen FACTOR times as dense.
scale_box() {
    awk -v f="$1" '{ x = int($1 * f + 0.5); y = int($2 * f + 0.5);
        printf "%d %d %d %d\n", x, y, int(($1 + $3) * f + 0.5) - x, int(($2 + $4) * f + 0.5) - y }' <<<"$2"
}

# centre "x y w h": the box's middle point, "x y".
centre() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# shot NAME: the whole screen, as $SHOTS/NAME.png.
shot() { import -window root "$SHOTS/$1.png"; }

# crop NAME "x y w h" OUT: a box of a screenshot in window coordinates, as $SHOTS/OUT.png.
crop() {
    local x y w h
    read -r x y w h <<<"$2"
    convert "$SHOTS/$1.png" -crop "${w}x${h}+$((WX + x))+$((WY + y))" +repage "$SHOTS/$3.png"
}

# pixel NAME X Y: "r g b" of a window pixel in a screenshot.
pixel() {
    convert "$SHOTS/$1.png" -crop "1x1+$((WX + $2))+$((WY + $3))" -depth 8 txt:- |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# count NAME "x y w h" FX: pixels of the box for which the ImageMagick fx condition holds
# (r, g, b from 0 to 1).
count() {
    local x y w h
    read -r x y w h <<<"$2"
    convert "$SHOTS/$1.png" -crop "${w}x${h}+$((WX + x))+$((WY + y))" +repage \
        -fx "($3) ? 1 : 0" -precision 12 -format '%[fx:round(mean*w*h)]' info:
}

# pixels_differing A B: pixels that differ between two pictures of one size.
pixels_differing() {
    convert "$SHOTS/$1.png" "$SHOTS/$2.png" -compose difference -composite \
        -colorspace gray -threshold 0 -precision 12 -format '%[fx:round(mean*w*h)]' info:
}

# differ A B "x y w h": pixels of the box that differ between two screenshots.
differ() {
    crop "$1" "$3" diff-a
    crop "$2" "$3" diff-b
    pixels_differing diff-a diff-b
}

# scroll_bar_width NAME "x y w h": the width of the vertical scroll bar along the right side of
# the box (a list's or a view's, with its frame), in a screenshot: the run of pixels that are
# not the content's white, from the box's right edge leftwards, on the box's middle row.
scroll_bar_width() {
    local x y w h
    read -r x y w h <<<"$2"
    convert "$SHOTS/$1.png" -crop "${w}x1+$((WX + x))+$((WY + y + h / 2))" +repage -alpha off -depth 8 txt:- |
        awk 'NR > 1 { split($1, at, ","); colour[at[1]] = $3 }
            END { n = 0; for (i = '"$w"' - 1; i >= 0 && colour[i] != "#FFFFFF"; i--) n++; print n }'
}

# settle [NAME [BOX [TOLERANCE]]]: waits until the box "x y w h" (window coordinates; the whole
# window by default) stops changing, then keeps the screen as NAME (default "now"). A text caret
# may blink, so up to TOLERANCE changed pixels (default 40) still count as still.
settle() {
    local name="${1:-now}" box="${2:-0 0 $WINDOW_W $WINDOW_H}" tolerance="${3:-40}"
    local deadline=$((SECONDS + 30)) what="the window"
    [ "$#" -lt 2 ] || what="the box $box"
    shot settle-a
    while :; do
        sleep 0.3
        shot settle-b
        [ "$(differ settle-a settle-b "$box")" -gt "$tolerance" ] || break
        [ "$SECONDS" -lt "$deadline" ] || fail "$what kept changing for 30s"
        mv "$SHOTS/settle-b.png" "$SHOTS/settle-a.png"
    done
    mv "$SHOTS/settle-b.png" "$SHOTS/$name.png"
}

# wait_changed BEFORE "x y w h" WHAT [NAME]: waits until the box differs from screenshot BEFORE,
# then for the screen to settle, kept as NAME.
wait_changed() {
    local before="$1" box="$2" what="$3" name="${4:-now}"
    wait_until 60 "$what" box_changed "$before" "$box"
    settle "$name"
}
box_changed() {
    shot changed-probe
    [ "$(differ "$1" changed-probe "$2")" -gt 0 ]
}

# The 1-bit outline of the window expected from the background picture: white where the picture
# has its key colour (the colour of its top-left pixel), black elsewhere.
expected_outline() {
    local picture="$E2E_SOURCE_DIR/content/pictures/Tlo.bmp" key
    [ -f "$picture" ] || fail "no background picture at $picture"
    key="$(convert "$picture" -crop 1x1+0+0 -depth 8 txt:- | sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p')"
    convert "$picture" -fill black +opaque "$key" -fill white -opaque "$key" "$SHOTS/$1.png"
}

# The outline seen in a screenshot: white where the desktop shows through the window's rectangle.
seen_outline() {
    crop "$1" "0 0 $WINDOW_W $WINDOW_H" "$2"
    convert "$SHOTS/$2.png" -fill black +opaque "$ROOT_COLOUR" -fill white -opaque "$ROOT_COLOUR" "$SHOTS/$2.png"
}

[ -n "${WZORNIK:-}" ] || WZORNIK="${1:-}"
