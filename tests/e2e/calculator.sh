#!/usr/bin/env bash
# The calculator through AT-SPI on a private D-Bus, as a student with a screen reader uses it:
# "Prawo Coulomba" selected and Ctrl+K opens "Oblicz"; the unknown r chosen in "Szukana" by the
# keys (Shift+Tab from the first field, End) shows the formula solved for r; F, q₁ and q₂ typed into the fields their names find
# (F = 0,5 N, q₁ = 2·10⁻⁶ C, q₂ = 3·10⁻⁶ C, k from "Stałe fizyczne"); "Wynik" reads
# r = √(8,98755·10⁹ · 6·10⁻¹² / 0,5) m = 0,328 m. Esc closes the calculator, not the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_accessibility_bus
start_program
park

coulomb="F = k·|q₁|·|q₂|/r²"
# The window takes the keyboard from a click on the sheet's title line, off every formula.
read -r vx vy vw vh <<<"$SHEET_BOX"
click "$((vx + vw - 30))" "$((vy + 8))"
park
atspi select-formula "$coulomb"
settle selected
key ctrl+k
# Without a window manager here, the new window is given the keyboard as a person's click would.
wait_dialog "Oblicz"
# The calculator opens in its first field; "Szukana" is before it (on AT-SPI a combo box is
# named by its entry, its label "Szukana" standing beside it). r is its last entry.
atspi focus "k – stała elektrostatyczna"
key shift+Tab
key End
atspi shown "r = √(|q₁|·|q₂|·k/F)"
atspi focus "F – siła oddziaływania ładunków"
type_text "0,5"
atspi focus "q₁ – pierwszy ładunek"
type_text "2e-6"
atspi focus "q₂ – drugi ładunek"
type_text "3e-6"
key Return
atspi reads "Wynik" "r = 0,328 m = 32,8 cm"
shot calculator
key Escape
sleep 0.5
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "Esc in the calculator ended the program"
# The keyboard is back with the main window: Ctrl+Q there ends the program.
key ctrl+q
wait_exit
log "PASS"
