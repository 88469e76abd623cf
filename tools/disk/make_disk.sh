#!/bin/sh
# Builds the driver floppy: a 1.44 MB FAT12 image holding INFFIRST.COM, the
# user's README.TXT and, when given, the vendor's INF file. Needs no root
# and no mount: mkfs.fat makes the image, mtools fills it, check_disk.py
# checks it before it takes OUT.IMG's place.
#
#   make_disk.sh NAMES_TOOL INFFIRST.COM README.TXT OUT.IMG [VENDOR.INF]
set -eu
say() { echo "make disk: $*" >&2; }
[ $# -eq 4 ] || [ $# -eq 5 ] || { say "usage: $0 NAMES_TOOL COM README OUT.IMG [INF]"; exit 2; }
tool=$1 com=$2 readme=$3 out=$4 inf=${5-}
# A refused disk leaves an earlier good image as it was, so a vendor's
# mistyped line never costs the floppy built before it.
kept="$out left as it was"
for need in mkfs.fat:dosfstools mcopy:mtools; do
    command -v "${need%%:*}" >/dev/null 2>&1 ||
        { say "${need%%:*} is missing; install the Debian package ${need#*:}"; exit 1; }
done

# The names come from the program itself; the tool refuses names it would not
# write, so a hand-patched program with unusable names gets no disk.
names=$("$tool" "$com") || { say "$com: its name fields are not usable; $kept"; exit 1; }
source_name=$(printf '%s\n' "$names" | sed -n 's/^source //p')
target_name=$(printf '%s\n' "$names" | sed -n 's/^target //p')
upper() { printf '%s' "$1" | tr a-z A-Z; }

if [ -n "$inf" ]; then
    [ -f "$inf" ] || { say "$inf: no such file; $kept"; exit 1; }
    # The program looks for its INF file by the source name.
    if [ "$(upper "$(basename "$inf")")" != "$(upper "$source_name")" ]; then
        say "$inf: the program looks for $source_name; $kept. Rename the file, or" \
            "build the program for it: make SOURCE_INF=$(basename "$inf") TARGET_INF=$target_name disk INF=$inf"
        exit 1
    fi
fi

part="$out.part"
work=$(mktemp -d)
trap 'rm -rf "$work" "$part"' EXIT
# The README's list of exit statuses comes from the program's table of them.
# It names the program's own INF names; each placeholder is as long as the
# longest 8.3 name, so no line grows. DOS text ends lines with CR LF.
escape() { printf '%s' "$1" | sed 's/[&\\/]/\\&/g'; }
python3 "$(dirname "$0")/../texts/exit_statuses.py" "$readme" >"$work/README.in" ||
    { say "the exit statuses could not be put in $readme; $kept"; exit 1; }
sed -e "s/@SOURCE_INF@/$(escape "$source_name")/g" -e "s/@TARGET_INF@/$(escape "$target_name")/g" \
    "$work/README.in" | awk '{ printf "%s\r\n", $0 }' >"$work/README.TXT"

# mkfs.fat -C will not write over the part a killed run left.
rm -f "$part"
# An INF file too big for the floppy fails its mcopy.
mkfs.fat -C -F 12 -n INFFIRST "$part" 1440 >/dev/null && mcopy -i "$part" "$com" ::INFFIRST.COM &&
    mcopy -i "$part" "$work/README.TXT" ::README.TXT &&
    { [ -z "$inf" ] || mcopy -i "$part" "$inf" "::$(upper "$source_name")"; } ||
    { say "the files could not be put on the floppy (mtools says why above); $kept"; exit 1; }
python3 "$(dirname "$0")/check_disk.py" "$part" "$com" ${inf:+"$inf"} ||
    { say "the new image fails its check; $kept"; exit 1; }
mv "$part" "$out"
echo "$out: checked, holds INFFIRST.COM (source $source_name, target $target_name), README.TXT${inf:+ and $(upper "$source_name")}"
