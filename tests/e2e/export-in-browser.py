#!/usr/bin/env python3
"""Exported documents as a reader gets them: written by tessera-export, served by a local
HTTP server on 127.0.0.1 that says "Content-Type: text/html" and nothing about a
character set, opened in headless Chromium, and measured by scripts that the DevTools
protocol runs in the page (the documents themselves run none of their own).

    export-in-browser.py --case CASE --export TESSERA_EXPORT --demo-db DEMO_DB --work DIR

CASE is one of: pictures, charset, markup, names, sections, widths. Exit status 0 when every
check holds, 1 when one fails, 77 when Chromium cannot start here (the test is skipped).
"""

import argparse
import functools
import http.server
import os
import shutil
import sqlite3
import subprocess
import sys
import threading
import urllib.parse
import urllib.request

# The helper module is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
from headless_chromium import BrowserUnavailable, HeadlessChromium  # noqa: E402

SKIP = 77


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, condition, what):
        print(("ok:   " if condition else "FAIL: ") + what, flush=True)
        if not condition:
            self.failures += 1

    def equal(self, actual, expected, what):
        same = actual == expected
        self.expect(same, what if same else f"{what}: got {actual!r}, expected {expected!r}")


class PlainHandler(http.server.SimpleHTTPRequestHandler):
    # What an ordinary web server sends: the type, no character set.
    extensions_map = {".htm": "text/html", ".html": "text/html", ".bmp": "image/bmp"}

    def log_message(self, *args):
        pass


class Server:
    """http.server on a free 127.0.0.1 port, serving one directory, in a thread."""

    def __init__(self, directory):
        handler = functools.partial(PlainHandler, directory=directory)
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def url(self, file_name):
        port = self._httpd.server_address[1]
        return f"http://127.0.0.1:{port}/" + urllib.parse.quote(file_name)

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


class Run:
    def __init__(self, options, browser, server, checks):
        self.options = options
        self.work = options.work
        self.page = browser.page()
        self.server = server
        self.checks = checks

    def make_table(self, db_name, create, rows):
        path = os.path.join(self.work, db_name)
        if os.path.exists(path):
            os.remove(path)
        with sqlite3.connect(path) as db:
            db.execute(create)
            table = create.split()[2]
            marks = ",".join("?" * len(rows[0]))
            db.executemany(f"INSERT INTO {table} VALUES ({marks})", rows)
        return path

    def export(self, database, table, file_name, *settings):
        arguments = [self.options.export, database, table, "--set", f"HTMLFileName={file_name}"]
        for setting in settings:
            arguments += ["--set", setting] if "." not in setting.split("=")[0] else [
                "--column", setting]
        result = subprocess.run(arguments, cwd=self.work, capture_output=True, text=True,
                                timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"tessera-export {database} {table} failed: {result.stderr}")

    def open(self, file_name):
        self.page.navigate(self.server.url(file_name))

    def js(self, expression):
        return self.page.evaluate(expression)

    # The text of every data cell, row by row, as the reader sees it (the cell's line
    # breaks around its content aside).
    CELLS = """Array.from(document.querySelectorAll('table')).map(t =>
        Array.from(t.rows).slice(1).map(r =>
            Array.from(r.cells).map(c => c.textContent.replace(/^\\r?\\n|\\r?\\n$/g, ''))))"""

    def case_pictures(self):
        """Every IMG of the countries export loads and is drawn at the size it is given,
        also when the document's name holds characters that a URL reserves."""
        with sqlite3.connect(self.options.demo_db) as db:
            flags = db.execute(
                "SELECT count(*) FROM countries WHERE length(flag) > 0").fetchone()[0]
        self.checks.expect(flags > 0, f"the demo countries table has {flags} flags")
        for name in ("countries.htm", "Q3 #1 \u00dcberblick?.htm"):
            self.export(self.options.demo_db, "countries", name)
            for how in ("http", "file"):
                url = (self.server.url(name) if how == "http"
                       else "file://" + urllib.parse.quote(os.path.join(self.work, name)))
                self.page.navigate(url)
                images = self.js("""Array.from(document.images).map(i => {
                    const r = i.getBoundingClientRect();
                    return {src: i.getAttribute('src'), complete: i.complete,
                            natural: i.naturalWidth, width: r.width, height: r.height,
                            W: Number(i.getAttribute('width')),
                            H: Number(i.getAttribute('height'))};
                })""")
                where = f"{name} over {how}"
                self.checks.equal(len(images), flags, f"{where}: one IMG per flag")
                broken = [i["src"] for i in images if not (i["complete"] and i["natural"] > 0)]
                self.checks.equal(broken, [], f"{where}: every picture loads")
                misdrawn = [i for i in images
                            if abs(i["width"] - i["W"]) > 0.5 or abs(i["height"] - i["H"]) > 0.5]
                self.checks.equal(misdrawn, [], f"{where}: every picture at its WIDTH and HEIGHT")

    def case_charset(self):
        """Non-ASCII values read exactly as stored, served without a character set."""
        values = [
            ("Cr\u00e8me br\u00fbl\u00e9e", "\u00c6r\u00f8sk\u00f8bing"),
            ("\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", "\u4e2d\u6587 \ud55c\uad6d\uc5b4"),
            ("emoji \U0001F600\U0001F389", "\U0001F1E8\U0001F1F1 flag"),
            ("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", "\u0645\u0631\u062d\u0628\u0627"),
            ("Stra\u00dfe \u2013 \u201equoted\u201c", "\u0416\u0443\u0440\u043d\u0430\u043b"),
        ]
        db = self.make_table("charset.db", "CREATE TABLE words (word VARCHAR(40), note MEMO)",
                             values)
        title = "\u00dcbersicht \u2014 \u6771\u4eac"
        self.export(db, "words", "words.htm", f"HTMLTitle={title}")
        with urllib.request.urlopen(self.server.url("words.htm"), timeout=10) as response:
            self.checks.equal(response.headers["Content-Type"], "text/html",
                              "the server names no character set")
        self.open("words.htm")
        self.checks.equal(self.js("document.characterSet"), "UTF-8", "the page is read as UTF-8")
        self.checks.equal(self.js("document.title"), title, "the title as stored")
        self.checks.equal(self.js("document.querySelector('h1').textContent"), title,
                          "the heading as stored")
        self.checks.equal(self.js(self.CELLS), [[list(row) for row in values]],
                          "every value as stored")

    def case_markup(self):
        """Values holding markup read as stored and run nothing; HTMLRawValues lets the
        markup take effect."""
        ran = "window.__ran = (window.__ran || 0) + 1"
        values = [
            "Widget <none>",
            "Vector<int>",
            "&lt; is how you write <",
            f"<script>{ran}</script>",
            f"<img src=x onerror=\"{ran}\">",
            "<!-- hides what follows",
            "</TD></TR></TABLE>",
            "\"quoted\" & 'single'",
            "the last row",
        ]
        db = self.make_table("markup.db", "CREATE TABLE items (name VARCHAR(60), n INTEGER)",
                             [(v, i + 1) for i, v in enumerate(values)])
        self.export(db, "items", "items.htm")
        self.open("items.htm")
        self.checks.equal(self.js("window.__ran === undefined"), True, "no script ran")
        self.checks.equal(self.js("document.scripts.length + document.images.length"), 0,
                          "no script or image element came from the values")
        self.checks.equal(self.js("document.querySelectorAll('table').length"), 1,
                          "one table")
        self.checks.equal(self.js(self.CELLS), [[[v, str(i + 1)] for i, v in enumerate(values)]],
                          "every row present, each value as stored")

        raw = [("<b id=\"bold\">strong</b>",), (f"<script>{ran}</script>",),
               (f"<img src=x onerror=\"{ran}\">",)]
        db = self.make_table("raw.db", "CREATE TABLE raw (name VARCHAR(60))", raw)
        self.export(db, "raw", "raw.htm", "HTMLRawValues=True")
        self.open("raw.htm")
        # The image's error event may come after the load event: wait for it a while.
        self.checks.equal(self.js(
            "new Promise(done => { const t0 = Date.now(); (function poll() {"
            " if (window.__ran === 2 || Date.now() - t0 > 5000) done(window.__ran ?? 0);"
            " else setTimeout(poll, 50); })(); })"), 2,
            "with HTMLRawValues the script and the onerror handler ran")
        self.checks.equal(self.js("document.getElementById('bold')?.tagName"), "B",
                          "with HTMLRawValues the markup makes elements")

    def case_names(self):
        """Names from the database run nothing: captions that are field names read as
        stored, and a font name cannot leave its FACE attribute."""
        ran = "window.__ran = (window.__ran || 0) + 1"
        names = [f"<img src=x onerror=\"{ran}\">", f"<script>{ran}</script>", "a\"b&c"]
        columns = ", ".join('"' + n.replace('"', '""') + '" VARCHAR(10)' for n in names)
        db = self.make_table("names.db", f"CREATE TABLE names ({columns})", [("1", "2", "3")])
        face = f"x\"><img src=x onerror=\"{ran}\">"
        self.export(db, "names", "names.htm", f"a\"b&c.Font={face},10",
                    f"a\"b&c.Title.Font={face},10")
        self.open("names.htm")
        # An image's error event may come after the load event: give it time to come.
        self.checks.equal(self.js(
            "new Promise(done => setTimeout(() => done(window.__ran ?? 0), 1000))"), 0,
            "no script ran")
        self.checks.equal(self.js("document.scripts.length + document.images.length"), 0,
                          "no script or image element came from the names")
        self.checks.equal(self.js("""Array.from(document.querySelector('table').rows[0].cells)
            .map(c => c.textContent.trim())"""), names, "every caption reads as the field's name")
        self.checks.equal(self.js("""Array.from(document.querySelectorAll('font'))
            .map(f => f.getAttribute('face'))"""), [face, face],
            "the font name stays inside its FACE attribute")
        self.checks.equal(self.js("""Array.from(document.querySelector('table').rows[1].cells)
            .map(c => c.textContent.trim())"""), ["1", "2", "3"], "the row as stored")

    def case_sections(self):
        """A sectioned export with sums: one table per section, in order, each ending with
        its own sum row."""
        rows = [("North", "nails", 3, 1.5), ("North", "nuts", 4, 2.25),
                ("South", "saws", 1, 10.0), ("South", "screws", 5, 0.5),
                ("South", "spades", 2, 7.25), ("West", "wire", 6, 3.0)]
        db = self.make_table(
            "sections.db",
            "CREATE TABLE sales (region VARCHAR(10), item VARCHAR(20), qty INTEGER, amount FLOAT)",
            rows)
        self.export(db, "sales", "sales.htm", "HTMLBreak=region", "HTMLBreakAction=baSum")
        self.open("sales.htm")
        headers = self.js("""Array.from(document.querySelectorAll('table')).map(t =>
            Array.from(t.rows[0].cells).map(c => c.tagName + ':' + c.textContent.trim()))""")
        header = ["TH:region", "TH:item", "TH:qty", "TH:amount"]
        self.checks.equal(headers, [header] * 3, "three tables, each with the header row")
        expected = []
        for region in ("North", "South", "West"):
            section = [[r[0], r[1], str(r[2]), f"{r[3]:g}"] for r in rows if r[0] == region]
            qty = sum(r[2] for r in rows if r[0] == region)
            amount = sum(r[3] for r in rows if r[0] == region)
            expected.append(section + [["", "", str(qty), f"{amount:g}"]])
        self.checks.equal(self.js(self.CELLS), expected,
                          "the sections' rows in order, each table ending with its sums")

    def case_widths(self):
        """Rendered column widths follow the WIDTH attributes, in percent and in pixels."""
        db = self.make_table(
            "widths.db",
            "CREATE TABLE w (a VARCHAR(5), b VARCHAR(5), c VARCHAR(5), d VARCHAR(5))",
            [("a", "b", "c", "d"), ("e", "f", "g", "h")])
        columns = ["a.Width=64", "b.Width=128", "c.Width=192", "d.Width=256"]
        measure = """(() => {
            const table = document.querySelector('table');
            const body = document.body.getBoundingClientRect().width;
            return {table: table.getBoundingClientRect().width, body: body,
                    tableWidth: table.getAttribute('width'),
                    cells: Array.from(table.rows[0].cells).map(c => ({
                        width: c.getBoundingClientRect().width,
                        attribute: c.getAttribute('width')}))};
        })()"""
        cases = [
            ("relative", "w-relative.htm",
             ["HTMLRelativeWidth=True", "HTMLTableWidth=90"], ["10%", "20%", "30%", "40%"]),
            ("relative, border 4", "w-relative-border.htm",
             ["HTMLRelativeWidth=True", "HTMLTableWidth=60", "HTMLBorder=4"],
             ["10%", "20%", "30%", "40%"]),
            ("pixels", "w-pixels.htm",
             ["HTMLRelativeWidth=False", "HTMLTableWidth=800", "HTMLBorder=0"],
             ["80", "160", "240", "320"]),
        ]
        for scenario, name, settings, attributes in cases:
            self.export(db, "w", name, *(settings + columns))
            self.open(name)
            m = self.js(measure)
            self.checks.equal([c["attribute"] for c in m["cells"]], attributes,
                              f"{scenario}: the document's WIDTH values")
            if m["tableWidth"].endswith("%"):
                share = float(m["tableWidth"][:-1])
                self.checks.expect(abs(m["table"] / m["body"] * 100 - share) <= 1,
                                   f"{scenario}: the table takes {share}% of the page "
                                   f"({m['table']:.1f} of {m['body']:.1f} px)")
                for c in m["cells"]:
                    rendered = c["width"] / m["table"] * 100
                    self.checks.expect(abs(rendered - float(c["attribute"][:-1])) <= 1,
                                       f"{scenario}: a {c['attribute']} column is "
                                       f"{rendered:.2f}% of the table")
            else:
                self.checks.expect(abs(m["table"] - float(m["tableWidth"])) <= 1,
                                   f"{scenario}: the table is {m['table']:.1f} px wide")
                for c in m["cells"]:
                    self.checks.expect(abs(c["width"] - float(c["attribute"])) <= 1,
                                       f"{scenario}: a {c['attribute']} px column is "
                                       f"{c['width']:.2f} px wide")


CASES = ("pictures", "charset", "markup", "names", "sections", "widths")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--case", required=True, choices=CASES)
    parser.add_argument("--export", required=True, help="the tessera-export program")
    parser.add_argument("--demo-db", required=True, help="the demo database file")
    parser.add_argument("--work", required=True, help="a directory of its own (emptied)")
    options = parser.parse_args()
    # The exports run in the work directory.
    for name in ("export", "demo_db", "work"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)

    checks = Checks()
    server = Server(options.work)
    try:
        with HeadlessChromium(options.work) as browser:
            getattr(Run(options, browser, server, checks), "case_" + options.case)()
    except BrowserUnavailable as e:
        print(f"SKIP: headless Chromium cannot start here: {e}")
        return SKIP
    finally:
        server.close()
    print(f"{options.case}: {checks.failures} check(s) failed" if checks.failures
          else f"{options.case}: every check holds")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
