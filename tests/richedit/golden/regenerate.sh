#!/bin/sh
# Rewrites every golden case's expected.txt from its source.rtf with rtfdump.
# Usage: tests/richedit/golden/regenerate.sh [path/to/rtfdump]
# Review the differences (git diff) before committing them: they are the reader's output.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
rtfdump=${1:-$here/../../../build/platform/richedit/tools/rtfdump/rtfdump}
for case in "$here"/*/; do
    QT_QPA_PLATFORM=offscreen "$rtfdump" "$case/source.rtf" > "$case/expected.txt" 2>/dev/null
done
