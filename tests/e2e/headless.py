"""What the private headless desktops (gnome_session.py, kde_session.py) share: waiting for a
compositor to come up, and serving a desktop to a shell script such as the benchmarks."""

import shlex
import signal
import sys
import time

# Long enough for a loaded two-core machine; a desktop that takes longer is a failure.
START_SECONDS = 40.0
# Put before a command: the process ends with the one that started it, even when that one is
# killed outright (as CTest kills a test that runs out of time) and cannot end it itself.
ENDS_WITH_STARTER = ["setpriv", "--pdeathsig", "KILL", "--"]


def read_log(path, limit=6000):
    """The end of a compositor's log."""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()[-limit:]
    except OSError:
        return "(no log)"


def wait_for_start(process, name, log_path, condition, what):
    """Waits until `condition()` holds while the compositor `process` runs; fails with its
    log when it ends first or takes longer than START_SECONDS."""
    deadline = time.monotonic() + START_SECONDS
    while not condition():
        if process.poll() is not None:
            raise AssertionError(f"{name} ended with status {process.returncode} while "
                                 f"waiting for {what}; its log:\n{read_log(log_path)}")
        if time.monotonic() > deadline:
            raise AssertionError(f"{name} did not bring up {what} within "
                                 f"{START_SECONDS:.0f} s; its log:\n{read_log(log_path)}")
        time.sleep(0.05)


def run_as_script(start):
    """Starts a desktop with `start()`, which has `client_env` and close(), prints its
    `client_env` as shell assignments, then "# ready", and keeps it until the input closes or a
    signal ends the script."""
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, lambda *_: sys.exit(0))
    desktop = start()
    try:
        for name, value in desktop.client_env.items():
            print(f"export {name}={shlex.quote(value)}")
        print("# ready", flush=True)
        sys.stdin.read()
    finally:
        desktop.close()
