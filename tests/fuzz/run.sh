#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its checked-in corpus
# (corpus/ for translate_fuzzer, driver_corpus/ for driver_fuzzer).
# Fails on a crash, a sanitizer report, a leak, an input that runs longer than the hang limit of
# 10 s or one that needs more than 2 GB. New inputs go to a scratch folder; an
# input that fails is kept as build-fuzz/TARGET-crash-... (or -leak-, -timeout-, -oom-) to be added
# to the regression tests.
#
#   tests/fuzz/run.sh [SECONDS]      (default 60 for each target)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
targets=(translate_fuzzer driver_fuzzer)

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPP_FUZZ=ON -DPP_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  work=$(mktemp -d)
  echo "fuzzing $target for $seconds s"
  status=0
  corpus=tests/fuzz/corpus
  [ "$target" = driver_fuzzer ] && corpus=tests/fuzz/driver_corpus
  build-fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/dict.txt -artifact_prefix="build-fuzz/$target-" -print_final_stats=1 \
    "$work" "$corpus" >"build-fuzz/$target.log" 2>&1 || status=$?
  rm -rf "$work"
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" \
    "build-fuzz/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -60 "build-fuzz/$target.log"
    echo "$target failed (status $status); log in build-fuzz/$target.log"
    exit 1
  fi
done
