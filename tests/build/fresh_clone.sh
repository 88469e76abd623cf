#!/bin/sh
# What a new user and a vendor get on a fresh clone: `make` alone leaves the
# program, the name tool, the e2e helpers and the host test build; names given
# once reach a later `make disk` that gives none; a disk for an INF file of
# another name is refused with the line to type; a refused name leaves the last
# program as it was.
#
#   fresh_clone.sh WORK_DIR
set -eu
work=$(realpath -m "$1")
repo=$work/repo
fail() { echo "fresh_clone: $*" >&2; exit 1; }

# The files a clone of this tree would hold: the tracked and the new ones, as
# they are now, without build/.
rm -rf "$work"
mkdir -p "$repo"
git ls-files -z -co --exclude-standard | xargs -0 sh -c \
    'for f; do [ -e "$f" ] && cp --parents -p "$f" "$0"; done' "$repo"

# The makes below start as a user's would, with none of the outer make's
# variables or job server.
unset MAKEFLAGS MFLAGS MAKELEVEL SOURCE_INF TARGET_INF INF DOS
build() { make -C "$repo" -j"$(nproc)" "$@" >"$work/make.log" 2>&1; }
names() { "$repo/build/inffirst-names" "$1" | tr '\n' ' '; }

build || fail "make failed; see $work/make.log"
for f in INFFIRST.COM inffirst-names tools/LAUNCH.COM tools/LOGCMD.COM tools/PROBE.COM \
        host/unit_tests host/property_tests host/names_tool_tests; do
    [ -f "$repo/build/$f" ] || fail "make left no build/$f"
done

printf 'vendor\r\n' >"$work/ACME.INF"
build SOURCE_INF=ACME.INF TARGET_INF=ACMEFRST.INF || fail "the named make failed; see $work/make.log"
build disk INF="$work/ACME.INF" || fail "make disk after a named make failed; see $work/make.log"
MTOOLS_SKIP_CHECK=1 mcopy -n -i "$repo/build/INFFIRST.IMG" ::INFFIRST.COM "$work/FLOPPY.COM"
[ "$(names "$work/FLOPPY.COM")" = "source ACME.INF target ACMEFRST.INF " ] ||
    fail "the floppy's program holds $(names "$work/FLOPPY.COM")"

cp "$work/ACME.INF" "$work/OTHER.INF"
! build disk INF="$work/OTHER.INF" || fail "make disk took an INF file of another name"
grep -qF "make SOURCE_INF=OTHER.INF TARGET_INF=ACMEFRST.INF disk INF=$work/OTHER.INF" "$work/make.log" ||
    fail "the refusal does not give the line to type; see $work/make.log"

# A name given alone keeps the other; a refused one changes nothing.
build SOURCE_INF=OTHER.INF build/INFFIRST.COM || fail "a make with one name failed"
! build TARGET_INF=NET.INF build/INFFIRST.COM || fail "a Windows 95 INF name was taken as target"
[ "$(names "$repo/build/INFFIRST.COM")" = "source OTHER.INF target ACMEFRST.INF " ] ||
    fail "after one name and a refused one the program holds $(names "$repo/build/INFFIRST.COM")"
echo "fresh_clone: make builds everything on a fresh clone, and the names reach the disk"
