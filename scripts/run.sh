#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. Arguments go to the program
# (an optional document path).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
# The editor and its data only; the tests and benchmarks are built by scripts/test.sh.
cmake --build --preset dev --target korvella kv_data
exec "$top/build/dev/bin/korvella" "$@"
