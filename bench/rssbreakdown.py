#!/usr/bin/env python3
"""What the game's resident memory is made of on each desktop, beside X11's, as a Markdown table.

    rssbreakdown.py [--unversioned] NAME=SMAPS...

Each SMAPS is a copy of /proc/PID/smaps of the game once steady after start-up (startupdriver
--maps); the first NAME is the one the others are compared with. Memory is counted per shared
object (all its mappings), the heap, and other anonymous memory; a row is shown where some
desktop differs from the first by 0.1 MiB or more. With --unversioned, a shared object is named
without the version after ".so", so that the same library of two releases shares a row.
"""
import collections
import os
import re
import sys

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")
VERSION = re.compile(r"(\.so)\.[0-9.]+$")
SHOWN_FROM_KIB = 100


def resident_by_object(path, unversioned):
    resident = collections.Counter()
    name = None
    with open(path, encoding="utf-8", errors="replace") as smaps:
        for line in smaps:
            mapping = MAPPING.match(line)
            if mapping:
                where = mapping.group(1).strip()
                if not where:
                    name = "anonymous memory"
                elif where.startswith("["):
                    name = where
                else:
                    name = os.path.basename(where)
                    if unversioned:
                        name = VERSION.sub(r"\1", name)
            elif line.startswith("Rss:"):
                resident[name] += int(line.split()[1])
    return resident


def mib(kib):
    return f"{kib / 1024:.1f}"


def main(arguments):
    unversioned = arguments[:1] == ["--unversioned"]
    if unversioned:
        arguments = arguments[1:]
    if len(arguments) < 2 or any("=" not in argument for argument in arguments):
        sys.exit(__doc__)
    names, counts = [], []
    for argument in arguments:
        name, path = argument.split("=", 1)
        names.append(name)
        counts.append(resident_by_object(path, unversioned))
    base = counts[0]
    objects = set().union(*counts)
    rows = [o for o in objects if any(abs(c[o] - base[o]) >= SHOWN_FROM_KIB for c in counts[1:])]
    rows.sort(key=lambda o: -max(abs(c[o] - base[o]) for c in counts[1:]))
    print("| resident memory, MiB | " + " | ".join(names) + " |")
    print("|---|" + "---|" * len(names))
    for row in rows:
        cells = [mib(base[row])] + [f"{mib(c[row])} ({(c[row] - base[row]) / 1024:+.1f})"
                                    for c in counts[1:]]
        print(f"| `{row}` | " + " | ".join(cells) + " |")
    totals = [sum(c.values()) for c in counts]
    cells = [mib(totals[0])] + [f"{mib(t)} ({(t - totals[0]) / 1024:+.1f})" for t in totals[1:]]
    print("| **all** | " + " | ".join(f"**{cell}**" for cell in cells) + " |")


if __name__ == "__main__":
    main(sys.argv[1:])
