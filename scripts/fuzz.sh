#!/usr/bin/env bash
# Builds the fuzzers (CMake preset `fuzz`: clang, libFuzzer, ASan and UBSan)
# and runs each for a bounded time over its seed corpus. Any crash, leak or
# sanitizer report fails.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc)}"
cd "$root"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

bin="$root/build/fuzz/bin"
work="$root/build/fuzz/work"

# run_fuzzer NAME MAX_LEN [SEED_DIR]: new inputs go to a scratch folder, the
# checked-in seeds stay as written, crash files land beside them.
run_fuzzer() {
  local name=$1 max_len=$2 seeds=${3:-}
  mkdir -p "$work/$name"
  "$bin/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name-" \
    "$work/$name" ${seeds:+"$seeds"}
}

run_fuzzer config_script_fuzz 4096 "$root/fuzz/corpus/config_script"
run_fuzzer save_chunk_fuzz 4096 "$root/fuzz/corpus/save_chunk"
run_fuzzer save_image_fuzz 8192
run_fuzzer expression_fuzz 2048 "$root/fuzz/corpus/expression"
run_fuzzer curve_file_fuzz 8192 "$root/fuzz/corpus/curve_file"
