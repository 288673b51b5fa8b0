#!/usr/bin/env bash
# What software centres read of the game, from the install tree. "validate": its AppStream
# metadata, which appstreamcli must find valid with no warning. "compose": the catalogue entry
# that appstreamcli compose builds from the tree as a distribution's archive does, which must
# hold the game with its icon at the sizes software centres show, with no problem reported.
#   appstream_test.sh validate|compose BUILD_DIR APP_ID
#   (exit status 77: appstreamcli or its compose command is missing)
set -euo pipefail
check=$1 build=$2 id=$3

if ! command -v appstreamcli >/dev/null ||
   { [ "$check" = compose ] && ! appstreamcli compose --help >/dev/null 2>&1; }; then
  echo "SKIP: appstreamcli with its compose command is not installed (appstream-compose)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/mathwall2-appstream.XXXXXX")
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null

# Runs appstreamcli with ARGS; fails on its status or on any error or warning it reports.
appstream() {
  local status=0 report
  report=$(appstreamcli "$@" 2>&1) || status=$?
  echo "$report"
  [ "$status" -eq 0 ] || { echo "appstreamcli $1 failed with status $status"; exit 1; }
  if grep -q '^ *[EW]: ' <<<"$report"; then
    echo "appstreamcli $1 reported problems"
    exit 1
  fi
}

if [ "$check" = validate ]; then
  appstream validate --no-net --no-color --explain "$work/root/usr/share/metainfo/$id.metainfo.xml"
  exit 0
fi
appstream compose --no-net --no-color --origin mathwall2 --prefix=/usr \
  --result-root="$work/out" "$work/root"

catalogue=$work/out/usr/share/swcatalog
zcat "$catalogue/xml/mathwall2.xml.gz" | grep -q "<id>$id</id>" ||
  { echo "the catalogue has no entry $id"; exit 1; }
for size in 64x64 128x128; do
  [ -s "$catalogue/icons/mathwall2/$size/$id.png" ] ||
    { echo "the catalogue has no $size icon"; exit 1; }
done
echo "the catalogue has $id with its icons"
