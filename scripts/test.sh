#!/usr/bin/env bash
# Installs what is missing, builds and runs every test suite under the
# offscreen platform in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer (so Q_ASSERT runs and a memory error fails), and
# builds the benchmark program in its own Release build, so it cannot rot.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DORVENNA_SANITIZE=ON \
  -DORVENNA_BUILD_TESTS=ON -DORVENNA_BUILD_BENCH=OFF
cmake --build "$root/build-sanitize" -j"$jobs"

cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DORVENNA_BUILD_TESTS=OFF -DORVENNA_BUILD_BENCH=ON
cmake --build "$root/build-bench" --target orvenna orvenna_bench -j"$jobs"

cd "$root/build-sanitize"
# Qt's and fontconfig's caches, held until exit, would fill the leak report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ctest --output-on-failure -j"$jobs"
