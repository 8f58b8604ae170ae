# Shared by the benchmark's scripts: a headless Wayland desktop as the end-to-end suite starts
# it, and the game's start-up timed on it. They expect ROOT, scratch (a folder of their own) and,
# for the timing, samples, programs, build and runs.
# shellcheck shell=bash

# The Wayland desktop of the moment: the process group it runs in, and its programs' environment.
desktop_pid=""
desktop_env=()

# Ends the desktop's process group, politely and then for sure, within 5 s.
stop_desktop() {
    if [ -n "$desktop_pid" ]; then
        kill -TERM -- "-$desktop_pid" 2>/dev/null || true
        local state
        for _ in $(seq 50); do
            state="$(awk '{ print $3 }' "/proc/$desktop_pid/stat" 2>/dev/null || true)"
            # Gone, or a zombie whose exit status only waits to be collected.
            [ -z "$state" ] || [ "$state" = Z ] && break
            sleep 0.1
        done
        kill -KILL -- "-$desktop_pid" 2>/dev/null || true
        wait "$desktop_pid" 2>/dev/null || true
        desktop_pid=""
    fi
}

# A desktop as the end-to-end suite starts it, with its keyboard (bench/headlessdesktop.py): it
# prints the programs' environment, then "# ready", and ends the desktop on SIGTERM. In a session
# of its own, which stop_desktop ends.
start_desktop() {
    local name="$1" line=""
    coproc desktop_session {
        exec setsid python3 "$ROOT/bench/headlessdesktop.py" "$name" 2>"$scratch/$name.log"
    }
    # shellcheck disable=SC2154 # set by coproc
    desktop_pid=$desktop_session_PID
    while read -r line <&"${desktop_session[0]}" && [ "$line" != "# ready" ]; do
        # export NAME=VALUE, the value quoted for the shell.
        eval "desktop_env+=(${line#export })"
    done
    if [ "$line" != "# ready" ]; then
        cat "$scratch/$name.log" >&2
        echo "$name did not start" >&2
        exit 1
    fi
    # What the desktop does once it is up (GNOME's overview closing, KWin's first frames) ends
    # before the first timed start.
    sleep 2
}

# The game alone on the desktop just started (NAME), as on X11: start-up, memory, phases, and
# what its memory is made of. Nothing plays keys there: the memory after a key storm is an X11
# figure.
time_on_desktop() {
    mkdir "$scratch/$1"
    (cd "$samples" && env -u DISPLAY QT_QPA_PLATFORM=wayland "${desktop_env[@]}" \
        "$programs/startupdriver" --phases="$scratch/$1/phases.tsv" --maps="$scratch/$1" \
        "$runs" true "game=$build/probe/zoddle") 2>"$scratch/$1/driver.log" \
        >"$scratch/$1/startup.tsv" || { cat "$scratch/$1/driver.log" >&2; exit 1; }
}

