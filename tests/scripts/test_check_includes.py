#!/usr/bin/env python3
"""The include check on small trees: each case lays out a floors table and a
few source files and says which offences the check must report."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
import check_includes  # noqa: E402

FLOORS = """# Architecture

## Floors

| Folder | Purpose | May include |
|---|---|---|
| `base/` | the bottom | — |
| `mid/` | above it | `base/` |
| `top/` | the shell | `mid/`, `base/` |

## Elsewhere

| `base/` | a table that is not the floors | `top/` |
"""

CLEAN = {
    "base/a.h": "#pragma once\n",
    "mid/b.h": '#include "base/a.h"\n#include <vector>\n',
    "top/c.cpp": '#include "mid/b.h"\n#include "base/a.h"\n#include "top/c.h"\n',
    "top/c.h": "#pragma once\n",
}

CASES = [
    # (what, floors table, files added to CLEAN, offences expected (substrings))
    ("a clean tree", FLOORS, {}, []),
    ("an include up the floors", FLOORS,
     {"base/d.cpp": '#include "base/a.h"\n\n#include "mid/b.h"\n'},
     ['src/base/d.cpp:3: base/ may not include "mid/b.h"']),
    ("an include two floors up", FLOORS,
     {"base/d.cpp": '#include "top/c.h"\n'}, ['base/ may not include "top/c.h"']),
    ("a folder without a row", FLOORS,
     {"extra/e.h": '#include "base/a.h"\n'}, ["src/extra/ has no row"]),
    ("rows that form a cycle", FLOORS.replace("| `base/` | the bottom | — |",
                                             "| `base/` | the bottom | `top/` |", 1),
     {}, ["floors table: a cycle base/ -> top/ -> base/"]),
    ("a row naming a folder without a row", FLOORS.replace("`mid/`, `base/` |",
                                                          "`mid/`, `base/`, `gone/` |", 1),
     {}, ["top/ may include gone/, which has no row"]),
    ("files of one folder including each other", FLOORS,
     {"mid/x.h": '#include "mid/y.h"\n', "mid/y.h": '#include "mid/x.h"\n'},
     ["includes form a cycle: mid/x.h -> mid/y.h -> mid/x.h"]),
]


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for what, floors, added, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as scratch:
                page = Path(scratch) / "architecture.md"
                page.write_text(floors, encoding="utf-8")
                src = Path(scratch) / "src"
                for name, text in {**CLEAN, **added}.items():
                    (src / name).parent.mkdir(parents=True, exist_ok=True)
                    (src / name).write_text(text, encoding="utf-8")
                offences = check_includes.check(src, check_includes.read_floors(page))
                self.assertEqual(len(offences), len(expected), offences)
                for offence, wanted in zip(offences, expected):
                    self.assertIn(wanted, offence)

    def test_only_the_floors_section_counts(self):
        with tempfile.TemporaryDirectory() as scratch:
            page = Path(scratch) / "architecture.md"
            page.write_text(FLOORS, encoding="utf-8")
            self.assertEqual(check_includes.read_floors(page),
                             {"base": set(), "mid": {"base"}, "top": {"mid", "base"}})


if __name__ == "__main__":
    unittest.main()
