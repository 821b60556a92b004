#!/usr/bin/env bash
# The Debian package as a lab's IT would meet it: built by scripts/package,
# checked by lintian, installed with apt-get (so that its Depends resolve),
# the installed programs run in a fresh HOME, then purged, leaving nothing
# of it under /usr and /etc. Needs root (as on the CI machine); skipped
# otherwise.
#
#   scripts/lib/test_package.sh BUILD   (BUILD/bin: the build tree's demo installation)
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$VOKARIN_ROOT"
build=$(realpath "$1")

if [ "$(id -u)" -ne 0 ]; then
  echo "-- the package test needs root: skipped"
  exit 0
fi
if dpkg-query -W -f='${Status}' vokarin 2>/dev/null | grep -q "install ok installed"; then
  echo "the package vokarin is installed already: remove it first" >&2
  exit 1
fi

fail() {
  echo "package test: $*" >&2
  exit 1
}

version=$(sed -n 's/^project(Vokarin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$(mktemp -d)
home=$(mktemp -d)
chmod 755 "$home"
cleanup() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vokarin > /dev/null 2>&1 || true
  rm -rf "$out" "$home"
}
trap cleanup EXIT

echo "-- building the package"
scripts/package "$out" > "$out/build.log" 2>&1 || { tail -n 60 "$out/build.log"; fail "scripts/package failed"; }
deb=$(ls "$out"/vokarin_"$version"_*.deb)

echo "-- lintian $(basename "$deb")"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

echo "-- installing"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" > "$out/install.log" 2>&1 ||
  { cat "$out/install.log"; fail "apt-get install failed"; }
dpkg -L vokarin > "$out/files"

[ "$(vokarin --version)" = "vokarin $version" ] || fail "vokarin --version: $(vokarin --version)"
[ "$(vokarin-tool --version)" = "vokarin-tool $version" ] || fail "vokarin-tool --version"
man -w vokarin > /dev/null || fail "man -w vokarin finds no page"
man -w vokarin-tool > /dev/null || fail "man -w vokarin-tool finds no page"
[ "$(vokarin-tool check /usr/share/vokarin/VISODD/VISODD.PRO)" = OK ] || fail "check of an installed demo"
# render runs in the tool's device module, which the package installs apart.
SDL_VIDEODRIVER=dummy vokarin-tool render /usr/share/vokarin/VISODD/VISODD.PRO Square "$out/square.bmp" ||
  fail "render of an installed demo"
desktop-file-validate /usr/share/applications/org.vokarin.Vokarin.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.vokarin.Vokarin.metainfo.xml > /dev/null ||
  fail "appstreamcli validate"

# A user who has never started Vokarin: a fresh HOME, nothing else set.
as_user() {
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@"
}
folder="$home/.local/share/vokarin/home"
echo "-- the first start makes the user's program folder"
status=0
as_user vokarin run 99 > "$out/run99.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || { cat "$out/run99.log"; fail "vokarin run 99 gave $status, not 2 (no such test)"; }
[ "$(cat "$folder/.vokarin-version")" = "$version" ] || fail "no version stamp in $folder"
diff -r --exclude=.vokarin-version "$folder" /usr/share/vokarin || fail "the user's folder differs from the installed demo"
diff -r --exclude=vokarin --exclude=vokarin-tool "$build/bin" /usr/share/vokarin ||
  fail "the installed demo differs from the build tree's"

echo "-- a simulated run is stored in the user's folder"
as_user vokarin run 1 --simulate --store --subject Package > "$out/run1.log" 2>&1 ||
  { cat "$out/run1.log"; fail "vokarin run 1 --simulate --store"; }
as_user vokarin-tool db-list "$folder/VKRBASE.DBF" --csv > "$out/runs.csv"
grep -q Package "$out/runs.csv" || { cat "$out/runs.csv"; fail "the run is not in $folder/VKRBASE.DBF"; }
[ -z "$(find /usr/share/vokarin -newer "$out/files")" ] || fail "/usr/share/vokarin was written"

echo "-- purging"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vokarin > "$out/purge.log" 2>&1 || { cat "$out/purge.log"; fail "apt-get purge"; }
left=0
while read -r path; do
  case "$path" in
    /usr/* | /etc/*)
      if [ -e "$path" ] && [ ! -d "$path" ]; then
        echo "left after purge: $path" >&2
        left=1
      fi
      ;;
  esac
done < "$out/files"
[ -e /usr/share/vokarin ] && { echo "left after purge: /usr/share/vokarin" >&2; left=1; }
[ "$left" -eq 0 ] || fail "files of the package are left"
echo "-- the package installs, runs and purges cleanly"
