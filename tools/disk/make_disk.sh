#!/bin/sh
# Builds the driver floppy: a 1.44 MB FAT12 image holding INFFIRST.COM, the
# user's README.TXT and, when given, the vendor's INF file. Needs no root
# and no mount: mkfs.fat makes the image, mtools fills it.
#
#   make_disk.sh NAMES_TOOL INFFIRST.COM README.TXT OUT.IMG [VENDOR.INF]
set -eu
say() { echo "make disk: $*" >&2; }
[ $# -eq 4 ] || [ $# -eq 5 ] || { say "usage: $0 NAMES_TOOL COM README OUT.IMG [INF]"; exit 2; }
tool=$1 com=$2 readme=$3 out=$4 inf=${5-}

# A refused disk leaves no image behind, not even an older one.
rm -f "$out"
for need in mkfs.fat:dosfstools mcopy:mtools; do
    command -v "${need%%:*}" >/dev/null 2>&1 ||
        { say "${need%%:*} is missing; install the Debian package ${need#*:}"; exit 1; }
done

# The names come from the program itself; the tool refuses names it would not
# write, so a hand-patched program with unusable names gets no disk.
names=$("$tool" "$com") || { say "$com: its name fields are not usable; no image made"; exit 1; }
source_name=$(printf '%s\n' "$names" | sed -n 's/^source //p')
target_name=$(printf '%s\n' "$names" | sed -n 's/^target //p')
upper() { printf '%s' "$1" | tr a-z A-Z; }

if [ -n "$inf" ]; then
    [ -f "$inf" ] || { say "$inf: no such file; no image made"; exit 1; }
    # The program looks for its INF file by the source name.
    if [ "$(upper "$(basename "$inf")")" != "$(upper "$source_name")" ]; then
        say "$inf: the program looks for $source_name; no image made. Rename the file, or" \
            "build the program for it: make SOURCE_INF=$(basename "$inf") TARGET_INF=$target_name disk INF=$inf"
        exit 1
    fi
fi

part="$out.part"
work=$(mktemp -d)
trap 'rm -rf "$work" "$part"' EXIT
# The README names the program's own INF names; each placeholder is as long
# as the longest 8.3 name, so no line grows. DOS text ends lines with CR LF.
escape() { printf '%s' "$1" | sed 's/[&\\/]/\\&/g'; }
sed -e "s/@SOURCE_INF@/$(escape "$source_name")/g" -e "s/@TARGET_INF@/$(escape "$target_name")/g" \
    "$readme" | awk '{ printf "%s\r\n", $0 }' >"$work/README.TXT"

mkfs.fat -C -F 12 -n INFFIRST "$part" 1440 >/dev/null
mcopy -i "$part" "$com" ::INFFIRST.COM
mcopy -i "$part" "$work/README.TXT" ::README.TXT
[ -z "$inf" ] || mcopy -i "$part" "$inf" "::$(upper "$source_name")"
mv "$part" "$out"
echo "$out: INFFIRST.COM (source $source_name, target $target_name), README.TXT${inf:+ and $(upper "$source_name")}"
