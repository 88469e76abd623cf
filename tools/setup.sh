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
    debian13) packages="$packages debootstrap debian-archive-keyring" ;;  # Debian 13's g++ (tools/size)
    *) echo "setup.sh: no package group $group" >&2; exit 2 ;;
    esac
done
missing=""
for p in $packages; do
    case " $missing " in *" $p "*) continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# apt's own lines go to a log, shown only when it fails.
log=build/setup.log
mkdir -p build
echo "installing:$missing (apt's output in $log)"
# Nothing here uses what the packages only recommend (qemu's GUI, firmware
# for other machines, and so on), which would double the download.
if ! { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y \
        --no-install-recommends $missing; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "setup.sh: could not install them; as root: apt-get install --no-install-recommends$missing" >&2
    exit 1
fi
