#!/usr/bin/env bash
# The Debian package as CPack makes it from this build, checked by lintian: any error or warning
# fails.
#   lintian_test.sh BUILD_DIR   (exit status 77: lintian, or file for CPack, missing)
set -euo pipefail
build=$1

for tool in lintian file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/mathwall2-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
package=$(echo "$work"/*.deb)
dpkg-deb --field "$package" Package Version Depends
lintian --fail-on error,warning "$package"
