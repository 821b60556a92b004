#!/usr/bin/env python3
"""Checks that --help, the manual pages and docs/cli.md name the same
commands of vokarin and vokarin-tool, and that each page has its exit table.

usage: check_manpages.py VOKARIN VOKARIN-TOOL MANPAGE_DIR CLI.md
"""
import re
import subprocess
import sys


def help_commands(program, name):
    """The commands the synopsis names: the word after the program's name on
    each line (options such as --version count as commands here)."""
    text = subprocess.run([program, "--help"], check=True, capture_output=True,
                          text=True).stdout
    words = re.findall(rf"(?:^|\s){re.escape(name)} ([a-z][a-z-]*|--version)", text)
    return set(words) - {"COMMAND"}


def page_commands(page, name):
    """The commands of the page's synopsis."""
    synopsis = page.split(".SH SYNOPSIS", 1)[-1].split(".SH ", 1)[0]
    text = synopsis.replace("\\-", "-").replace("\\e", "\\")
    return set(re.findall(rf"(?:^|\s){re.escape(name)} ([a-z][a-z-]*|--version)", text))


def cli_commands(cli, name):
    """Commands written as `NAME COMMAND ...` in backticks."""
    return set(re.findall(rf"`{re.escape(name)} ([a-z][a-z-]*|--version)", cli))


def main():
    vokarin, tool, pages, cli_path = sys.argv[1:5]
    with open(cli_path, encoding="utf-8") as f:
        cli = f.read()
    failures = []
    for program, name in ((vokarin, "vokarin"), (tool, "vokarin-tool")):
        with open(f"{pages}/{name}.1", encoding="utf-8") as f:
            page = f.read()
        helped = help_commands(program, name)
        if not helped:
            failures.append(f"{name} --help names no command")
        for where, found in (("the manual page", page_commands(page, name)),
                             ("docs/cli.md", cli_commands(cli, name))):
            for missing in sorted(helped - found):
                failures.append(f"{name} {missing}: in --help, not in {where}")
            for extra in sorted(found - helped):
                failures.append(f"{name} {extra}: in {where}, not in --help")
        if ".SH EXIT STATUS" not in page or ".TP" not in page:
            failures.append(f"{name}.1 has no exit table")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
