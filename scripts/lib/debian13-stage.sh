#!/usr/bin/env bash
# Builds the game against Debian 13 (trixie: Qt 6.8, g++ 14) in a chroot and runs the unit
# tests and the X11 and sway end-to-end tests there. scripts/test calls it on Debian 12.
#
# The chroot is made once with debootstrap, from the mirror this machine's apt already uses, and
# kept with its packages and its build under /var/cache/zoddle between runs (remove that folder
# to start afresh; ZODDLE_CACHE names another). Each run copies the clone's files in, mounts
# only what the tests need and, however it ends, stops whatever it started and unmounts it all.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/debian13-chroot.sh"

# The chroot, its mounts and the cache outside the clone are root's business.
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

ensure_packages "$ROOT/scripts/lib/packages-debian13-stage.txt"

# Every scenario on X11 and sway, the package's included (Debian 13 has newer AppStream, groff
# and lintian to satisfy); not those on GNOME and KDE, whose packages the chroot leaves out.
not_here='^e2e\.[a-z_]+\.(Gnome|Kde)'

# Installs, builds and tests inside, with the same package lists and commands as on Debian 12.
# A Release build: debug information would take a third of the stage's build time.
run_inside() {
    run_in_group chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM=dumb /bin/bash -euo pipefail -c '
            source /src/scripts/lib/common.sh
            ensure_packages /src/scripts/lib/packages-build.txt /src/scripts/lib/packages-test.txt
            configure_build /build -DCMAKE_BUILD_TYPE=Release
            cmake --build /build -j "$JOBS"
            ctest --test-dir /build --output-on-failure -j "$JOBS" -E "$1"' stage "$not_here"
}

enter_chroot
say "building and testing against Debian 13"
run_inside
say "Debian 13 passed"
