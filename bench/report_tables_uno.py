# The report document built plainly, for the report benchmark to time beside
# `vokarin-tool report`: one headless LibreOffice started once, the reports'
# texts typed and their score tables built through the office's table API
# (XTextTable, one setDataArray each), the document stored as MS Word 97.
#
# Usage: /usr/bin/python3 report_tables_uno.py JOB COUNT
#   JOB    a folder with in.doc (the document to append to), text_N.txt (the
#          report texts, Windows-1251) and cells_N.tsv (the score tables: a
#          first line of column widths in characters, then one line of cells
#          a row, tab-separated, Windows-1251), N = 1..COUNT. out.doc is
#          written there.
# Exit 0 when out.doc is stored.
import os
import shutil
import signal
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
from com.sun.star.uno import RuntimeException

TABLE_WIDTH_TWIPS = 9600
LEFT, CENTER = 0, 3  # com.sun.star.style.ParagraphAdjust
VERT_CENTER = 2  # com.sun.star.text.VertOrientation


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def url(job, name):
    return uno.systemPathToFileUrl(os.path.join(job, name))


def start_office(job, pipe):
    options = ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
               "--nodefault", "--nolockcheck", "-env:UserInstallation=" + url(job, "profile"),
               "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe]
    return subprocess.Popen(options, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, cwd=job, start_new_session=True)


def desktop_of(office, pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    while office.poll() is None:
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context)
        except NoConnectException:
            time.sleep(0.05)
    raise RuntimeError("the office ended before it answered")


def read_cp1251(job, name):
    with open(os.path.join(job, name), encoding="cp1251", newline="") as f:
        return f.read()


def add_table(doc, text, cursor, job, i):
    lines = read_cp1251(job, "cells_%d.tsv" % i).split("\n")
    widths = [int(w) + 2 for w in lines[0].split("\t")]
    rows = tuple(tuple(line.split("\t")) for line in lines[1:] if line)
    table = doc.createInstance("com.sun.star.text.TextTable")
    table.initialize(len(rows), len(widths))
    text.insertTextContent(cursor, table, False)
    table.setDataArray(rows)
    # Columns in proportion to their widths, as the report's tables have them.
    separators = table.TableColumnSeparators
    total, edge = sum(widths), 0
    for k in range(len(separators)):
        edge += widths[k]
        separators[k].Position = round(table.TableColumnRelativeSum * edge / total)
    table.TableColumnSeparators = separators
    table.HoriOrient = 0  # NONE: the width below holds
    table.Width = round(TABLE_WIDTH_TWIPS * 2540 / 1440)
    last = chr(ord("A") + len(widths) - 1)
    cells = table.getCellRangeByName("A1:%s%d" % (last, len(rows)))
    cells.CharFontName = "Times New Roman"
    cells.CharHeight = 12
    cells.ParaAdjust = CENTER
    cells.VertOrient = VERT_CENTER
    table.getCellRangeByName("A1:A%d" % len(rows)).ParaAdjust = LEFT


def build(desktop, job, count):
    doc = desktop.loadComponentFromURL(url(job, "in.doc"), "_blank", 0, (prop("Hidden", True),))
    doc.lockControllers()
    doc.getUndoManager().lock()
    text = doc.getText()
    for i in range(1, count + 1):
        cursor = text.createTextCursorByRange(text.getEnd())
        content = read_cp1251(job, "text_%d.txt" % i)
        text.insertString(cursor, content.replace("\r\n", "\n").replace("\n", "\r"), False)
        add_table(doc, text, cursor, job, i)
        text.insertControlCharacter(text.getEnd(), PARAGRAPH_BREAK, False)
    doc.storeToURL(url(job, "out.doc"), (prop("FilterName", "MS Word 97"),))
    doc.close(True)


def main():
    job, count = sys.argv[1], int(sys.argv[2])
    # A new profile each time, as a report call makes one.
    shutil.rmtree(os.path.join(job, "profile"), ignore_errors=True)
    pipe = "bench_%d" % os.getpid()
    office = start_office(job, pipe)
    desktop = None
    try:
        # A new profile's first start may restart the office and drop the
        # connection: then connect again.
        for attempt in range(2):
            try:
                desktop = desktop_of(office, pipe)
                build(desktop, job, count)
                return 0
            except RuntimeException:
                if attempt == 1:
                    raise
    finally:
        try:
            if desktop is not None:
                desktop.terminate()
        except RuntimeException:
            pass  # the office went first
        try:
            office.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(office.pid, signal.SIGKILL)


if __name__ == "__main__":
    sys.exit(main())
