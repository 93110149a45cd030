#!/usr/bin/env bash
# Installs what is missing, builds and runs every test suite under the
# offscreen platform in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer (so Q_ASSERT runs and a memory error fails), and
# builds the benchmark program and the Debian package in their own Release
# build, so they cannot rot; run as root, installs and removes the package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
# Each step says how long it took, so a slow one is seen at once.
step_start=$SECONDS
step_done() {
  echo "== test.sh: $1 took $((SECONDS - step_start)) s" >&2
  step_start=$SECONDS
}
"$root/scripts/install-deps.sh"
step_done "installing the packages"

# Ninja for a new build folder (a folder made before keeps its generator);
# the suites, a hundred programs, linked by lld, several times quicker than
# the default linker. Either is only used when installed.
generator() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    echo "-GNinja"
  fi
}
linker=()
if command -v ld.lld >/dev/null; then
  linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
# Line tables are all the sanitizers' reports need (file, line, function):
# full debugging information would make the build a fifth slower.
cmake $(generator "$root/build-sanitize") -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DORVENNA_SANITIZE=ON -DORVENNA_BUILD_TESTS=ON -DORVENNA_BUILD_BENCH=OFF \
  "${linker[@]}"
cmake --build "$root/build-sanitize" -j"$jobs"
step_done "the sanitized build"

cmake $(generator "$root/build-bench") -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release \
  -DORVENNA_BUILD_TESTS=OFF -DORVENNA_BUILD_BENCH=ON
cmake --build "$root/build-bench" -j"$jobs"
# The Debian package, made from the Release build: the package_* tests check
# it with Debian's tools, and below it is installed and removed for real.
rm -f "$root"/build-bench/orvenna_*.deb
(cd "$root/build-bench" && cpack -G DEB)
deb="$(ls "$root"/build-bench/orvenna_*.deb)"
step_done "the Release build and the package"

cd "$root/build-sanitize"
# A suite waits for a good part of its time (on the test server, on files
# synced, on the screens' timers): twice as many suites as cores at once keep
# the cores busy.
ctest_jobs=$((jobs * 2))
# Qt's and fontconfig's caches, held until exit, would fill the leak report.
# Freed memory is kept from reuse (to catch a use after free) up to 64 MB
# instead of 256: the suites spent a fifth of their time faulting in fresh
# pages for it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ORVENNA_DEB="$deb" ctest --output-on-failure -j"$ctest_jobs"
step_done "the test suites"

# Installed with apt-get, started, removed: only as root, and only where
# orvenna is not installed already (the script says why it skips).
bash "$root/tests/package/install_remove.sh" "$deb" "$(dpkg-deb --field "$deb" Version)"
step_done "installing and removing the package"
echo "== test.sh: $SECONDS s in all" >&2
