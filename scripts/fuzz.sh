#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target (clang, AddressSanitizer, UBSan) and runs it
# for the given number of seconds over a copy of the committed seed corpus.
# Exits non-zero on any finding; the input that caused it is kept in the build folder.
# KV_FUZZ_BUILD_DIR chooses another build folder than the preset's.
set -euo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
build=${KV_FUZZ_BUILD_DIR:-$top/build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target kv_fuzz_rtf

corpus="$build/rtf-corpus"
findings="$build/rtf-findings"
rm -rf "$corpus" "$findings"
mkdir -p "$corpus" "$findings"
cp tests/fuzz/corpus/* "$corpus"/

export QT_QPA_PLATFORM=offscreen
# Qt's own libraries are not instrumented; leaks they keep until exit are not ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/bin/kv_fuzz_rtf" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -dict=tests/fuzz/rtf.dict -print_final_stats=1 \
  -artifact_prefix="$findings/" "$corpus"
echo "fuzz: no findings in ${seconds}s"
