# Shared by the scripts that work in the cached Debian 13 chroot (the Debian 13 stage of
# scripts/test, the Qt 6.8 step of scripts/bench): making it, entering it one run at a time, and
# leaving nothing mounted or running in it.
# shellcheck shell=bash

cache="${ZODDLE_CACHE:-/var/cache/zoddle}/debian13"
chroot_dir="$cache/root"

# The long steps run in a process group of their own, waited for in the background: a signal
# then ends the wait at once, and the clean-up ends the whole group by its id.
busy=""
run_in_group() {
    setsid "$@" &
    busy=$!
    wait "$busy"
    busy=""
}

# Ends every process whose root is the chroot, or the one debootstrap is making: only this
# run's (the lock below keeps others out), such as a display server a test left behind. Asked
# again until none is left, since a parent may start another child before it is ended itself.
stop_leftovers() {
    local link pid found
    for _ in $(seq 50); do
        found=0
        for link in /proc/[0-9]*/root; do
            case "$(readlink "$link" 2>/dev/null)" in "$cache"/*) ;; *) continue ;; esac
            pid="${link#/proc/}"
            kill -KILL "${pid%/root}" 2>/dev/null || true
            found=1
        done
        [ "$found" -eq 1 ] || return 0
        sleep 0.1
    done
    echo "processes are still running in $cache" >&2
}

# Unmounts everything mounted under the cache, the deepest first: this run's mounts, and what
# an interrupted debootstrap left in a half-made chroot.
unmount_all() {
    local mounts mount
    mounts="$(awk -v top="$cache/" 'index($2, top) == 1 { print $2 }' /proc/self/mounts | sort -r)"
    [ -n "$mounts" ] || return 0
    while IFS= read -r mount; do
        umount "$mount" 2>/dev/null || umount --lazy "$mount"
    done <<<"$mounts"
}

clean_up() {
    [ -z "$busy" ] || kill -KILL -- "-$busy" 2>/dev/null || true
    stop_leftovers
    unmount_all
}

# Debian's minimal system, with the sources of its updates and security fixes beside the
# release, each from where this machine's apt takes its own release.
make_chroot() {
    local here mirror security
    here="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    mirror="$(apt-get indextargets --format '$(SITE)' "Release: $here" | head -n1)"
    security="$(apt-get indextargets --format '$(SITE)' "Release: $here-security" | head -n1)"
    : "${mirror:=http://deb.debian.org/debian}"
    local fresh="$cache/root.new"
    rm -rf "$fresh"
    say "making a Debian 13 chroot from $mirror"
    run_in_group debootstrap --variant=minbase trixie "$fresh" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 || { tail -n 20 "$cache/debootstrap.log" >&2; return 1; }
    {
        echo "deb $mirror trixie main"
        echo "deb $mirror trixie-updates main"
        [ -z "$security" ] || echo "deb $security trixie-security main"
    } >"$fresh/etc/apt/sources.list"
    # A chroot that is remade when lost needs no fsync after every file dpkg unpacks.
    echo force-unsafe-io >"$fresh/etc/dpkg/dpkg.cfg.d/unsafe-io"
    # Packages install their services without starting them: nothing outlives the run.
    printf '#!/bin/sh\nexit 101\n' >"$fresh/usr/sbin/policy-rc.d"
    chmod 755 "$fresh/usr/sbin/policy-rc.d"
    # Made whole, or not at all: a run cut short starts again from nothing.
    mv "$fresh" "$chroot_dir"
}

# What the tests need of a running system: processes, terminals for apt's log, shared memory
# and a scratch /tmp. The chroot's own /dev already holds the device nodes debootstrap made.
mount_all() {
    mount -t proc proc "$chroot_dir/proc"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$chroot_dir/dev/pts"
    mount -t tmpfs -o mode=1777 shm "$chroot_dir/dev/shm"
    mount -t tmpfs -o mode=1777 tmp "$chroot_dir/tmp"
    cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
}

# The clone's tracked and new files as they are now, uncommitted changes included; times kept,
# so the kept build only remakes what changed.
copy_sources() {
    rm -rf "$chroot_dir/src"
    mkdir -p "$chroot_dir/src"
    git -c safe.directory="$ROOT" -C "$ROOT" ls-files -z --cached --others --exclude-standard |
        (cd "$ROOT" && while IFS= read -r -d '' file; do
            [ -e "$file" ] && printf '%s\0' "$file"
        done) |
        tar -C "$ROOT" --null -T - -cf - | tar -C "$chroot_dir/src" -xf -
}

# Takes the chroot for this run, made if it is missing, mounted, with the clone's files in /src;
# however the run ends, what it started is stopped and everything unmounted.
enter_chroot() {
    mkdir -p "$cache"
    # One run at a time uses the chroot; another waits here.
    exec {lock}>"$cache/lock"
    flock "$lock"
    trap clean_up EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    unmount_all
    [ -d "$chroot_dir" ] || make_chroot
    mount_all
    copy_sources
}
