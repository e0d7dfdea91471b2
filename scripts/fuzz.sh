#!/usr/bin/env bash
# Builds the fuzzers (build preset `fuzz`: the fuzz targets of the sanitizer
# tree, clang with libFuzzer, ASan and UBSan, whose objects the sanitizer
# test run has already built) and runs each for a bounded time over its seed corpus. Any crash, leak or
# sanitizer report fails. In CI all fuzzers together get about five minutes of
# wall time, shared out over the cores; `make fuzz` gives each two minutes
# unless FUZZ_SECONDS says otherwise.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
# NAME MAX_LEN [SEED_DIR], one fuzzer a line.
fuzzers=(
  "config_script_fuzz 4096 $root/fuzz/corpus/config_script"
  "save_chunk_fuzz 4096 $root/fuzz/corpus/save_chunk"
  "save_file_fuzz 8192 $root/fuzz/corpus/save_file"
  "save_image_fuzz 65536 $root/build/asan/fuzz-work/save_image_seeds"
  "expression_fuzz 2048 $root/fuzz/corpus/expression"
  "expression_script_fuzz 4096 $root/fuzz/corpus/expression_script"
  "expression_loader_fuzz 8192 $root/fuzz/corpus/expression_loader"
  "curve_file_fuzz 8192 $root/fuzz/corpus/curve_file"
  "ui_layout_fuzz 4096 $root/fuzz/corpus/ui_layout"
  "mesh_description_fuzz 8192 $root/fuzz/corpus/mesh_description"
  "anim_id_file_fuzz 4096 $root/fuzz/corpus/anim_id_file"
  "vehicle_description_fuzz 4096 $root/fuzz/corpus/vehicle_description"
  "pak_archive_fuzz 16384 $root/fuzz/corpus/pak_archive"
  "level_file_fuzz 16384 $root/fuzz/corpus/level_file"
  "ui_field_stream_fuzz 4096 $root/fuzz/corpus/ui_field_stream"
  "statistics_blob_fuzz 4096 $root/fuzz/corpus/statistics_blob"
  "net_container_fuzz 4096 $root/fuzz/corpus/net_container"
  "replay_file_fuzz 65536 $root/fuzz/corpus/replay_file"
  "net_message_fuzz 8192 $root/fuzz/corpus/net_message"
  "profile_file_fuzz 65536 $root/fuzz/corpus/profile_file"
  "command_line_fuzz 2048 $root/fuzz/corpus/command_line"
  "input_recording_fuzz 8192 $root/fuzz/corpus/input_recording"
  "type_cache_fuzz 65536 $root/fuzz/corpus/type_cache"
  "weapon_definitions_fuzz 16384 $root/fuzz/corpus/weapon_definitions"
)
fuzzer_count=${#fuzzers[@]}
if [[ -n "${FUZZ_SECONDS:-}" ]]; then
  seconds=$FUZZ_SECONDS
elif [[ "${CI:-}" == true ]]; then
  seconds=$(( 300 * jobs / fuzzer_count ))
else
  seconds=120
fi
cd "$root"

cmake --preset asan >/dev/null
cmake --build --preset fuzz -j "$jobs"

bin="$root/build/asan/bin"
work="$root/build/asan/fuzz-work"

# run_fuzzer NAME MAX_LEN [SEED_DIR]: new inputs go to a scratch folder, the
# checked-in seeds stay as written, crash files land beside them. Its output
# goes to NAME.log, shown whole when it fails.
run_fuzzer() {
  local name=$1 max_len=$2 seeds=${3:-}
  mkdir -p "$work/$name"
  if "$bin/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name-" \
      "$work/$name" ${seeds:+"$seeds"} >"$work/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$') runs, no finding"
  else
    cat "$work/$name.log"
    echo "fuzz: $name FAILED (artifacts under $work)"
    return 1
  fi
}

# Each fuzzer has its own time; they run side by side, one a core, so the
# whole takes the time of the fuzzers divided by the cores.
failed=0
running=0
start_fuzzer() {
  if (( running >= jobs )); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_fuzzer "$@" &
  running=$((running + 1))
}

mkdir -p "$work"
# The save fuzzer's seeds are real saves of the Oval by the code under test.
"$bin/save_image_seeds" "$work/save_image_seeds" 2>"$work/save_image_seeds.log" || {
  cat "$work/save_image_seeds.log"
  echo "fuzz: the save seeds could not be written"
  exit 1
}
for entry in "${fuzzers[@]}"; do
  # shellcheck disable=SC2086
  start_fuzzer $entry
done
while (( running > 0 )); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
