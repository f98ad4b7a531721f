#!/usr/bin/env bash
# Builds Halvarind and runs every test: the optimised (Release) build, the
# sanitizer build and a short run of every fuzz target. Exits non-zero on any failure.
#   HALVARIND_FUZZ_SECONDS  seconds per fuzz target (default 15; 0 skips fuzzing)
#   HALVARIND_SKIP_ASAN=1   skip the sanitizer build (local use)
#   HALVARIND_SKIP_TSAN=1   skip the thread-sanitizer run of the threaded tests
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/deps.sh
jobs=$(nproc)
fuzz_seconds=${HALVARIND_FUZZ_SECONDS:-15}

run_tests() {
  local dir=$1
  # Tests that need no display run as they are; GUI tests get a virtual X server.
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE gui --timeout 600
  if ctest --test-dir "$dir" -N -L gui | grep -q "Total Tests: [1-9]"; then
    xvfb-run -a ctest --test-dir "$dir" --output-on-failure -j 4 -L gui --timeout 600
  fi
}

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs"
}

echo "== optimised build"
build build -DCMAKE_BUILD_TYPE=Release
run_tests build

if [ "${HALVARIND_SKIP_ASAN:-0}" != "1" ]; then
  echo "== sanitizer build"
  # Shared libraries: otherwise each of the instrumented test programs carries
  # its own copy of every library, several gigabytes in all.
  build build-asan -DHALVARIND_SANITIZE=ON -DHALVARIND_SHARED_LIBS=ON -DHALVARIND_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build-asan
fi

if [ "${HALVARIND_SKIP_TSAN:-0}" != "1" ]; then
  echo "== thread sanitizer (threaded tests)"
  # Test programs that run worker threads, relative to the build's tests/ folder;
  # PROGRAM:FILTER runs only the tests that FILTER (a gtest filter) names.
  tsan_tests=(catalog/test_catalog_func_runner_test catalog/test_catalog_func_store_test
    signal/test_signal_signal_bar_concurrency_test signal/test_signal_progress_test
    signal/test_signal_message_bridges_test modules/test_modules_arith_runner_test
    app/test_app_command_server_test numlib/sp/test_numlib_sp_wavelet_record_test
    numlib/test_numlib_bridge_test numlib/sp/test_numlib_sp_noise_test numlib/sp/test_numlib_sp_fir_test
    signal/test_signal_listed_signal_test macro/test_macro_macro_thread_test
    "numlib/sp/test_numlib_sp_fft_test:FftThreads.*")
  build_dir=build-tsan
  cmake -S . -B "$build_dir" -G Ninja -DHALVARIND_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    > "$build_dir.configure.log" 2>&1 || { cat "$build_dir.configure.log"; exit 1; }
  targets=()
  for t in "${tsan_tests[@]}"; do
    t=${t%%:*}
    targets+=("${t##*/}")
  done
  cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}"
  for t in "${tsan_tests[@]}"; do
    filter=()
    [[ $t == *:* ]] && filter=("--gtest_filter=${t#*:}")
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$build_dir/tests/${t%%:*}" "${filter[@]}"
  done
fi

if [ "$fuzz_seconds" != "0" ]; then
  echo "== fuzz targets (${fuzz_seconds}s each)"
  CC=clang CXX=clang++ build build-fuzz -DHALVARIND_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  shopt -s nullglob
  # Each target runs on one core; up to $jobs of them at once, each for the
  # full time. A target's exit status goes to build-fuzz/<name>.rc.
  names=()
  for exe in build-fuzz/fuzz/fuzz_*; do
    name=${exe##*/fuzz_}
    names+=("$name")
    work=build-fuzz/corpus-$name
    mkdir -p "$work"
    seeds=()
    [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
    rm -f "build-fuzz/$name.rc"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "-- $name"
    ( rc=0
      "$exe" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        "$work" "${seeds[@]}" > "build-fuzz/$name.log" 2>&1 || rc=$?
      echo "$rc" > "build-fuzz/$name.rc" ) &
  done
  wait
  fuzz_failed=0
  for name in "${names[@]}"; do
    if [ "$(cat "build-fuzz/$name.rc" 2>/dev/null)" != "0" ]; then
      echo "-- $name failed:"
      tail -50 "build-fuzz/$name.log"
      fuzz_failed=1
    fi
  done
  [ "$fuzz_failed" = 0 ] || exit 1
  echo "fuzz targets: no crash, hang or leak"
fi
echo "all tests passed"
