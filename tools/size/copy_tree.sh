#!/bin/sh
# Copies the files a clone of this tree would hold (the tracked and the new
# ones, as they are now, without build/) to DIR, in place of what DIR held
# but its build/.
#
#   copy_tree.sh DIR
set -eu
dir=$1
mkdir -p "$dir"
find "$dir" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git ls-files -z -co --exclude-standard | xargs -0 sh -c \
    'for f; do [ -e "$f" ] && cp --parents -p "$f" "$0"; done' "$dir"
