#!/usr/bin/env python3
"""Writes the manual page of vokarin or vokarin-tool.

The synopsis is what the program's --help prints and the exit-status tables
are those of docs/cli.md, so the page says nothing that is not said there.

usage: make_manpage.py PROGRAM NAME VERSION DATE CLI.md OUT.1
"""
import re
import subprocess
import sys

SUMMARY = {
    "vokarin": "present test stimuli while an EEG recording program records evoked potentials",
    "vokarin-tool": "headless utilities for Vokarin's protocols, sounds, run logs and run tables",
}
DESCRIPTION = {
    "vokarin": (
        "Without a command, vokarin opens the main menu. The commands run a test or slave mode "
        "without the menu, or open one window (the test list, the protocol editor, the "
        "authoring dialogs, the record browser). The program folder holds the settings, the "
        "test list, the tests and the run table: --home DIR, else $VOKARIN_HOME, else the "
        "folder of the executable; an installed system uses the user's own folder, "
        "$XDG_DATA_HOME/vokarin/home (~/.local/share/vokarin/home), made from "
        "/usr/share/vokarin at the first start."
    ),
    "vokarin-tool": (
        "vokarin-tool reads, checks and writes protocols, synthesises tones, scores and "
        "exports run logs, lists and reports the run table and runs this machine's timing "
        "self-test. Results go to standard output as text or JSON, errors to standard error."
    ),
}


def roff(text):
    """One line of text as roff: backslashes and minus signs escaped, no
    leading control character."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def plain(markdown):
    """A markdown cell or heading as plain text."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", markdown)
    return text.replace("`", "").replace("**", "").strip()


def exit_tables(cli_text, program):
    """The exit-status tables of `program`'s part of docs/cli.md: (heading,
    [(code, meaning)])."""
    tables = []
    owner = None
    heading = ""
    lines = cli_text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("## "):
            title = plain(line[3:])
            if title in ("vokarin", "vokarin-tool"):
                owner = title
            heading = title
        elif line.startswith("### "):
            heading = plain(line[4:])
        elif owner == program and re.match(r"\|\s*exit\s*\|\s*meaning\s*\|", line, re.I):
            rows = []
            i += 2  # the header and its rule
            while i < len(lines) and lines[i].startswith("|"):
                cells = [plain(c) for c in lines[i].strip().strip("|").split("|")]
                rows.append((cells[0], " | ".join(cells[1:])))
                i += 1
            tables.append((heading, rows))
            continue
        i += 1
    return tables


def main():
    program, name, version, date, cli_path, out_path = sys.argv[1:7]
    synopsis = subprocess.run([program, "--help"], check=True, capture_output=True,
                              text=True).stdout
    with open(cli_path, encoding="utf-8") as f:
        tables = exit_tables(f.read(), name)
    if not tables:
        sys.exit(f"make_manpage.py: {cli_path} has no exit table for {name}")
    page = [
        f'.TH {name.upper()} 1 "{date}" "{name} {version}" "User Commands"',
        ".SH NAME",
        f"{roff(name)} \\- {roff(SUMMARY[name])}",
        ".SH SYNOPSIS",
        ".nf",
    ]
    page += [roff(line) for line in synopsis.rstrip("\n").splitlines()]
    page += [".fi", ".SH DESCRIPTION", roff(DESCRIPTION[name]), ".SH EXIT STATUS"]
    for heading, rows in tables:
        if heading not in ("vokarin", "vokarin-tool"):
            page += [".SS " + roff(heading)]
        for code, meaning in rows:
            page += [".TP", ".B " + roff(code), roff(meaning)]
    other = "vokarin-tool" if name == "vokarin" else "vokarin"
    page += [
        ".SH SEE ALSO",
        f".BR {roff(other)} (1)",
        ".PP",
        "The whole description of both programs is in /usr/share/doc/vokarin/cli.md; "
        "the operator's guide in /usr/share/doc/vokarin/operator.md.",
    ]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
