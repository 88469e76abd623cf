#!/bin/sh
# Runs a command in the Debian 13 of ROOT as the user who runs this, with a
# plain environment: none of this machine's variables or of an outer make's.
#
#   in_debian13.sh ROOT COMMAND...     as root, or a user with sudo
set -eu
root=$1
shift
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
exec $sudo chroot --userspec="$(id -u):$(id -g)" "$root" /usr/bin/env -i \
    PATH=/usr/bin:/bin:/usr/sbin:/sbin HOME=/tmp LC_ALL=C.UTF-8 "$@"
