#!/usr/bin/env bash
# The Qt 6.8 step of scripts/bench: builds the game's bench build against Debian 13 in the
# chroot of the Debian 13 stage and times its start-up on a headless sway there, as scripts/bench
# does on Debian 12.
#
#   bench-debian13.sh RUNS OUT
#
# OUT, an empty folder, gets sway/startup.tsv, sway/phases.tsv and sway/game.smaps. The bench
# build has a folder of its own in the chroot, beside the stage's, and is kept between runs.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/debian13-chroot.sh"

[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

runs="$1"
out="$2"

ensure_packages "$ROOT/scripts/lib/packages-debian13-stage.txt"
enter_chroot
# The chroot's /tmp is a fresh tmpfs of this run, gone when it is unmounted.
run_in_group chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb /bin/bash -euo pipefail -c '
        source /src/scripts/lib/common.sh
        ensure_packages /src/scripts/lib/packages-build.txt /src/scripts/lib/packages-bench.txt
        configure_build /bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            -DZODDLE_BUILD_BENCH=ON
        cmake --build /bench -j "$JOBS" --target game_probe startupdriver
        mkdir /tmp/out
        /src/scripts/lib/bench-sway.sh /bench "$1" /tmp/out' bench "$runs"
cp -r "$chroot_dir/tmp/out/sway" "$out/"
