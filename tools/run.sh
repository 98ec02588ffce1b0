#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/install-deps.sh
cmake --preset default -DWZORNIK_TESTS=OFF -DWZORNIK_BENCH=OFF >/dev/null
cmake --build --preset default --target Wzornik
exec build/Wzornik "$@"
