#!/usr/bin/env bash
# Installs what is missing, builds everything, runs the RTF reader's fuzzer for a bounded
# time, then runs the whole test suite headless. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake --preset dev
cmake --build --preset dev

if [ -f tests/fuzz/CMakeLists.txt ]; then
  bash scripts/fuzz.sh "${KV_FUZZ_SECONDS:-60}"
fi

ctest --preset dev
