#!/usr/bin/env bash
# A formula's legend through AT-SPI on a private D-Bus: "Prawo Coulomba"'s formula is described
# by its legend, one line a quantity, after its linear text; selected and explained with F2 its
# legend window is shown and reads the same lines; Esc closes the legend and not the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_accessibility_bus
start_program
park

coulomb="F = k·|q₁|·|q₂|/r²"
atspi described "$coulomb" "q₁ – pierwszy ładunek [C]"
# The window takes the keyboard from a click on the sheet's title line, off every formula.
read -r vx vy vw vh <<<"$SHEET_BOX"
click "$((vx + vw - 30))" "$((vy + 8))"
park
atspi select-formula "$coulomb"
settle selected
key F2
atspi legend "r – odległość między ładunkami [m]"
shot legend
# The legend stands beside the formula, in the sheet: its pale yellow over the view.
[ "$(count legend "$SHEET_BOX" 'r>0.97 && g>0.97 && b>0.8 && b<0.92')" -ge 500 ] ||
    fail "no legend to be seen over the sheet after F2"
key Escape
legend_gone() { shot gone; [ "$(count gone "$SHEET_BOX" 'r>0.97 && g>0.97 && b>0.8 && b<0.92')" -lt 50 ]; }
wait_until 10 "the legend to close on Esc" legend_gone
sleep 0.5
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "Esc on the legend ended the program"
key ctrl+q
wait_exit
log "PASS"
