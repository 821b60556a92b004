#!/usr/bin/env python3
"""Checks the include graph of src/ against the floors of docs/architecture.md.

  check_includes.py [--src DIR] [--floors FILE]

The floors table of the architecture page names, for every folder of src/,
the folders its files may include. Every `#include "folder/file.h"` of a
source file must stay in its own folder or name a folder that its row lists;
the rows themselves must not form a cycle, and neither may the includes
between the files of one folder. Exits 1 and names each offence otherwise.
"""

import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([a-z_0-9]+)/([^"]+)"', re.MULTILINE)
# A row of the floors table: | `folder/` | purpose | `a/`, `b/` or — |
ROW = re.compile(r"^\|\s*`([a-z_0-9]+)/`\s*\|[^|]*\|([^|]*)\|\s*$")
SOURCES = (".h", ".cpp", ".in")


def read_floors(page: Path) -> dict:
    """Folder -> the folders it may include, from the table under '## Floors'."""
    allowed = {}
    in_section = False
    for line in page.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Floors"
            continue
        match = ROW.match(line) if in_section else None
        if match:
            allowed[match.group(1)] = set(re.findall(r"`([a-z_0-9]+)/`", match.group(2)))
    return allowed


def cycle(graph: dict):
    """One cycle of `graph` (node -> successors) as a list of nodes, or None."""
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for successor in sorted(graph.get(node, ())):
            if state.get(successor) == "open":
                return path[path.index(successor):] + [successor]
            if successor not in state:
                found = visit(successor)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(src: Path, allowed: dict) -> list:
    offences = []
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in allowed:
            offences.append(f"src/{folder}/ has no row in the floors table")
    for folder, targets in sorted(allowed.items()):
        for target in sorted(targets - set(allowed)):
            offences.append(f"floors table: {folder}/ may include {target}/, which has no row")
    found = cycle(allowed)
    if found:
        offences.append("floors table: a cycle " + " -> ".join(f + "/" for f in found))

    files = {}  # "folder/file.h" -> the same folder's headers it includes
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(src)
        folder = relative.parts[0]
        own = files.setdefault(relative.as_posix(), set())
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target, name = match.group(1), match.group(2)
            if target == folder:
                own.add(f"{target}/{name}")
            elif folder in allowed and target not in allowed[folder]:
                line = text.count("\n", 0, match.start()) + 1
                offences.append(f"src/{relative}:{line}: {folder}/ may not include "
                                f'"{target}/{name}"')
    found = cycle(files)
    if found:
        offences.append("includes form a cycle: " + " -> ".join(found))
    return offences


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", type=Path, default=ROOT / "src")
    parser.add_argument("--floors", type=Path, default=ROOT / "docs" / "architecture.md")
    options = parser.parse_args()
    allowed = read_floors(options.floors)
    if not allowed:
        print(f"{options.floors}: no floors table under '## Floors'", file=sys.stderr)
        return 1
    offences = check(options.src, allowed)
    for offence in offences:
        print(offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
