#!/usr/bin/env bash
# The command line, run with no display at all: --help and --version answer and end, a wrong
# option or a stray argument is refused with status 2, and none of them tries to open a window
# (without a display that attempt aborts, as the last check shows).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# run ARGS...: runs the program, sets STATUS, OUT and ERR.
run() {
    STATUS=0
    timeout 30 "$WZORNIK" "$@" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt" || STATUS=$?
    OUT="$(cat "$E2E_DIR/out.txt")"
    ERR="$(cat "$E2E_DIR/err.txt")"
}
expect() {
    local what="$1" status="$2"
    [ "$STATUS" = "$status" ] || fail "$what: status $STATUS, expected $status; stderr: $ERR"
}

for help in --help -h; do
    run "$help"
    expect "$help" 0
    [ -z "$ERR" ] || fail "$help wrote to stderr: $ERR"
    grep -q '^Użycie: Wzornik \[opcje\]$' "$E2E_DIR/out.txt" || fail "$help: no usage line in: $OUT"
    for option in --help --version '--scale <PROCENT>' 'Opcje:' 'Pokazuje tę pomoc'; do
        grep -qF -- "$option" "$E2E_DIR/out.txt" || fail "$help does not name $option"
    done
done

for version in --version -v; do
    run "$version"
    expect "$version" 0
    [ "$OUT" = "Wzornik 1.1 (1.1.0)" ] || fail "$version printed \"$OUT\", expected \"Wzornik 1.1 (1.1.0)\""
    [ -z "$ERR" ] || fail "$version wrote to stderr: $ERR"
done

# refused FAULT ARGS...: the program ends with status 2, says FAULT and then the usage on
# stderr, and nothing on stdout.
refused() {
    local fault="$1"
    shift
    run "$@"
    expect "$*" 2
    [ -z "$OUT" ] || fail "$*: wrote to stdout: $OUT"
    grep -qF -- "$fault" "$E2E_DIR/err.txt" || fail "$*: stderr lacks \"$fault\": $ERR"
    grep -q '^Użycie: Wzornik \[opcje\]$' "$E2E_DIR/err.txt" || fail "$*: no usage on stderr: $ERR"
}
# Said in Polish whatever the system's language.
for lang in C.UTF-8 en_US.UTF-8; do
    LC_ALL=$lang refused "nieznana opcja „bogus”." --bogus
done
refused "nieznana opcja „x”." -x
refused "zbędny argument „plik.rtf”" plik.rtf
refused "zbędny argument „extra”" --scale 200 extra
refused "brak wartości po „--scale”." --scale
refused "--scale 120: skala to jedna z wartości" --scale 120

# The control: a start that does go on to open a window cannot, without a display, and ends
# neither with 0 nor with the refusal's 2. So the cases above never reached the window.
run --scale 200
if [ "$STATUS" = 0 ] || [ "$STATUS" = 2 ]; then
    fail "a start without a display ended with $STATUS"
fi
echo "command line ok"
