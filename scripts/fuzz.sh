#!/usr/bin/env bash
# Builds the configuration-script, save-chunk and save-image fuzzers with clang's libFuzzer
# and runs each for a bounded time over its seed corpus. Any crash, leak or
# sanitizer report fails.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${FUZZ_OUT:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-60}"
cxx="${FUZZ_CXX:-clang++-14}"
command -v "$cxx" >/dev/null || cxx=clang++

mkdir -p "$out/corpus" "$out/corpus_save_chunk"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" \
  "$root/fuzz/config_script_fuzz.cpp" \
  "$root/foundation/ConfigScriptParser.cpp" \
  "$root/foundation/ConfigScriptValues.cpp" \
  "$root/foundation/ScriptCache.cpp" \
  "$root/foundation/ScriptFileSource.cpp" \
  "$root/foundation/qrv_string.cpp" \
  "$root/foundation/qrv_map.cpp" \
  "$root"/platform/filesystem/*.cpp \
  $(pkg-config --cflags --libs libzip zlib) -lpthread -o "$out/config_script_fuzz"

# New inputs go to a scratch folder; the checked-in seeds stay as written.
"$out/config_script_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/" \
  -rss_limit_mb=2048 -print_final_stats=1 \
  "$out/corpus" "$root/fuzz/corpus/config_script"

# The save-chunk reader walks object references through the object manager, so
# the fuzzer carries the engine's sources (their libraries are not needed here).
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" \
  "$root/fuzz/save_chunk_fuzz.cpp" \
  "$root"/platform/engine/*.cpp \
  "$root"/foundation/*.cpp \
  "$root"/platform/filesystem/*.cpp \
  $(pkg-config --cflags --libs libzip zlib libsodium ode libenet) -ldl -lpthread -o "$out/save_chunk_fuzz"

"$out/save_chunk_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/" \
  -rss_limit_mb=2048 -print_final_stats=1 \
  "$out/corpus_save_chunk" "$root/fuzz/corpus/save_chunk"

# The save-image reader drives the save-game controller over a level, so the
# fuzzer carries the controller's and the engine's sources.
mkdir -p "$out/corpus_save_image"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" \
  "$root/fuzz/save_image_fuzz.cpp" \
  "$root"/games/RoriRUR/Game/*.cpp \
  "$root"/games/GameEngine/*.cpp \
  "$root"/platform/engine/*.cpp \
  "$root"/foundation/*.cpp \
  "$root"/platform/filesystem/*.cpp \
  $(pkg-config --cflags --libs libzip zlib) -ldl -lpthread -o "$out/save_image_fuzz"

"$out/save_image_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -artifact_prefix="$out/" \
  -rss_limit_mb=2048 -print_final_stats=1 \
  "$out/corpus_save_image"
