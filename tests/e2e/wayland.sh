#!/usr/bin/env bash
# The window under Wayland, on a private Weston.
#
# wayland.sh PROGRAM BUILD_DIR: Weston's headless backend. Only the picture shows, the desktop's
# colour everywhere outside the outline (no key colour, no black or grey rectangle); the input
# region the compositor is given is the outline itself; at 200 % the outline is cut as the 1x key
# scaled; SIGTERM and SIGINT close the window as its Close command does, with status 0. The
# headless backend has no input devices: the start scale takes the zoom's path to a new outline.
#
# wayland.sh PROGRAM BUILD_DIR input: Weston's X11 backend in a private Xvfb, for input through
# xdotool. The pointer, brought in from the desktop along a row across the cut-out corner, enters
# the window at the first step on its outline. A drag by the picture is handed to the compositor,
# which moves the window by the pointer's way; Ctrl+plus twice gives 150 %, still cut to the
# outline; Ctrl+0 gives back 100 %; Esc closes the window with status 0.
#
# wayland.sh PROGRAM BUILD_DIR exit [CYCLES]: on the X11 backend as well, CYCLES (10) starts, each
# zoomed once by Ctrl+plus and closed, in turn by Esc and by SIGTERM: each ends within 5 s with
# status 0, after the window was destroyed. Qt's own Wayland teardown can hang for good after such
# a session (now and then on a busy 2-core machine); the program leaves it out. A longer run by
# hand: E2E_LIMIT=900 bash wayland.sh PROGRAM BUILD_DIR exit 50.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
MODE="${3:-headless}"

command -v weston >/dev/null || fail "weston is not installed"
command -v weston-screenshooter >/dev/null || fail "weston-screenshooter is not installed"
# The program must not fall back to an X server, the test's own included.
unset DISPLAY

# --- the compositor -----------------------------------------------------------------------------

WAYLAND_SOCKET_NAME="wzornik-e2e-$$"

# Starts Weston headless on a private socket, with the desktop in $ROOT_COLOUR and no panel, so
# every pixel that is not the window is that colour. --debug lets weston-screenshooter capture.
start_weston() {
    cat >"$E2E_DIR/weston.ini" <<EOF
[core]
idle-time=0

[shell]
background-color=0xff${ROOT_COLOUR:1}
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
EOF
    local backend=headless-backend.so
    [ "$MODE" = headless ] || backend=x11-backend.so
    env ${WESTON_DISPLAY:+DISPLAY="$WESTON_DISPLAY"} weston --backend="$backend" --use-pixman --socket="$WAYLAND_SOCKET_NAME" --debug \
        --config="$E2E_DIR/weston.ini" --width="$SCREEN_W" --height="$SCREEN_H" \
        >"$E2E_DIR/weston.log" 2>&1 &
    E2E_PIDS+=("$!")
    export WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME"
    wait_until 30 "Weston's socket" test -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME"
    # The shell's client draws the desktop a moment after the socket opens.
    wait_until 30 "the desktop in its colour" desktop_shown
}

desktop_shown() {
    shot desktop 2>/dev/null || return 1
    [ "$(desktop_pixels desktop)" -eq "$((SCREEN_W * SCREEN_H))" ]
}

# shot NAME: the whole screen through weston-screenshooter, which writes into its working folder.
shot() {
    local folder="$E2E_DIR/screenshooter" file
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && timeout 20 weston-screenshooter) >>"$E2E_DIR/screenshooter.log" 2>&1 || return 1
    file="$(find "$folder" -name '*.png' | head -n 1)"
    [ -n "$file" ] || return 1
    if [ "$MODE" = headless ]; then
        mv "$file" "$SHOTS/$1.png"
    else
        # Weston draws the pointer, parked in the screen's top-left corner between moves.
        convert "$file" -fill "$ROOT_COLOUR" -draw "rectangle 0,0 $POINTER_BOX" "$SHOTS/$1.png"
    fi
}
POINTER_BOX="39,39"
park() { xdotool mousemove 0 0; }

# not_desktop NAME OUT: white where the screenshot is not the desktop's colour, black elsewhere.
not_desktop() {
    convert "$SHOTS/$1.png" \( +clone -fill "$ROOT_COLOUR" -colorize 100 \) \
        -compose difference -composite -colorspace gray -threshold 0 "$SHOTS/$2.png"
}
# desktop_pixels NAME: pixels of the whole screenshot in the desktop's colour.
desktop_pixels() {
    not_desktop "$1" "$1-drawn"
    convert "$SHOTS/$1-drawn.png" -negate -precision 12 -format '%[fx:round(mean*w*h)]' info:
}

# --- the program --------------------------------------------------------------------------------

# start_wayland_program PERCENT NAME: starts the program at that scale with the Wayland requests
# it makes logged, and waits for its window to be drawn and still, kept as NAME. Sets PROGRAM_PID.
start_wayland_program() {
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$WZORNIK" --scale "$1" \
        >"$E2E_DIR/program-$1.log" 2>"$E2E_DIR/wayland-$1.log" &
    PROGRAM_PID=$!
    E2E_PIDS+=("$PROGRAM_PID")
    wait_until 60 "the window drawn on the desktop" window_drawn "$1"
    wayland_settle "$2"
}

# At least the drawn part of the window at that scale differs from the desktop.
window_drawn() {
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before showing its window"
    shot probe || return 1
    local drawn=$((SCREEN_W * SCREEN_H - $(desktop_pixels probe)))
    [ "$drawn" -ge "$((VISIBLE_1X * $1 * $1 / 10000))" ]
}

# wayland_settle NAME: waits until two screenshots in a row are the same, kept as NAME.
wayland_settle() {
    local deadline=$((SECONDS + 30))
    shot settle-a || fail "weston-screenshooter made no screenshot"
    while :; do
        sleep 0.3
        shot settle-b || fail "weston-screenshooter made no screenshot"
        [ "$(pixels_differing settle-a settle-b)" -gt 40 ] || break
        [ "$SECONDS" -lt "$deadline" ] || fail "the window kept changing for 30s"
        mv "$SHOTS/settle-b.png" "$SHOTS/settle-a.png"
    done
    mv "$SHOTS/settle-b.png" "$SHOTS/$1.png"
}

# The compositor places the window itself. find_window NAME PERCENT sets WX and WY from the box
# of what is not desktop in the screenshot, which must be the picture's drawn box at that scale.
find_window() {
    local box w h x y
    not_desktop "$1" "$1-drawn"
    box="$(convert "$SHOTS/$1-drawn.png" -format '%@' info:)"
    read -r w h x y <<<"$(tr 'x+' '  ' <<<"$box")"
    read -r PW PH PX PY <<<"$(tr 'x+' '  ' <<<"$PICTURE_BOX")"
    local s="$2"
    if [ "$w" -ne "$((PW * s / 100))" ] || [ "$h" -ne "$((PH * s / 100))" ]; then
        fail "what is drawn at $s % is ${w}x${h}, the picture's drawing $((PW * s / 100))x$((PH * s / 100))"
    fi
    WX=$((x - PX * s / 100))
    WY=$((y - PY * s / 100))
    log "the window at $s % stands at $WX,$WY"
}

# The input region the program last gave its surface, drawn white on black at the window's size:
# the rectangles of the wl_region named in the last set_input_region.
input_region() {
    local log="$1" out="$2" w="$3" h="$4" draw
    draw="$(awk '
        /wl_compositor@[0-9]+\.create_region\(new id wl_region@/ {
            id = $0; sub(/.*new id wl_region@/, "", id); sub(/\).*/, "", id); rects[id] = ""
        }
        /-> wl_region@[0-9]+\.add\(/ {
            id = $0; sub(/.*wl_region@/, "", id); sub(/\..*/, "", id)
            args = $0; sub(/.*add\(/, "", args); sub(/\).*/, "", args); gsub(/ /, "", args)
            split(args, a, ",")
            rects[id] = rects[id] sprintf("rectangle %d,%d %d,%d ", a[1], a[2], a[1] + a[3] - 1, a[2] + a[4] - 1)
        }
        /-> wl_surface@[0-9]+\.set_input_region\(wl_region@/ {
            id = $0; sub(/.*set_input_region\(wl_region@/, "", id); sub(/\).*/, "", id); last = rects[id]
        }
        END { print last }' "$log")"
    [ -n "$draw" ] || fail "the program set no input region ($log)"
    convert -size "${w}x${h}" xc:black -fill white -draw "$draw" "$SHOTS/$out.png"
}

# --- the checks ---------------------------------------------------------------------------------

picture="$E2E_SOURCE_DIR/content/pictures/Tlo.bmp"
expected_outline key-1x
# The picture's drawn pixels (not key) and their box, in picture pixels.
convert "$SHOTS/key-1x.png" -negate "$SHOTS/drawn-1x.png"
PICTURE_BOX="$(convert "$SHOTS/drawn-1x.png" -format '%@' info:)"
VISIBLE_1X="$(convert "$SHOTS/drawn-1x.png" -precision 12 -format '%[fx:round(mean*w*h)]' info:)"
KEY_1X=$((WINDOW_W * WINDOW_H - VISIBLE_1X))
FUCHSIA_FX='r>0.9 && g<0.1 && b>0.9'

if [ "$MODE" != headless ]; then
    start_x
    WESTON_DISPLAY="$DISPLAY"
    xdotool() { DISPLAY="$WESTON_DISPLAY" command xdotool "$@"; }
    unset DISPLAY
    xdotool mousemove 0 0
fi
start_weston
if [ "$MODE" = input ]; then
    # Weston's X11 backend moves its own pointer by the steps between the X pointer's places, and
    # it often loses the first step after its start: its pointer stays put, then lags behind the
    # X pointer by that step for good (seen here in 12 of 18 starts, with no program running).
    # A step off the corner and back puts the two together either way, since there the
    # compositor's pointer stops at the screen's edge.
    xdotool mousemove 1 1
    xdotool mousemove 0 0
fi

# wayland_cut NAME PERCENT: the window at that scale cut as the 1x key scaled as a mask (one pixel
# of slack at the edges), with no fuchsia-tinted pixel along the outline; prints "WRONG TINTED".
convert "$picture" -depth 8 "$SHOTS/picture.ppm"
key_rgb="$(convert "$picture" -crop 1x1+0+0 -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')"
root_rgb="$(printf '%d %d %d' "0x${ROOT_COLOUR:1:2}" "0x${ROOT_COLOUR:3:2}" "0x${ROOT_COLOUR:5:2}")"
wayland_cut() {
    convert "$SHOTS/$1.png" -depth 8 "$SHOTS/$1.ppm"
    # shellcheck disable=SC2086
    python3 "$(dirname "${BASH_SOURCE[0]}")/density_check.py" "$SHOTS/$1.ppm" "$SHOTS/picture.ppm" \
        $key_rgb "$(awk -v p="$2" 'BEGIN { print p / 100 }')" $root_rgb "$WX" "$WY" - "0 0 0 0" |
        awk '{ v[$1] = $2 } END { print v["cut-wrong"], v["fuchsia"] }'
}

if [ "$MODE" = exit ]; then
    cycles="${4:-10}"
    # The window drawn and given the keyboard, so that the keys reach it.
    ready_for_keys() {
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before showing its window"
        grep -Eq 'wl_surface@[0-9]+\.attach\(wl_buffer@' "$exit_log" &&
            grep -Eq 'wl_keyboard@[0-9]+\.enter\(' "$exit_log"
    }
    input_regions() { grep -Ec -- '-> wl_surface@[0-9]+\.set_input_region\(' "$exit_log" || true; }
    more_input_regions_than() { [ "$(input_regions)" -gt "$1" ]; }
    for ((cycle = 1; cycle <= cycles; cycle++)); do
        # A log of its own for each start: the program opens it after this shell goes on, which
        # must not read the last start's log meanwhile.
        exit_log="$E2E_DIR/wayland-exit-$cycle.log"
        env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$WZORNIK" \
            >"$E2E_DIR/program-exit-$cycle.log" 2>"$exit_log" &
        PROGRAM_PID=$!
        E2E_PIDS+=("$PROGRAM_PID")
        wait_until 60 "the window drawn and given the keyboard (cycle $cycle)" ready_for_keys
        # A zoom first: a new size, outline and buffers, after which the hang was seen.
        regions="$(input_regions)"
        xdotool key ctrl+plus
        wait_until 30 "the zoomed window's new outline (cycle $cycle)" more_input_regions_than "$regions"
        if ((cycle % 2)); then
            how=Esc
            xdotool key Escape
        else
            how=SIGTERM
            kill -TERM "$PROGRAM_PID"
        fi
        deadline=$((SECONDS + 5)) closed_at="$EPOCHREALTIME"
        until program_gone; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                # Where it hangs, for the artifacts.
                ! command -v gdb >/dev/null ||
                    timeout 30 gdb -p "$PROGRAM_PID" -batch -ex 'thread apply all bt' \
                        >"$E2E_DIR/hang-backtrace.txt" 2>&1
                fail "cycle $cycle of $cycles: the program did not end within 5 s of $how"
            fi
            sleep 0.05
        done
        EXIT_STATUS=0
        wait "$PROGRAM_PID" || EXIT_STATUS=$?
        forget_pid "$PROGRAM_PID"
        [ "$EXIT_STATUS" -eq 0 ] || fail "cycle $cycle of $cycles: $how ended the program with status $EXIT_STATUS"
        grep -q 'xdg_toplevel@[0-9]*\.destroy()' "$exit_log" ||
            fail "cycle $cycle of $cycles: the program ended without destroying its window"
        rm -f "$exit_log" "$E2E_DIR/program-exit-$cycle.log"
        log "cycle $cycle: $how, ended after $(awk -v a="$closed_at" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s with status 0"
    done
    log "$cycles starts, zoomed and closed in turn by Esc and SIGTERM: each ended within 5 s with status 0"
    exit 0
fi

if [ "$MODE" = input ]; then
    input_checks() {
        start_wayland_program 100 start
        find_window start 100
        # The pointer comes in as a hand brings it: from the desktop left of the window along
        # one row, in steps of 2 pixels, across the cut-out corner (key) and onto the picture.
        # Weston tells the program at the first step its input region takes, and says where: that
        # must be the first step on the outline, none in the key area. So a wrong input region
        # shows (an entry early, late or never), and so would a compositor whose pointer is not
        # where the X pointer is (the X11 backend moves its own pointer by the X pointer's steps).
        local row=20 step=2 x first_inside=""
        local key_row
        key_row="$(convert "$SHOTS/key-1x.png" -crop "${WINDOW_W}x1+0+$row" -depth 8 txt:- |
            awk 'NR > 1 { printf "%s", ($2 ~ /^\(255,/ ? "K" : "-") }')"
        [ "${key_row:0:1}" = K ] || fail "the picture's row $row does not start in the key area"
        for ((x = 0; x < 100; x += step)); do
            [ "${key_row:x:1}" = K ] || { first_inside="$x"; break; }
        done
        [ -n "$first_inside" ] || fail "the picture's row $row has no outline within 100 pixels"
        for ((x = (WX >= 12 ? -12 : -WX); x <= first_inside + 20; x += step)); do
            xdotool mousemove $((WX + x)) $((WY + row))
        done
        local deadline=$((SECONDS + 30))
        until protocol_shows 'wl_pointer@[0-9]+\.enter\('; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                # For the artifacts: where X has its pointer, what Weston shows where, and what
                # the program's threads do (whether it still reads from the compositor).
                xdotool getmouselocation >"$E2E_DIR/x-pointer.txt" 2>&1 || true
                timeout 10 weston-debug scene-graph >"$E2E_DIR/weston-scene-graph.txt" 2>&1 || true
                ! command -v gdb >/dev/null ||
                    timeout 30 gdb -p "$PROGRAM_PID" -batch -ex 'thread apply all bt' \
                        >"$E2E_DIR/program-backtrace.txt" 2>&1 || true
                fail "the pointer brought over the window from the desktop never entered it"
            fi
            sleep 0.1
        done
        local entered
        entered="$(grep -Eom1 'wl_pointer@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+, [-0-9.]+, [-0-9.]+' \
            "$E2E_DIR/wayland-100.log" | awk -F', ' '{ printf "%d,%d", $3, $4 }')"
        [ "$entered" = "$first_inside,$row" ] ||
            fail "the pointer entered the window at $entered, not at $first_inside,$row, the first step on its outline"
        log "the pointer entered the window at $entered, its first step past the key area"

        # A press on the picture, away from every control, and a move: the compositor moves the
        # window by the pointer's way, here to where the window has room at 150 %.
        # Each step waits for the program to have seen the one before in its protocol log, not
        # for a fixed time, which a busy machine outran: the press and the program's request to
        # move.
        local grab_x=60 grab_y=60 before_x="$WX" before_y="$WY"
        local dx=$(((100 - WX) / 6 * 6)) dy=$(((80 - WY) / 6 * 6))
        for y in $(seq $((row + step)) "$step" "$grab_y"); do
            xdotool mousemove $((WX + first_inside + 20 + (grab_x - first_inside - 20) * (y - row) / (grab_y - row))) $((WY + y))
        done
        xdotool mousedown 1
        wait_until 30 "the press reaching the program" protocol_shows 'wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 272, 1\)'
        wait_until 30 "the program asking the compositor to move" protocol_shows '-> xdg_toplevel@[0-9]+\.move\('
        for _ in 1 2 3 4 5 6; do
            xdotool mousemove_relative -- $((dx / 6)) $((dy / 6))
            sleep 0.05
        done
        sleep 0.3
        xdotool mouseup 1
        park
        wayland_settle dragged
        find_window dragged 100
        if [ "$WX" -ne $((before_x + dx)) ] || [ "$WY" -ne $((before_y + dy)) ]; then
            fail "dragged by $dx,$dy the window went from $before_x,$before_y to $WX,$WY"
        fi
        log "dragged by $dx,$dy: the compositor moved the window with the pointer"

        xdotool key ctrl+plus
        sleep 0.3
        xdotool key ctrl+plus
        wait_until 30 "the window at 150 %" drawn_at 150
        wayland_settle zoomed
        find_window zoomed 150
        local wrong tinted
        read -r wrong tinted <<<"$(wayland_cut zoomed 150)"
        [ "$wrong" -eq 0 ] || fail "$wrong pixels of the 150 % window cut otherwise than the 1x key scaled"
        [ "$tinted" -eq 0 ] || fail "$tinted fuchsia-tinted pixels along the 150 % outline"
        log "Ctrl+plus twice: 150 %, cut to the outline, $tinted fuchsia-tinted"

        xdotool key ctrl+0
        wait_until 30 "the window back at 100 %" drawn_at 100
        wayland_settle original
        find_window original 100
        seen_outline original seen-back
        wrong="$(pixels_differing key-1x seen-back)"
        [ "$wrong" -eq 0 ] || fail "$wrong pixels of the window back at 100 % cut otherwise than the key"

        xdotool key Escape
        wait_exit
        [ "$EXIT_STATUS" -eq 0 ] || fail "Esc ended the program with status $EXIT_STATUS, not 0"
        log "Ctrl+0 gave back 100 %; Esc closed the window with status 0"

        # Started at 300 %, which the 1024 x 768 screen cannot hold, the window stops at 200 %,
        # wholly on the screen, its two scroll bars alike. Read over AT-SPI as a screen reader
        # does: Tab reaches the four buttons in their row's order, and a click on the
        # magnifier puts what is typed into the query box.
        start_accessibility_bus
        env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$WZORNIK" --scale 300 \
            >"$E2E_DIR/program-300.log" 2>"$E2E_DIR/wayland-300.log" &
        PROGRAM_PID=$!
        E2E_PIDS+=("$PROGRAM_PID")
        wait_until 60 "the window started at 300 % drawn at 200 %" drawn_at 200
        wayland_settle fitted
        find_window fitted 200
        [ "$WX" -ge 0 ] && [ "$WY" -ge 0 ] && [ $((WX + WINDOW_W * 2)) -le "$SCREEN_W" ] &&
            [ $((WY + WINDOW_H * 2)) -le "$SCREEN_H" ] || fail "the window at 200 % is not wholly on the screen"
        local list_bar sheet_bar
        list_bar="$(scroll_bar_width fitted "$(scale_box 2 "$LIST_BOX")")"
        sheet_bar="$(scroll_bar_width fitted "$(scale_box 2 "$SHEET_BOX")")"
        [ "$list_bar" -ge 20 ] && [ "$sheet_bar" -eq "$list_bar" ] ||
            fail "at 200 % the sheet's scroll bar is $sheet_bar pixels wide, the topic list's $list_bar"
        DISPLAY="$WESTON_DISPLAY" atspi tab-order Szukaj Drukuj Pomoc Zamknij
        read -r x y <<<"$(centre "$(scale_box 2 "$BUTTON_SZUKAJ_BOX")")"
        xdotool mousemove $((WX + x)) $((WY + y))
        xdotool click 1
        park
        # Weston's keymap is its own: the letters are ASCII.
        xdotool type --delay 30 energia
        DISPLAY="$WESTON_DISPLAY" atspi query energia
        kill -TERM "$PROGRAM_PID"
        wait_exit
        [ "$EXIT_STATUS" -eq 0 ] || fail "SIGTERM ended the program at 200 % with status $EXIT_STATUS, not 0"
        log "300 % stopped at 200 %, wholly on the screen; scroll bars alike, Tab order and query box as under X11"
    }
    # protocol_shows PATTERN: the program at 100 % has logged a Wayland message matching it.
    protocol_shows() { grep -Eq -- "$1" "$E2E_DIR/wayland-100.log"; }
    # What is drawn has the size of the picture's drawing at that scale.
    drawn_at() {
        shot probe || return 1
        not_desktop probe probe-drawn
        local box w h
        box="$(convert "$SHOTS/probe-drawn.png" -format '%@' info:)"
        read -r w h _ _ <<<"$(tr 'x+' '  ' <<<"$box")"
        read -r PW PH _ _ <<<"$(tr 'x+' '  ' <<<"$PICTURE_BOX")"
        [ "$w" -eq "$((PW * $1 / 100))" ] && [ "$h" -eq "$((PH * $1 / 100))" ]
    }
    input_checks
    exit 0
fi

# At 100 %: the key area shows the desktop, pixel for pixel the picture's key.
start_wayland_program 100 start
find_window start 100
seen_outline start seen-1x
wrong="$(pixels_differing key-1x seen-1x)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the window cut otherwise than the picture's key"
# Nothing of the key colour, nothing black or grey where the window is cut out.
fuchsia="$(count start "0 0 $WINDOW_W $WINDOW_H" "$FUCHSIA_FX")"
[ "$fuchsia" -eq 0 ] || fail "$fuchsia pixels of the key colour in the window's rectangle"
log "100 %: $KEY_1X key pixels, all showing the desktop; $fuchsia of the key colour"

# Inside, the picture: where no control covers it, every pixel is the picture's own.
crop start "0 0 $WINDOW_W $WINDOW_H" window-1x
covers=()
# The top bar from the first button to the last holds the buttons and the name in labels.
read -r bar_x bar_y _ _ <<<"$BUTTON_SZUKAJ_BOX"
read -r x y w h <<<"$BUTTON_ZAMKNIJ_BOX"
bar="$bar_x $bar_y $((x + w - bar_x)) $((y + h - bar_y))"
for box in "$SHEET_BOX" "$LIST_BOX" "$TITLE_BOX" "$bar"; do
    read -r x y w h <<<"$box"
    covers+=(-draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
done
convert "$SHOTS/drawn-1x.png" -fill black "${covers[@]}" "$SHOTS/uncovered.png"
convert "$SHOTS/window-1x.png" "$picture" -compose difference -composite -colorspace gray \
    -threshold 0 "$SHOTS/uncovered.png" -compose multiply -composite "$SHOTS/unlike-picture.png"
unlike="$(convert "$SHOTS/unlike-picture.png" -precision 12 -format '%[fx:round(mean*w*h)]' info:)"
uncovered="$(convert "$SHOTS/uncovered.png" -precision 12 -format '%[fx:round(mean*w*h)]' info:)"
[ "$unlike" -eq 0 ] || fail "$unlike of the $uncovered picture pixels no control covers are not the picture's"
log "100 %: all $uncovered picture pixels outside the controls are the picture's"

# The input region is the outline: the window takes no input where it is cut out.
input_region "$E2E_DIR/wayland-100.log" input-1x "$WINDOW_W" "$WINDOW_H"
wrong="$(pixels_differing drawn-1x input-1x)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the input region differ from the outline"
log "100 %: the input region is the outline, $VISIBLE_1X pixels"

# SIGTERM is a close of the window, as its Close command: the program ends with status 0.
kill -TERM "$PROGRAM_PID"
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "SIGTERM ended the program with status $EXIT_STATUS, not 0"
grep -q 'xdg_toplevel@[0-9]*\.destroy()' "$E2E_DIR/wayland-100.log" ||
    fail "the program ended without destroying its window"

# At 200 %: the new outline gets the same treatment, cut as the 1x key scaled as a mask, with
# no key colour anywhere and the input region the same shape.
start_wayland_program 200 large
find_window large 200
big_w=$((WINDOW_W * 2)) big_h=$((WINDOW_H * 2))
convert "$SHOTS/key-1x.png" -sample 200% "$SHOTS/key-2x.png"
crop large "0 0 $big_w $big_h" window-2x
convert "$SHOTS/window-2x.png" -fill black +opaque "$ROOT_COLOUR" -fill white -opaque "$ROOT_COLOUR" \
    "$SHOTS/seen-2x.png"
wrong="$(pixels_differing key-2x seen-2x)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the 200 % window cut otherwise than the 1x key scaled"
read -r _ tinted <<<"$(wayland_cut large 200)"
[ "$tinted" -eq 0 ] || fail "$tinted fuchsia-tinted pixels along the 200 % outline"
fuchsia="$(count large "0 0 $big_w $big_h" "$FUCHSIA_FX")"
[ "$fuchsia" -eq 0 ] || fail "$fuchsia pixels of the key colour in the 200 % window's rectangle"
log "200 %: $((KEY_1X * 4)) key pixels, all showing the desktop; $fuchsia of the key colour, $tinted tinted"
convert "$SHOTS/key-2x.png" -negate "$SHOTS/drawn-2x.png"
input_region "$E2E_DIR/wayland-200.log" input-2x "$big_w" "$big_h"
wrong="$(pixels_differing drawn-2x input-2x)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the 200 % input region differ from the outline"

kill -INT "$PROGRAM_PID"
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "SIGINT ended the program with status $EXIT_STATUS, not 0"
log "SIGTERM and SIGINT closed the window with status 0"
