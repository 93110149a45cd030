#!/usr/bin/env bash
# Installs what is missing, builds everything (the benchmark program too, so it
# cannot rot) and runs every test suite under the offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-tests" -DCMAKE_BUILD_TYPE=Release -DORVENNA_BUILD_TESTS=ON -DORVENNA_BUILD_BENCH=ON
cmake --build "$root/build-tests" -j"$(nproc)"
cd "$root/build-tests"
ctest --output-on-failure -j"$(nproc)"
