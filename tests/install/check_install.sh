#!/usr/bin/env bash
# Installs the built program into a temporary prefix and starts the installed
# program from a folder without data, as a user would from the desktop menu:
# its data must land in the user's data directory, and a second start must
# find it there and make the day's backup.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/orvenna share/orvenna/data/setup.json share/orvenna/data/language/polski/language.json \
         share/orvenna/data/language/english/language.json share/applications/orvenna.desktop \
         share/icons/hicolor/256x256/apps/orvenna.png; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
grep -q '^Exec=orvenna$' "$prefix/share/applications/orvenna.desktop" || fail "the menu entry does not start the program"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/orvenna.desktop" || fail "the menu entry is not valid"
fi

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$scratch/elsewhere"
user_data="$XDG_DATA_HOME/orvenna/data"
cd "$scratch/elsewhere"
"$prefix/bin/orvenna" --exit-after-first-paint || fail "the installed program did not start"
[ -f "$user_data/setup.json" ] || fail "the shipped configuration was not copied"
[ -f "$user_data/orvenna.db" ] || fail "the database was not made in the user's data directory"
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the program wrote into the folder it was started from"
"$prefix/bin/orvenna" --exit-after-first-paint || fail "the installed program did not start a second time"
ls "$user_data"/backup/orvenna-*.db >/dev/null 2>&1 || fail "the second start made no backup"
echo "installed program: ok"
