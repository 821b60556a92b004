#!/usr/bin/env python3
"""Compares the programs' outputs on the demo tests with the expected files.

  golden_outputs.py tool --tool VOKARIN-TOOL --home DEMO --expected DIR [--update]
  golden_outputs.py run N --vokarin VOKARIN --tool VOKARIN-TOOL --home DEMO
                    --expected DIR [--update]

`tool`: for every protocol of the demo installation, `vokarin-tool dump`,
`events` for every command and `render` for every stimulus (the BMP, or the
tool's message when the stimulus has no picture). `run N`: demo test N run
with the simulated subject and stored in a new table; the stored record with
the run's date and time and its measured reaction times masked, and the
score lines (their reaction times masked). Every output must be
byte-identical to its expected file; --update writes the expected files
instead.
"""

import argparse
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Fields of the run record that hold when the run took place.
MASKED_FIELDS = ("INVDATE", "INVTIME")
# Reaction times and their deviations, measured on the run's real clock: the
# simulated subject's answer is seen a poll or, on a loaded machine, a few
# milliseconds late, so they are masked too (fields numbered by condition).
MEASURED_PREFIXES = ("FREACTI", "FREACVA", "SREACTI", "SREACVA")
# A run that ended on its own timing check (an event more than 5 ms late on a
# busy machine) is run again.
TIMING_ERROR = 11
ATTEMPTS = 3


class Comparison:
    def __init__(self, expected: Path, update: bool):
        self.expected = expected
        self.update = update
        self.failures = []

    def check(self, name: str, actual: bytes, packed: bool = False):
        """Compares `actual` with the expected file `name` (kept gzipped when
        `packed`: the pictures are large and mostly one colour)."""
        path = self.expected / (name + ".gz" if packed else name)
        if self.update:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(gzip.compress(actual, mtime=0) if packed else actual)
            return
        if not path.exists():
            self.failures.append(f"{name}: no expected file {path}")
            return
        wanted = gzip.decompress(path.read_bytes()) if packed else path.read_bytes()
        if wanted != actual:
            at = next((i for i, (a, b) in enumerate(zip(wanted, actual)) if a != b),
                      min(len(wanted), len(actual)))
            self.failures.append(f"{name}: differs from {path} at byte {at} "
                                 f"(expected {len(wanted)} bytes, got {len(actual)})")

    def finish(self) -> int:
        for failure in self.failures:
            print(failure, file=sys.stderr)
        return 1 if self.failures else 0


def run(args, env=None) -> subprocess.CompletedProcess:
    return subprocess.run(args, capture_output=True, env=env)


def outcome(result: subprocess.CompletedProcess, *folders) -> bytes:
    """Exit code, stdout and stderr, with the folders named by placeholders so
    that the outputs do not depend on where the build is."""
    text = (b"exit %d\n" % result.returncode) + result.stdout + b"--- stderr\n" + result.stderr
    for placeholder, folder in folders:
        text = text.replace(os.fsencode(folder), placeholder)
    return text


def protocols(home: Path):
    return sorted(p for p in home.glob("*/*.PRO"))


def compare_tool(options, comparison: Comparison):
    home = Path(options.home)
    with tempfile.TemporaryDirectory() as scratch:
        for pro in protocols(home):
            test = pro.parent.name
            dump = run([options.tool, "dump", str(pro)])
            comparison.check(f"{test}/dump.txt", outcome(dump, (b"HOME", home)))
            model = json.loads(dump.stdout)
            events = b"".join(b"command %d\n" % n +
                              outcome(run([options.tool, "events", str(pro), str(n)]),
                                      (b"HOME", home))
                              for n in range(len(model["commands"])))
            comparison.check(f"{test}/events.txt", events)
            for index, stimulus in enumerate(model["stimuli"]):
                out = Path(scratch) / f"{test}_{index}.bmp"
                render = run([options.tool, "render", str(pro), stimulus["name"], str(out)],
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
                comparison.check(f"{test}/render_{index}.txt",
                                 outcome(render, (b"OUT", scratch), (b"HOME", home)))
                if out.exists():
                    comparison.check(f"{test}/render_{index}.bmp", out.read_bytes(), packed=True)


def masked_records(table: bytes) -> bytes:
    """The table's records, the fields of MASKED_FIELDS and MEASURED_PREFIXES
    overwritten with '#'."""
    count = int.from_bytes(table[4:8], "little")
    header_length = int.from_bytes(table[8:10], "little")
    record_length = int.from_bytes(table[10:12], "little")
    masked = []
    offset = 1  # the deletion byte
    for descriptor in range(32, header_length - 1, 32):
        name = table[descriptor:descriptor + 11].split(b"\0")[0].decode("ascii")
        length = table[descriptor + 16]
        if name in MASKED_FIELDS or name.rstrip("0123456789").startswith(MEASURED_PREFIXES):
            masked.append((offset, length))
        offset += length
    records = bytearray(table[header_length:header_length + count * record_length])
    for record in range(count):
        for field, length in masked:
            start = record * record_length + field
            records[start:start + length] = b"#" * length
    return bytes(records)


def compare_run(options, comparison: Comparison):
    source = Path(options.home)
    with tempfile.TemporaryDirectory() as scratch:
        home = Path(scratch) / "home"
        home.mkdir()
        for entry in source.iterdir():
            if entry.is_dir() and any(entry.glob("*.PRO")):
                shutil.copytree(entry, home / entry.name)
            elif entry.suffix.upper() in (".CFG", ".BMP", ".DOC"):
                shutil.copy(entry, home / entry.name)
        table = home / "VKRBASE.DBF"
        created = run([options.tool, "db-create", str(table)])
        if created.returncode != 0:
            sys.exit(outcome(created).decode(errors="replace"))
        env = dict(os.environ, VOKARIN_CONFIG_DIR=str(Path(scratch) / "config"),
                   VOKARIN_DATA_DIR=str(Path(scratch) / "data"),
                   SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        for _ in range(ATTEMPTS):
            result = run([options.vokarin, "run", str(options.test), "--home", str(home),
                          "--simulate", "--store"], env=env)
            if result.returncode != TIMING_ERROR:
                break
        scores = b"".join(re.sub(rb"(rt[12]) \S+", rb"\1 #", line) + b"\n"
                          for line in result.stdout.splitlines() if line.startswith(b"score "))
        comparison.check(f"run_{options.test}/scores.txt",
                         b"exit %d\n" % result.returncode + scores)
        comparison.check(f"run_{options.test}/records.bin", masked_records(table.read_bytes()))


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("tool", "run"))
    parser.add_argument("test", nargs="?", type=int)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--vokarin")
    parser.add_argument("--home", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    comparison = Comparison(Path(options.expected), options.update)
    if options.what == "tool":
        compare_tool(options, comparison)
    else:
        if options.test is None or not options.vokarin:
            parser.error("run takes a test number and --vokarin")
        compare_run(options, comparison)
    return comparison.finish()


if __name__ == "__main__":
    sys.exit(main())
