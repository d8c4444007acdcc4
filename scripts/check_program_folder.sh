#!/usr/bin/env bash
# The program folder travels: a copy of it (the program, the tools, the two libraries and
# the folders beside them) loads the copy's libraries wherever it lies, and never the build
# folder's. Fails when a program names the build folder or a copied tool does not run.
#
#   scripts/check_program_folder.sh PROGRAM_FOLDER
set -uo pipefail
from=$(cd "${1:?usage: check_program_folder.sh PROGRAM_FOLDER}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
to="$work/counter"
mkdir -p "$to"
bad=0
fail() { echo "$*"; bad=1; }

programs=(orvane makedb maketemplates)
cp "${programs[@]/#/$from/}" "$from"/libtf_logic.so "$from"/libtf_ui.so "$to"/ || exit 1
for folder in report skinfiles picture 模板文件; do
  if [ -d "$from/$folder" ]; then cp -r "$from/$folder" "$to/"; fi
done
if [ -f "$from/readme.htm" ]; then cp "$from/readme.htm" "$to/"; fi

# Nothing names the build folder: the search paths are relative to the program ($ORIGIN).
for f in "${programs[@]}" libtf_logic.so libtf_ui.so; do
  paths=$(readelf -d "$to/$f" | grep -E 'R(UN)?PATH' || true)
  if grep -qF "$from" <<<"$paths"; then fail "$f searches the build folder: $paths"; fi
done

# The copy's programs load the copy's libraries.
loads_copy() { # program, libraries
  local program=$1 lib found
  shift
  for lib in "$@"; do
    found=$(ldd "$to/$program" | awk -v lib="$lib" '$1 == lib { print $3 }')
    if [ "$found" != "$to/$lib" ]; then fail "$program in the copy loads $lib from '${found:-nowhere}'"; fi
  done
}
loads_copy orvane libtf_ui.so libtf_logic.so
loads_copy makedb libtf_logic.so

# The copied tool runs there and makes its database in the copied folder.
if ! "$to/makedb" "$to/data/jxc.db"; then fail "makedb in the copy did not run"; fi
if [ ! -s "$to/data/jxc.db" ]; then fail "makedb in the copy made no database"; fi

# The copy moved elsewhere after it ran still runs: nothing remembers where it lay.
mv "$to" "$work/moved"
if ! "$work/moved/makedb" "$work/moved/data/again.db"; then fail "makedb in a moved copy did not run"; fi

[ "$bad" = 0 ] && echo "the program folder runs where it is copied"
exit "$bad"
