#!/usr/bin/env bash
# Installs what is missing, builds the benchmark program in Release and runs it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DORVENNA_BUILD_TESTS=OFF -DORVENNA_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build-bench" --target orvenna_bench -j"$(nproc)"
# The screens are measured offscreen; start-up is measured on a display, a
# virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=offscreen xvfb-run -a -s '-screen 0 1280x900x24' "$root/build-bench/bench/orvenna_bench" "$root/data"
else
  QT_QPA_PLATFORM=offscreen "$root/build-bench/bench/orvenna_bench" "$root/data"
fi
