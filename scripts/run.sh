#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a working
# directory outside the tracked tree, prepared from the shipped data files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DORVENNA_BUILD_TESTS=OFF -DORVENNA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" --target orvenna orvenna_prepare_data -j"$(nproc)"

work="${ORVENNA_WORKDIR:-$root/run}"
# Shipped files are copied once; what the program changes later stays in the working directory.
mkdir -p "$work"
"$root/build/orvenna_prepare_data" "$root/data" "$work"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run it under a virtual display with: xvfb-run -a -s '-screen 0 1280x900x24' bash scripts/run.sh" >&2
  exit 1
fi
cd "$work"
exec "$root/build/orvenna" "$@"
