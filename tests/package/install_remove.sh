#!/usr/bin/env bash
# Installs the Debian package with apt-get as a user would, starts the
# installed program from an empty folder under Xvfb, then removes the package:
# none of its files may stay behind, and the user's data must stay as it was.
# It changes the machine's installed packages, so it runs only as root and
# only where orvenna is not installed already; it leaves the machine without
# the package, also when a step fails.
#
# Usage: install_remove.sh PACKAGE.deb VERSION
set -euo pipefail
deb="$(realpath "$1")" version="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "install and remove of the package SKIPPED: $*"; exit 0; }
installed() { dpkg-query -W -f='${Status}' orvenna 2>/dev/null | grep -q ' installed$'; }

[ "$(id -u)" -eq 0 ] || skip "not running as root"
command -v apt-get >/dev/null || skip "apt-get is not installed"
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (Debian package xvfb)"
! installed || skip "orvenna is installed on this machine already; this check would replace and remove it"

scratch="$(mktemp -d)"
cleanup() {
  if installed; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=600 orvenna >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
# apt waits (up to 10 minutes) while another apt run holds dpkg's lock.
apt-get install -y -q -o DPkg::Lock::Timeout=600 "$deb" || fail "apt-get could not install $deb"
installed || fail "the package is not installed after apt-get install"
[ "$(command -v orvenna)" = /usr/bin/orvenna ] || fail "orvenna on the PATH is $(command -v orvenna), not /usr/bin/orvenna"

# A user's start from the desktop: a home of its own, a folder without data.
export HOME="$scratch/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME QT_QPA_PLATFORM
mkdir -p "$HOME" "$scratch/empty"
user_data="$HOME/.local/share/orvenna/data"
cd "$scratch/empty"
said="$(xvfb-run -a -s '-screen 0 1280x900x24' orvenna --exit-after-first-paint)" \
  || fail "the installed program did not start and end under Xvfb"
grep -qx first-paint <<<"$said" || fail "the installed program did not report its first paint: $said"
[ -f "$user_data/setup.json" ] || fail "the user's data folder was not filled from the shipped data"
[ -f "$user_data/orvenna.db" ] || fail "the database was not made in the user's data folder"
[ -z "$(ls -A "$scratch/empty")" ] || fail "the program wrote into the folder it was started from"
[ "$(env -u DISPLAY orvenna --version)" = "orvenna $version" ] || fail "orvenna --version said: $(orvenna --version)"

user_files="$(cd "$user_data" && find . -exec stat -c '%n %s %Y %a' {} + | sort)"
package_files="$(dpkg-deb --contents "$deb" | awk '{ print substr($6, 2) }')"

apt-get remove -y -q -o DPkg::Lock::Timeout=600 orvenna || fail "apt-get could not remove the package"
! installed || fail "the package is still installed after apt-get remove"
left=""
while read -r path; do
  [ -z "$path" ] || [ "$path" = / ] || [ -d "$path" ] || [ ! -e "$path" ] || left+="$path"$'\n'
done <<<"$package_files"
for dir in /usr/share/orvenna /usr/share/doc/orvenna; do
  [ ! -e "$dir" ] || left+="$dir"$'\n'
done
[ -z "$left" ] || fail "files of the package stayed behind after removal:
$left"
[ "$(cd "$user_data" && find . -exec stat -c '%n %s %Y %a' {} + | sort)" = "$user_files" ] \
  || fail "removing the package changed the user's data folder"
echo "package installed, started, removed; the user's data stayed: ok"
