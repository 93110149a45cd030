#!/usr/bin/env bash
# The checks Debian's own tools make of what the package installs. One check a
# run, so that each is its own test and each skips on its own (code 77, with
# the reason) when its tool is missing.
#
# Usage: check_package.sh CHECK SOURCE_DIR BUILD_DIR VERSION APP_ID
#   menu_entry    desktop-file-validate on the menu entry
#   metainfo      appstreamcli validate --no-net on the software centre's entry
#   manual_page   man --warnings on the manual page: no warning at all
#   versions      the changelog, the software centre's entry and the manual
#                 page name the project's version
#   contents      dpkg-deb: exactly the expected files, with their modes, and
#                 the control fields
#   lintian       lintian on the package: no error (warnings are listed)
# The last two read the package named by ORVENNA_DEB (bash scripts/test.sh
# makes it with cpack -G DEB in its Release build and sets it).
set -euo pipefail
check="$1" source="$2" build="$3" version="$4" app_id="$5"
here="$(cd "$(dirname "$0")" && pwd)"

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
need_tool() { command -v "$1" >/dev/null || skip "$1 is not installed (Debian package $2; scripts/install-deps.sh installs it)"; }
need_package() {
  [ -n "${ORVENNA_DEB:-}" ] \
    || skip "ORVENNA_DEB names no package; make one with 'cpack -G DEB' in a Release build and set ORVENNA_DEB to it (bash scripts/test.sh does both)"
  [ -f "$ORVENNA_DEB" ] || fail "ORVENNA_DEB=$ORVENNA_DEB: no such file"
}
metainfo="$build/packaging/$app_id.metainfo.xml"

case "$check" in
menu_entry)
  need_tool desktop-file-validate desktop-file-utils
  out="$(desktop-file-validate "$source/packaging/orvenna.desktop" 2>&1)" || fail "the menu entry is not valid: $out"
  # Hints (another category could be added) are advice; errors and warnings fail.
  if grep -Eq ': (error|warning):' <<<"$out"; then fail "the menu entry: $out"; fi
  [ -z "$out" ] || echo "$out"
  ;;
metainfo)
  need_tool appstreamcli appstream
  appstreamcli validate --no-net --explain "$metainfo" || fail "the software centre's entry is not valid"
  ;;
manual_page)
  need_tool man man-db
  # groff writes its warnings on standard error; the page itself goes nowhere.
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$source/packaging/orvenna.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "the manual page has warnings:
$warnings"
  ;;
versions)
  changelog="$(sed -n '1s/^orvenna (\([^)]*\)).*/\1/p' "$source/packaging/changelog")"
  release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)"
  page="$(sed -n 's/^\.TH ORVENNA 1 [^ ]* "Orvenna \([^"]*\)".*/\1/p' "$source/packaging/orvenna.1")"
  [ "$changelog" = "$version" ] || fail "packaging/changelog's newest entry is $changelog, the project is $version"
  [ "$release" = "$version" ] || fail "the software centre's newest release is $release, the project is $version"
  [ "$page" = "$version" ] || fail "the manual page names version $page, the project is $version"
  ;;
contents)
  need_package
  need_tool dpkg-deb dpkg
  # Regular files and links with their modes and owners; directories are implied.
  actual="$(dpkg-deb --contents "$ORVENNA_DEB" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)"
  expected="$(sed -e '/^#/d' -e '/^$/d' "$here/expected_contents.txt" | sed "s/@APP_ID@/$app_id/" | sort -k3)"
  [ "$actual" = "$expected" ] || fail "the package does not hold exactly the expected files:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  dirs="$(dpkg-deb --contents "$ORVENNA_DEB" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root") { print }')"
  [ -z "$dirs" ] || fail "directories not 0755 root/root:
$dirs"
  field() { dpkg-deb --field "$ORVENNA_DEB" "$1"; }
  [ "$(field Package)" = orvenna ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
  [ "$(field Section)" = misc ] || fail "Section: $(field Section)"
  [[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
  [ -n "$(field Description | sed -n '2p')" ] || fail "the package has no long description"
  depends="$(field Depends)"
  # From the binary (dpkg-shlibdeps), and what it loads by name.
  for p in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6svg6 libsqlite3-0 \
           libqt6sql6-sqlite fonts-dejavu-core fonts-liberation libsodium23; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
  done
  grep -q 'libqt6sql6-psql' <<<"$(field Recommends)" || fail "Recommends lacks the PostgreSQL driver"
  grep -q 'qt6-translations-l10n' <<<"$(field Recommends)" || fail "Recommends lacks Qt's translations"
  ;;
lintian)
  need_package
  need_tool lintian lintian
  # Every tag is shown, down to the informational and pedantic ones; only errors fail.
  lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$ORVENNA_DEB" || fail "lintian reports errors"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
echo "$check: ok"
