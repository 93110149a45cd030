#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program,
# skipping what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins libgl-dev
  postgresql openssl
  zlib1g-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libfontconfig-dev libsodium-dev
  fonts-dejavu-core fonts-liberation
  qt6-translations-l10n
  xvfb xauth
  python3
  poppler-utils libreoffice-calc-nogui
  file dpkg-dev lintian desktop-file-utils appstream man-db
)

# Only Debian and its derivatives are handled here; elsewhere say what is
# needed and stop before anything fails halfway.
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  cat >&2 <<EOF_MSG
install-deps.sh: this system has no dpkg-query/apt-get, so nothing was installed.
Install these with your system's package manager (Debian names given), then build:
  a C++17 compiler, CMake 3.20 or newer, pkg-config (Ninja and lld, when there, build quicker)
  Qt 6 development files: Core, Gui, Widgets, Svg, PrintSupport, Network, Sql, Test,
    the Qt SQLite driver and the Qt platform plugins (offscreen, xcb)
  zlib, SQLite 3, libpq, fontconfig and libsodium development files, nlohmann-json 3
  fonts: DejaVu and Liberation; for looking at the program headless: xvfb, xauth
  for the tests that read documents back: poppler-utils (pdftotext), LibreOffice Calc
  for the Debian package and its checks: file, dpkg-dev, lintian, desktop-file-utils,
    appstream, man-db
Debian packages: ${packages[*]}
EOF_MSG
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
