#!/usr/bin/env bash
# Fails when an include points upward in the layers of src/:
#   logic/base  <  logic/core  <  logic/<subsystem>        (no widgets anywhere in logic/)
#   ui/widgets (may use logic/base only)  <  ui/blocks  <  ui/shell, ui/trade, ui/<subsystem>
set -uo pipefail
cd "$(dirname "$0")/../src"
bad=0
check() { # folder, allowed include prefixes (regex)
  local folder=$1 allowed=$2 hits
  hits=$(grep -rnE '^#include "(logic|ui)/' "$folder" --include=*.h --include=*.cpp |
         grep -vE "#include \"($allowed)/" || true)
  if [ -n "$hits" ]; then echo "$hits" | sed "s|^|upward include in $folder: |"; bad=1; fi
}
check logic/base 'logic/base'
check logic/core 'logic/base|logic/core'
check logic      'logic'
check ui/widgets 'logic/base|ui/widgets'
check ui/blocks  'logic|ui/widgets|ui/blocks'
check ui/shell   'logic|ui/widgets|ui/blocks|ui/shell'
for d in ui/*/; do
  d=${d%/}
  case $d in ui/widgets|ui/blocks|ui/shell) continue ;; esac
  if grep -rnE '^#include "ui/shell/' "$d" >/dev/null; then
    grep -rnE '^#include "ui/shell/' "$d" | sed "s|^|shell window included in $d: |"; bad=1
  fi
done
exit $bad
