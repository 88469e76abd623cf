#!/bin/sh
# Installs the Debian packages the builds and tests need, when any is missing.
set -e
packages="g++ binutils make cmake libgtest-dev python3 dosbox mtools dosfstools fdisk qemu-system-x86 clang libclang-rt-14-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
