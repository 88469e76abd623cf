#!/bin/sh
# Installs the Debian packages that a make target needs, when any is missing.
# Usage: setup.sh GROUP...  Each name below is a package of Debian 12 and 13.
set -e
packages=""
for group in "$@"; do
    case $group in
    dos) packages="$packages g++ binutils make python3" ;;          # the .COM programs and the harness
    host) packages="$packages g++ cmake libgtest-dev" ;;            # the host tests
    dosbox) packages="$packages dosbox mtools dosfstools fdisk gcc" ;;  # gcc: the bench's read counter
    freedos|msdos4) packages="$packages qemu-system-x86 mtools dosfstools fdisk" ;;  # both boot in QEMU
    disk) packages="$packages mtools dosfstools" ;;
    fuzz) packages="$packages clang libclang-rt-dev" ;;             # libFuzzer and its runtime
    *) echo "setup.sh: no package group $group" >&2; exit 2 ;;
    esac
done
missing=""
for p in $packages; do
    case " $missing " in *" $p "*) continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing; }; then
    echo "setup.sh: could not install them; as root: apt-get install$missing" >&2
    exit 1
fi
