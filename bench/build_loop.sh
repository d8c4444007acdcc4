#!/usr/bin/env bash
# Times the build loop on a fresh clone (run by hand, on a quiet machine):
#   bench/build_loop.sh [--no-cache]
# 1. a fresh clone: configure, build and run every test (scripts/test.sh, packages installed);
# 2. the build folder's size afterwards and the size of the program a user runs;
# 3. one window's source touched: rebuild and run that window's tests.
# --no-cache builds without the compiler cache, as a newcomer's first build does.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/tf_build_loop.XXXXXX)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = "--no-cache" ]; then export CCACHE_DISABLE=1; fi

git clone -q "$src" "$work/clone"
cd "$work/clone"
scripts/setup.sh
start=$(date +%s)
scripts/test.sh > "$work/test.log" 2>&1 || { tail -30 "$work/test.log"; exit 1; }
echo "fresh clone, scripts/test.sh: $(( $(date +%s) - start )) s"
echo "  of which the tests: $(grep -o 'Total Test time (real) = *[0-9.]* sec' "$work/test.log" | grep -o '[0-9.]* sec')"
# The compile steps' own times, for finding what holds the build up.
cp build/.ninja_log "${TMPDIR:-/tmp}/tf_build_loop.ninja_log" 2>/dev/null || true
echo "build folder: $(du -sh build | cut -f1)"
prog=$(du -cb build/orvane build/libtf_logic.so build/libtf_ui.so | tail -1 | cut -f1)
echo "the program (orvane and its two libraries): $(( prog / 1024 / 1024 )) MB"

touch src/ui/sales/spxs.cpp
start=$(date +%s)
cmake --build build > /dev/null
(cd build && QT_QPA_PLATFORM=offscreen ctest -R '^sales_document$' > /dev/null)
echo "touch one window's source, rebuild and run its tests: $(( $(date +%s) - start )) s"
