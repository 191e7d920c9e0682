#!/usr/bin/env python3
"""Checks that every project include runs down the layers named in tools/layers.txt.

    tools/check-layers.py [--root DIR]

Reads every .h and .cpp file below the layered folders of DIR (the repository by default) and
prints one line per include of a higher layer, naming file, line and both layers. Exits 1 on
any such include, on an include of a folder no layer names, on a file it cannot read, on a
malformed layer file and on a layer file whose top-level folders are not each one unbroken
band of layers; 0 when the tree follows the order.
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYER_LINE = re.compile(r'^layer\s+([\w-]+)\s*:\s*(.+)$')
ALLOW_LINE = re.compile(r'^allow\s+(\S+)\s*->\s*(\S+)\s*:\s*(\S.*)$')


class LayerError(Exception):
    pass


def read_layers(path):
    """Returns ({folder: (rank, layer name)}, {(file, folder)}) from the layer file."""
    folders, allowed = {}, set()
    try:
        lines = path.read_text(encoding="utf-8").splitlines()
    except OSError as error:
        raise LayerError(f"{path}: cannot read the layer file ({error.strerror})")

    for number, line in enumerate(lines, 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if match := LAYER_LINE.match(line):
            rank = len({r for r, _ in folders.values()})
            for folder in match.group(2).split():
                if folder in folders:
                    raise LayerError(f"{path}:{number}: folder {folder} is named twice")
                folders[folder.rstrip("/")] = (rank, match.group(1))
        elif match := ALLOW_LINE.match(line):
            allowed.add((match.group(1), match.group(2).rstrip("/")))
        else:
            raise LayerError(f"{path}:{number}: neither a layer nor an allow line: {line}")

    if not folders:
        raise LayerError(f"{path}: names no layer")
    check_bands(path, folders)
    return folders, allowed


def check_bands(path, folders):
    """Fails unless each layer lies in one top-level folder and each top-level folder holds
    one unbroken run of neighbouring layers, so that the folder list reads ground first."""
    tops_of_rank, ranks_of_top, names = {}, {}, {}
    for folder, (rank, name) in folders.items():
        top = folder.split("/")[0]
        tops_of_rank.setdefault(rank, set()).add(top)
        ranks_of_top.setdefault(top, set()).add(rank)
        names[rank] = name

    for rank, tops in sorted(tops_of_rank.items()):
        if len(tops) > 1:
            raise LayerError(f"{path}: layer {names[rank]} spans the top-level folders "
                             f"{', '.join(sorted(tops))}")

    for top, ranks in sorted(ranks_of_top.items()):
        missing = [names[r] for r in range(min(ranks), max(ranks) + 1) if r not in ranks]
        if missing:
            raise LayerError(f"{path}: top-level folder {top} holds layers {names[min(ranks)]} "
                             f"and {names[max(ranks)]} but not {', '.join(missing)} between them")


def layer_of(relative, folders):
    """The (folder, rank, name) of the longest layered folder holding `relative`, or None."""
    best = None
    for folder, (rank, name) in folders.items():
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, rank, name)
    return best


def is_allowed(source, target, allowed):
    return any(source == file and (target == folder or target.startswith(folder + "/"))
               for file, folder in allowed)


def check(root):
    folders, allowed = read_layers(root / "tools" / "layers.txt")
    tops = sorted({folder.split("/")[0] for folder in folders})
    problems = []

    for top in tops:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            source = path.relative_to(root).as_posix()
            home = layer_of(source, folders)
            if home is None:
                problems.append(f"{source}: its folder belongs to no layer")
                continue
            try:
                text = path.read_text(encoding="utf-8")
            except (OSError, UnicodeDecodeError) as error:
                problems.append(f"{source}: cannot read it ({error})")
                continue

            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue  # a header beside the file, or a generated one
                target = match.group(1)
                used = layer_of(target, folders)
                if used is None:
                    problems.append(f"{source}:{number}: includes {target}, "
                                    "whose folder belongs to no layer")
                elif used[1] > home[1] and not is_allowed(source, target, allowed):
                    problems.append(f"{source}:{number}: layer {home[2]} includes {target} "
                                    f"of the higher layer {used[2]}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    root = parser.parse_args().root

    try:
        problems = check(root)
    except LayerError as error:
        print(f"layer check: {error}", file=sys.stderr)
        return 1

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"layer check: {len(problems)} include(s) against the order in tools/layers.txt",
              file=sys.stderr)
        return 1
    print("layer check: every include runs down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
