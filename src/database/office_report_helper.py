# Appends run reports to a Word document with a headless LibreOffice Writer.
#
# Usage: python3 office_report_helper.py JOB OFFICE COUNT PARENT PIPE
#   JOB     the private job folder: in.doc (the document), text_N.txt
#           (Windows-1251 report texts), N = 1..COUNT, and tables.rtf (the
#           COUNT score tables in that order); out.doc is written there (MS
#           Word 97).
#   OFFICE  the office program to start.
#   PARENT  the process id of the program that started us: when it is gone,
#           we end, and our office with us.
#   PIPE    the name of the office's connection pipe.
#
# Progress goes to stdout, one line each: "office" once connected, "report N"
# after each report, "stored" when out.doc is complete. Messages go to stderr.
# Exit 0 done, 1 failure, 3 LibreOffice or its Python bridge missing, 4 the
# office opens the document only as plain text.
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.lang import DisposedException
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
except ImportError:
    sys.stderr.write("the Python bridge of LibreOffice (python3-uno) is missing\n")
    sys.exit(3)

PR_SET_PDEATHSIG = 1
# The bookmark before each table but the first in tables.rtf.
TABLE_MARK = "vokarin_table_%d"
# The exit code for a document the office reads only as plain text.
EXIT_PLAIN_TEXT = 4


def follow_parent(parent, job):
    # Our parent cleans up after us; when it is gone, we do: the job folder
    # goes, then our process group (we lead it, the office is in it).
    def end_group(signum=None, frame=None):
        shutil.rmtree(job, ignore_errors=True)
        os.killpg(0, signal.SIGKILL)

    signal.signal(signal.SIGTERM, end_group)
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)
    if os.getppid() != parent:
        end_group()


class Progress:
    # Prints each step once, however often a new attempt passes it again.
    def __init__(self):
        self.done = 0

    def step(self, number, word):
        if number > self.done:
            self.done = number
            sys.stdout.write(word + "\n")
            sys.stdout.flush()


def fail(message):
    sys.stderr.write(message + "\n")
    sys.stderr.flush()
    return 1


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def url(job, name):
    return uno.systemPathToFileUrl(os.path.join(job, name))


def start_office(office, job, pipe):
    options = [office, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
               "--nolockcheck", "-env:UserInstallation=" + url(job, "profile")]
    # The office's own temporary files go with the job folder.
    scratch = os.path.join(job, "tmp")
    os.makedirs(scratch, exist_ok=True)
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL, cwd=job, env=dict(os.environ, TMPDIR=scratch))
    return subprocess.Popen(
        options + ["--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe], **quiet)


def connect(office_process, pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if office_process.poll() is not None:
                return None
            time.sleep(0.05)


def type_text(text, cursor, content):
    # Each line a paragraph: the office splits an inserted string at CR.
    text.insertString(cursor, content.replace("\r\n", "\n").replace("\n", "\r"), False)


def read_text(job, i):
    with open(os.path.join(job, "text_%d.txt" % i), encoding="cp1251", errors="replace",
              newline="") as f:
        return f.read()


def append_all(doc, job, count, progress):
    # The first text is typed at the document's end; the tables go, all at
    # once, into the empty paragraph it ends in, with one more after it: a
    # file inserted into the document's last paragraph was seen to leave the
    # office with a broken cursor, and to crash it on storing.
    text = doc.getText()
    cursor = text.createTextCursorByRange(text.getEnd())
    type_text(text, cursor, read_text(job, 1))
    text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
    cursor.gotoPreviousParagraph(False)
    cursor.insertDocumentFromURL(url(job, "tables.rtf"), ())
    progress.step(2, "report 1")
    # Each later text goes into a paragraph of its own after the marked one
    # before its table, in the style of the paragraph the reports end in (the
    # one a text typed after the previous table would have taken), without
    # the file's formatting.
    style = text.createTextCursorByRange(text.getEnd()).ParaStyleName
    bookmarks = doc.getBookmarks()
    for i in range(2, count + 1):
        mark = bookmarks.getByName(TABLE_MARK % i)
        cursor = text.createTextCursorByRange(mark.getAnchor().getStart())
        text.removeTextContent(mark)
        cursor.gotoEndOfParagraph(False)
        text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
        cursor.setAllPropertiesToDefault()
        cursor.ParaStyleName = style
        type_text(text, cursor, read_text(job, i))
        progress.step(i + 1, "report %d" % i)


def append_reports(desktop, job, count, progress):
    doc = desktop.loadComponentFromURL(url(job, "in.doc"), "_blank", 0,
                                       (prop("Hidden", True),))
    if doc is None:
        return fail("the office could not open the document")
    try:
        args = {p.Name: p.Value for p in doc.getArgs()}
        if (not doc.supportsService("com.sun.star.text.TextDocument")
                or str(args.get("FilterName", "")).startswith("Text")):
            fail("the office opens the document only as plain text, not as a Word document")
            return EXIT_PLAIN_TEXT
        # No screen updates and no undo steps while the reports go in.
        doc.lockControllers()
        doc.getUndoManager().lock()
        append_all(doc, job, count, progress)
        doc.storeToURL(url(job, "out.doc"), (prop("FilterName", "MS Word 97"),))
        progress.step(count + 2, "stored")
        return 0
    finally:
        # Closing is a courtesy: the office is ended next in any case.
        try:
            doc.close(True)
        except Exception:
            pass


def main():
    job, office, count, parent, pipe = (sys.argv[1], sys.argv[2], int(sys.argv[3]),
                                        int(sys.argv[4]), sys.argv[5])
    follow_parent(parent, job)
    try:
        office_process = start_office(office, job, pipe)
    except OSError as e:
        sys.stderr.write("cannot start %s: %s\n" % (office, e.strerror))
        return 3
    desktop = None
    progress = Progress()
    try:
        # The first start in a new profile may restart the office, which
        # drops the connection: then the job is done again on a new one.
        for attempt in range(2):
            context = connect(office_process, pipe)
            if context is None:
                return fail("the office ended before it answered")
            progress.step(1, "office")
            try:
                desktop = context.ServiceManager.createInstanceWithContext(
                    "com.sun.star.frame.Desktop", context)
                return append_reports(desktop, job, count, progress)
            except DisposedException:
                if attempt == 1:
                    raise
    except Exception as e:
        where = traceback.extract_tb(e.__traceback__)[-1]
        return fail("the office failed: %s (%s, line %d)"
                    % (getattr(e, "Message", str(e)), where.name, where.lineno))
    finally:
        if desktop is not None:
            try:
                desktop.terminate()
            except Exception:
                pass
        try:
            office_process.wait(10)
        except subprocess.TimeoutExpired:
            office_process.kill()


if __name__ == "__main__":
    sys.exit(main())
