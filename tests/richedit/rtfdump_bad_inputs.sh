#!/bin/sh
# rtfdump's command line and bad inputs: --help answers, an unknown option and a missing file
# are refused, and a device, a FIFO or a file over the size cap are refused before a byte is
# read (no hang, no memory without bound). Usage: rtfdump_bad_inputs.sh RTFDUMP
set -u
rtfdump=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/fifo"
truncate -s 257M "$scratch/huge.rtf"
failed=0

# expect STATUS PATTERN ARGS...: the exit status, and a line of the output or error that
# matches the pattern.
expect() {
    status=$1 pattern=$2
    shift 2
    out=$(timeout 20 "$rtfdump" "$@" 2>&1)
    got=$?
    if [ "$got" -ne "$status" ] || ! printf '%s\n' "$out" | grep -q -- "$pattern"; then
        echo "FAIL: rtfdump $*: status $got (expected $status), output: $out"
        failed=1
    fi
}

expect 0 '^usage: rtfdump' --help
expect 0 '^usage: rtfdump' --text --help
expect 2 '^usage: rtfdump' --bogus
expect 2 '^usage: rtfdump'
expect 1 "cannot read $scratch/none.rtf" "$scratch/none.rtf"
expect 1 'cannot read /dev/zero: not a regular file' --text /dev/zero
expect 1 "cannot read $scratch/fifo: not a regular file" --text "$scratch/fifo"
expect 1 "cannot read $scratch/huge.rtf: larger than 256 MiB" --text "$scratch/huge.rtf"
exit $failed
