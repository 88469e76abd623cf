#!/bin/sh
# Writes the shipped program: the one compiled, with the INF names asked for
# (SOURCE_INF, TARGET_INF in the environment) and, for a name not asked for,
# the one the last build wrote, so that names given once hold for every later
# target. A refusal leaves OUT as it was; unchanged bytes keep OUT's date.
#
#   set_names.sh NAMES_TOOL COMPILED.COM OUT.COM
set -eu
tool=$1 compiled=$2 out=$3
last=$out
[ -f "$out" ] || last=$compiled
held=$("$tool" "$last")
source_name=${SOURCE_INF:-$(printf '%s\n' "$held" | sed -n 's/^source //p')}
target_name=${TARGET_INF:-$(printf '%s\n' "$held" | sed -n 's/^target //p')}
trap 'rm -f "$out.new"' EXIT
"$tool" "$compiled" "$out.new" --source "$source_name" --target "$target_name"
cmp -s "$out.new" "$out" && exit 0
mv "$out.new" "$out"
echo "$out:" $("$tool" "$out")
