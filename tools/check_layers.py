#!/usr/bin/env python3
"""Fails when a source file includes across a forbidden edge between the folders of src/.

The folders stand on floors, read from their names alone: the foundation (util); the formats
and the sound layer (wave, kvx, bank, sound); the wording, which puts what the formats report
into sentences; the programs. A folder includes only folders on the floors below its own, so
util includes nothing else of src/, wave, kvx, bank and sound include only util, wording only
those, and no program includes another. Includes that only point down leave the
folder graph no way to close a cycle.
"""
import pathlib
import re
import sys

FLOORS = [
    ["util"],
    ["wave", "kvx", "bank", "sound"],
    ["wording"],
    ["rondo", "kvxinfo", "kvx2wav", "kvxprep"],
]
FLOOR_OF = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)


def allowed(source, target):
    if source == target:
        return True
    return target in FLOOR_OF and FLOOR_OF[target] < FLOOR_OF[source]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    edges = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".hpp", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(root).parts[0]
        if folder not in FLOOR_OF:
            problems.append(f"{path}: folder '{folder}' has no place in the layers")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target != folder:
                edges.setdefault(folder, set()).add(target)
            if not allowed(folder, target):
                problems.append(f"{path}: {folder} must not include {target}/")
    for problem in problems:
        print(problem)
    print("floors: " + " -> ".join(", ".join(folders) for folders in FLOORS))
    for source in sorted(edges):
        print(f"{source} -> {', '.join(sorted(edges[source]))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
