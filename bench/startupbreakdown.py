#!/usr/bin/env python3
"""Where the instructions from exec to the first paint go, for the game and the Qt floor side by
side, as Markdown tables.

    startupbreakdown.py GAME_CALLGRIND_OUT FLOOR_CALLGRIND_OUT

Both files come from callgrind runs that end at the first paint (ZODDLE_EXIT_AT_FIRST_PAINT).
Instruction counts hardly move with the machine's load, unlike times, so small differences
between the programs show. They leave out the kernel's share: mapping files, page faults,
threads and the fork of a D-Bus launcher where there is no session bus.
"""
import collections
import re
import subprocess
import sys

# (label, depth, functions whose inclusive counts are added up). Depth 1 rows are parts of the
# depth 0 row above them.
PARTS = [
    ("loading and linking the libraries the program is linked with", 0,
     ["./elf/./elf/rtld.c:_dl_start"]),
    ("the application object", 0, ["???:QApplication::QApplication(int&, char**, int)"]),
    ("choosing, loading and linking the platform plugin; the X connection", 1,
     ["???:QPlatformIntegrationFactory::keys(QString const&)",
      "???:QPlatformIntegrationFactory::create(QString const&, QList<QString> const&, int&, "
      "char**, QString const&)"]),
    ("Xlib's locale database, read for the first window title", 1, ["???:_XOpenLC"]),
    ("the keyboard map", 1, ["???:xkb_x11_keymap_new_from_device"]),
    ("the input method plugin", 1, ["???:QPlatformInputContextFactory::create(QString const&)"]),
    ("the program icon", 0,
     ["???:QIcon::QIcon(QString const&)", "???:QIcon::QIcon(QPixmap const&)",
      "???:QPixmap::fromImage(QImage const&, QFlags<Qt::ImageConversionFlag>)"]),
    ("reading the five pictures (`FormCreate`)", 0, ["???:TForm1::FormCreate(QObject*)"]),
    ("showing the window", 0, ["???:QWidget::show()"]),
    ("the cursor theme's check for XRender formats", 1, ["???:XRenderQueryFormats"]),
    ("the D-Bus thread of the accessibility bridge", 0, ["???:QThread::exec()"]),
    ("the first paint and its flush", 0,
     ["???:QWidgetRepaintManager::sync(QWidget*, QRegion const&)"]),
]


def inclusive_counts(path):
    """Inclusive instruction counts by function name, as callgrind_annotate gives them."""
    text = subprocess.run(
        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
        check=True, capture_output=True, text=True).stdout
    counts = {}
    for line in text.splitlines():
        match = re.match(r"\s*([\d,]+) \([\s\d.]+%\)\s+(.*?)(?: \[[^\]]*\])?$", line)
        if match:
            name = match.group(2)
            counts[name] = counts.get(name, 0) + int(match.group(1).replace(",", ""))
    return counts


def self_counts_by_object(path):
    """Self instruction counts by shared object, from the callgrind output itself."""
    names = {}
    by_object = collections.Counter()
    current = None
    skip_next = False
    with open(path, errors="replace") as out:
        for line in out:
            if line[:1].isdigit() or line[:1] in "+-*":
                if skip_next:
                    # The line after calls= is the callee's inclusive cost, not this function's.
                    skip_next = False
                    continue
                fields = line.split()
                if len(fields) >= 2:
                    by_object[current] += int(fields[1])
                continue
            key, _, rest = line.rstrip("\n").partition("=")
            if key in ("ob", "cob"):
                match = re.match(r"\((\d+)\)(?: (.*))?$", rest)
                name = rest
                if match:
                    if match.group(2) is not None:
                        names[match.group(1)] = match.group(2)
                    name = names.get(match.group(1), "?")
                if key == "ob":
                    current = name.rsplit("/", 1)[-1]
            elif key == "calls":
                skip_next = True
    return by_object


def millions(count):
    return f"{count / 1e6:.2f} M"


def difference(game, floor):
    return f"{(game - floor) / 1e6:+.2f} M"


def main():
    game_path, floor_path = sys.argv[1:3]
    game, floor = inclusive_counts(game_path), inclusive_counts(floor_path)
    total_game, total_floor = game["PROGRAM TOTALS"], floor["PROGRAM TOTALS"]
    print("| part of the start-up | game | Qt floor | game − floor |")
    print("|---|---|---|---|")
    for label, depth, functions in PARTS:
        in_game = sum(game.get(name, 0) for name in functions)
        in_floor = sum(floor.get(name, 0) for name in functions)
        shown = ("— of which " if depth else "") + label
        print(f"| {shown} | {millions(in_game)} | {millions(in_floor)} | "
              f"{difference(in_game, in_floor)} |")
    print(f"| **all, exec to the first paint** | **{millions(total_game)}** | "
          f"**{millions(total_floor)}** | **{difference(total_game, total_floor)}** "
          f"({total_game / total_floor:.3f} ×) |")
    print()
    game_objects = self_counts_by_object(game_path)
    floor_objects = self_counts_by_object(floor_path)
    # The programs themselves under one name, so that their rows meet.
    for objects, program in ((game_objects, "zoddle"), (floor_objects, "qt_floor")):
        objects["the program itself"] = objects.pop(program, 0)
    shown = sorted(set(game_objects) | set(floor_objects),
                   key=lambda name: -max(game_objects[name], floor_objects[name]))[:14]
    print("| shared object (own instructions) | game | Qt floor | game − floor |")
    print("|---|---|---|---|")
    for name in shown:
        print(f"| `{name}` | {millions(game_objects[name])} | {millions(floor_objects[name])} "
              f"| {difference(game_objects[name], floor_objects[name])} |")


if __name__ == "__main__":
    main()
