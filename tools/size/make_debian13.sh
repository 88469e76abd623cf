#!/bin/sh
# A minimal Debian 13 with what the DOS build needs, made by debootstrap in
# ROOT unless an earlier run finished one there; its folder /inffirst, where
# the tools/size scripts build, belongs to the user who runs them.
#
#   make_debian13.sh ROOT MIRROR       as root, or a user with sudo
set -eu
root=$1
mirror=$2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# debootstrap removes its own folder from the new system only once it has
# finished; one left there is a run that stopped part-way.
if [ ! -x "$root/usr/bin/g++" ] || [ -e "$root/debootstrap" ]; then
    sh tools/setup.sh debian13
    $sudo rm -rf --one-file-system "$root"
    mkdir -p "$root"
    log=build/debootstrap.log
    echo "debootstrap: Debian 13 into $root from $mirror (its output in $log)"
    start=$(date +%s)
    if ! $sudo debootstrap --variant=minbase --include=g++,binutils,make,python3 trixie "$root" "$mirror" \
            >"$log" 2>&1; then
        tail -20 "$log" >&2
        echo "make_debian13: debootstrap failed" >&2
        exit 1
    fi
    # The packages it fetched are installed; only their files are wanted.
    $sudo rm -f "$root"/var/cache/apt/archives/*.deb
    echo "debootstrap: $(($(date +%s) - start)) s, $(du -sh --one-file-system "$root" | cut -f1) in $root"
fi
$sudo mkdir -p "$root/inffirst"
$sudo chown "$(id -u):$(id -g)" "$root/inffirst"
