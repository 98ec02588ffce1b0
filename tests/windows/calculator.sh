#!/usr/bin/env bash
# Wzornik.exe under Wine: the calculator of "Prawo Coulomba" used as a student uses it, read
# back from the clipboard, since AT-SPI does not reach a Windows program. "Elektrostatyka" shown,
# a click on the law's picture and Ctrl+K open "Oblicz"; r chosen in "Szukana" by the keys
# (Shift+Tab from the first field, End); F, q₁ and q₂ typed in, the charges in µC; "Kopiuj wynik"
# (Alt+K) puts the result on the clipboard, which Wine shares with X. k comes from "Stałe
# fizyczne" (8,98755·10⁹ N·m²/C²), and r = √(k·|q₁|·|q₂|/F):
#   - on an English Windows, F = 0,5 N (the Polish comma), q₁ = 2 µC, q₂ = 3 µC:
#     r = √(8,98755·10⁹ · 6·10⁻¹² / 0,5) m = √0,107851 m = 0,328 m;
#   - on a Polish Windows, whose own decimal separator is the comma, F = 0.4 N (a point),
#     q₁ = 1 µC, q₂ = 5 µC: r = √(8,98755·10⁹ · 5·10⁻¹² / 0,4) m = √0,112344 m = 0,335 m.
# The result reads with the comma on both. Each run first asks Windows for its decimal separator,
# so the second is known to be the Polish one.
#   calculator.sh PROGRAM HOST_BUILD (PROGRAM starts Wzornik.exe under Wine; run.sh makes it)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
command -v xclip >/dev/null || fail "xclip is missing (tools/debian-packages.txt)"

# formula_box NAME N: the box ("x y w h", window coordinates) of the Nth block of black rows
# in the sheet of a screenshot: the sheet's first heading is the first, the formula under it
# the second. The scroll bar on the right is left out.
formula_box() {
    local x y w h
    read -r x y w h <<<"$SHEET_BOX"
    w=$((w - 24))
    convert "$SHOTS/$1.png" -crop "${w}x${h}+$((WX + x))+$((WY + y))" +repage \
        -fx 'r<0.35 && g<0.35 && b<0.35 ? 1 : 0' -depth 8 txt:- |
        awk -F'[,:]' -v x0="$x" -v y0="$y" -v h="$h" -v want="$2" '
        /#FFFFFF/ {
            row[$2] = 1
            if (!($2 in left) || $1 < left[$2]) left[$2] = $1
            if (!($2 in right) || $1 > right[$2]) right[$2] = $1
        }
        END {
            # A block ends at three blank rows: a fraction'"'"'s lines stand closer than that.
            n = 0; blank = 3
            for (r = 0; r < h; r++) {
                if (!(r in row)) { blank++; continue }
                if (blank >= 3 && ++n == want) { top = r; l = left[r]; rt = right[r] }
                if (n == want) {
                    bottom = r
                    if (left[r] < l) l = left[r]
                    if (right[r] > rt) rt = right[r]
                }
                blank = 0
            }
            if (n >= want) print x0 + l, y0 + top, rt - l + 1, bottom - top + 1
        }'
}

# The X clipboard's text, empty when nobody holds it.
clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_differs() { [ "$(clipboard)" != "$1" ]; }

# The calculator's box in window coordinates, from its X window (OTHER).
calculator_box() {
    xdotool getwindowgeometry --shell "$OTHER" |
        awk -F= -v wx="$WX" -v wy="$WY" '{ v[$1] = $2 }
            END { print v["X"] - wx, v["Y"] - wy, v["WIDTH"], v["HEIGHT"] }'
}

# box_changes BEFORE "x y w h" WHAT NAME: waits until the box differs from screenshot BEFORE,
# then for it to settle, kept as NAME (the blinking caret of a field may change a handful of
# pixels).
box_changes() {
    wait_until 60 "$3" box_changed "$1" "$2"
    settle "$4" "$2"
}

# The decimal separator of the Windows the program runs on, in the prefix run.sh gives.
windows_decimal() {
    timeout 60 "$E2E_SOURCE_DIR/tools/windows/wine.sh" reg query 'HKCU\Control Panel\International' \
        /v sDecimal 2>/dev/null | tr -d '\r' | awk '$1 == "sDecimal" { print $3 }'
}

# solve_coulomb DECIMAL F Q1 Q2 EXPECTED: one run of the program, from its start to its Close
# button, on a Windows whose decimal separator is DECIMAL, with the values typed as given (the
# charges in µC) and the copied result EXPECTED.
solve_coulomb() {
    local decimal="$1" force="$2" q1="$3" q2="$4" expected="$5" before box x y w h seen
    if [ -n "${WINEPREFIX:-}" ]; then
        seen="$(windows_decimal)"
        [ "$seen" = "$decimal" ] || fail "the Windows locale's decimal separator is \"$seen\", not \"$decimal\""
    fi
    before="$(clipboard)"
    start_program
    park
    settle start
    # "Elektrostatyka" is the first topic: its entry at the top of the list.
    click 112 132
    park
    settle topic
    box="$(formula_box topic 2)"
    [ -n "$box" ] || fail "no formula under the sheet's first heading"
    read -r x y <<<"$(centre "$box")"
    pause_clicks
    click "$x" "$y"
    park
    # The picture shows selected.
    wait_changed topic "$box" "the formula to show selected" selected
    # Without a window manager, Wine gives the window the keyboard only when X does.
    xdotool windowfocus --sync "$WID"
    key ctrl+k
    # Windows names a window after its program too.
    wait_dialog "Oblicz - Wzornik"
    box="$(calculator_box)"
    settle opened "$box"
    # The first field has the keyboard; "Szukana" is before it, and r its last entry. The
    # formula solved for r shows in place of the one for F.
    key shift+Tab
    key End
    box_changes opened "$box" "the formula solved for r" solved
    box="$(calculator_box)"
    # Wine lets the keyboard fall to the desktop when the window changes its size, and with no
    # window manager nobody gives it back: a click on a bare spot beside the heading makes the
    # window the active one again, and X's focus follows it there, as wait_dialog gives it.
    read -r x y w h <<<"$box"
    click "$((x + w - 12))" "$((y + 12))"
    park
    wait_until 10 "the keyboard for the calculator" focus_other
    # The fields in Tab order, each followed by its unit: F (in N), k (from the sheet, whose one
    # unit is no choice), q₁, q₂.
    key Tab
    type_text "$force"
    key Tab Tab Tab
    type_text "$q1"
    # C, nC, µC: the charge in µC.
    key Tab Home Down Down
    key Tab
    type_text "$q2"
    key Tab Home Down Down
    key Return
    # The keys reach the window in order: the result stands before Alt+K copies it.
    key alt+k
    wait_until 30 "the result on the clipboard" clipboard_differs "$before"
    local copied
    copied="$(clipboard)"
    shot copied
    log "copied: $copied"
    [ "$copied" = "$expected" ] || fail "copied \"$copied\", expected \"$expected\""

    # Esc closes the calculator, not the program, whose Close button then ends it.
    key Escape
    wait_until 30 "the calculator to close" dialog_gone "Oblicz - Wzornik"
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "Esc in the calculator ended the program"
    read -r x y <<<"$(centre "$BUTTON_ZAMKNIJ_BOX")"
    pause_clicks
    click "$x" "$y"
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with status $EXIT_STATUS"
    # Wine's server ends after its last program: the next run starts on a Windows with nothing
    # of this one still running.
    [ -z "${WINEPREFIX:-}" ] || timeout 30 /usr/lib/wine/wineserver -w || true
}

start_x
# The screen as it was at the end, kept with the others when the test fails.
last_shot() { [ -z "${DISPLAY:-}" ] || shot last; }
at_exit last_shot
unset WZORNIK_WINE_LOCALE
solve_coulomb . "0,5" 2 3 "r = 0,328 m = 32,8 cm"
export WZORNIK_WINE_LOCALE=pl_PL.UTF-8
solve_coulomb , "0.4" 1 5 "r = 0,335 m = 33,5 cm"
echo "wine calculator ok"
