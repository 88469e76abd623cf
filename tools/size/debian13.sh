#!/bin/sh
# The program built by this machine's g++ and by Debian 13's, from the same
# Makefile rule, and what each build's size, memory and stack come to. Debian
# 13 is a minimal system made once by debootstrap in build/debian13 and
# reused; the tree's files are copied into it and built there with its
# compiler, and its program is copied out to build/g++14.
#
#   debian13.sh            as root, or a user with sudo
#
# DEBIAN13_MIRROR names another Debian mirror for the first debootstrap.
set -eu
root=build/debian13
tree=$root/inffirst/tree
sh tools/size/make_debian13.sh "$root" "${DEBIAN13_MIRROR:-http://deb.debian.org/debian}"

# The copy keeps its own build/, so that a second run rebuilds only what changed.
sh tools/size/copy_tree.sh "$tree"
unset MAKEFLAGS MFLAGS MAKELEVEL
make -j8 build/dos/INFFIRST.COM >build/size-g++12.log 2>&1 ||
    { cat build/size-g++12.log >&2; exit 1; }
sh tools/size/in_debian13.sh "$root" make -C /inffirst/tree -j8 build/dos/INFFIRST.COM \
    >build/size-g++14.log 2>&1 || { cat build/size-g++14.log >&2; exit 1; }
rm -rf build/g++14
mkdir -p build/g++14
cp -p "$tree"/build/dos/INFFIRST.COM "$tree"/build/dos/INFFIRST.elf "$tree"/build/dos/INFFIRST.elf.*.ci build/g++14/

echo "g++ $(g++ -dumpfullversion), this machine's: $(python3 tools/size/layout.py build/dos/INFFIRST.elf \
    build/gen/packed_texts.h)"
echo "g++ $(sh tools/size/in_debian13.sh "$root" g++ -dumpfullversion), Debian 13's: $(python3 \
    tools/size/layout.py build/g++14/INFFIRST.elf "$tree"/build/gen/packed_texts.h)"
