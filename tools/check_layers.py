#!/usr/bin/env python3
"""Fails when a source file includes across a forbidden edge between the folders of src/.

The foundation (util) includes nothing else of src/; the two formats (wave, kvx) include only
the foundation; a program folder includes the foundation and the formats, never another
program. The folder graph must also be free of cycles.
"""
import pathlib
import re
import sys

FOUNDATION = {"util"}
FORMATS = {"wave", "kvx", "sound"}
PROGRAMS = {"rondo", "kvxinfo", "kvx2wav", "kvxprep"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)


def allowed(source, target):
    if source == target:
        return True
    if source in FOUNDATION:
        return False
    if source in FORMATS:
        return target in FOUNDATION
    if source in PROGRAMS:
        return target in FOUNDATION or target in FORMATS
    return False


def find_cycle(edges):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return path + [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    edges = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".hpp", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(root).parts[0]
        if folder not in FOUNDATION | FORMATS | PROGRAMS:
            problems.append(f"{path}: folder '{folder}' has no place in the layers")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target != folder:
                edges.setdefault(folder, set()).add(target)
            if not allowed(folder, target):
                problems.append(f"{path}: {folder} must not include {target}/")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("folder cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem)
    for source in sorted(edges):
        print(f"{source} -> {', '.join(sorted(edges[source]))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
