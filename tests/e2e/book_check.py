#!/usr/bin/env python3
"""Checks a PDF of the book's pages as a reader of the printed book would see them.

book_check.py PDF MARGIN_MM [CATALOGUE [lossy]]

Every page: all its text and pictures at least MARGIN_MM inside the paper, "strona N z M" with
its own number, and, on every page but the last, no heading (bold text, the sheets' headings
and titles) as the last thing on it unless the topic ends there. With CATALOGUE (content/sheets/catalogue.txt): the whole
book, a title page, then contents on page 2 listing every topic of the store "Dane" in order
with the page it starts on, and each topic's pages headed with its title from that page on.
"lossy": a PDF that went through the print system, whose PostScript step keeps the text of
letters beyond Latin-1 only as glyphs: titles are compared by their ASCII letters alone.
"""
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET

MM = 72 / 25.4


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def read_pages(pdf):
    with tempfile.TemporaryDirectory() as work:
        out = subprocess.run(["pdftohtml", "-xml", "-stdout", "-q", "-zoom", "1", os.path.abspath(pdf),
                              f"{work}/p"], check=True, capture_output=True, cwd=work).stdout
    root = ET.fromstring(out)
    pages = []
    for page in root.iter("page"):
        items = []
        for e in page:
            if e.tag not in ("text", "image"):
                continue
            text = "".join(e.itertext()).strip() if e.tag == "text" else ""
            if e.tag == "text" and not text:
                continue
            bold = e.tag == "text" and e.find("b") is not None
            top, left = float(e.get("top")), float(e.get("left"))
            items.append({"kind": e.tag, "text": text, "bold": bold, "top": top, "left": left,
                          "bottom": top + float(e.get("height")),
                          "right": left + float(e.get("width"))})
        pages.append({"width": float(page.get("width")), "height": float(page.get("height")),
                      "items": items})
    return pages


def main():
    pdf, margin = sys.argv[1], float(sys.argv[2]) * MM
    pages = read_pages(pdf)
    count = len(pages)
    if count == 0:
        fail(f"{pdf} has no pages")
    for n, page in enumerate(pages, 1):
        items = page["items"]
        numbers = [i for i in items if re.fullmatch(r"strona \d+ z \d+", i["text"])]
        if [i["text"] for i in numbers] != [f"strona {n} z {count}"]:
            fail(f"page {n}: numbered {[i['text'] for i in numbers]}, not 'strona {n} z {count}'")
        for i in items:
            # pdftohtml rounds to whole points.
            if (i["left"] < margin - 1 or i["top"] < margin - 1 or
                    i["right"] > page["width"] - margin + 1 or
                    i["bottom"] > page["height"] - margin + 1):
                fail(f"page {n}: {i['kind']} '{i['text']}' at {i['left']},{i['top']}-"
                     f"{i['right']},{i['bottom']} pt, within {margin:.1f} pt of the edge")
        body = [i for i in items if i not in numbers]
        # A topic's last page is followed by the next topic's first: what ends it ends the topic.
        if n < count and body and same(header(pages[n]), header(page)):
            last = max(body, key=lambda i: (i["bottom"], i["top"]))
            if last["bold"]:
                fail(f"page {n} ends with the heading '{last['text']}'")
    if len(sys.argv) > 3:
        check_book(pdf, pages, sys.argv[3])
    print(f"{count} pages ok")


LOSSY = len(sys.argv) > 4 and sys.argv[4] == "lossy"


def same(a, b):
    # A font engine may set "fi" as one ligature glyph (Windows' does): compared as its letters.
    a, b = (unicodedata.normalize("NFKC", x) for x in (a, b))
    if LOSSY:
        a, b = (re.sub(r"[^A-Za-z0-9]", "", x) for x in (a, b))
    return a == b


def header(page):
    # The text of the topmost line, which a lost letter may have cut into pieces.
    texts = [i for i in page["items"] if i["kind"] == "text"]
    if not texts:
        return ""
    top = min(i["top"] for i in texts)
    return " ".join(i["text"] for i in sorted(texts, key=lambda i: i["left"])
                    if i["top"] - top < 2)


def check_book(pdf, pages, catalogue):
    topics = [line.split("\t")[1] for line in open(catalogue, encoding="utf-8")
              if line.startswith("Dane\t")]
    if len(topics) != 17:
        fail(f"the catalogue lists {len(topics)} topics")
    title = " ".join(i["text"] for i in pages[0]["items"])
    if "Wzornik" not in title or not re.search(r"wersja \d+\.\d+\.\d+", title):
        fail(f"the title page reads '{title}'")
    contents = subprocess.run(["pdftotext", "-layout", "-f", "2", "-l", "2", pdf, "-"],
                              check=True, capture_output=True, text=True,
                              errors="replace").stdout
    if not any(same(line.strip(), "Spis treści") for line in contents.splitlines()):
        fail(f"page 2 is not the contents: {contents!r}")
    entries = re.findall(r"^\s*(\S.*?)\s{2,}(\d+)\s*$", contents, re.M)
    if len(entries) != len(topics) or not all(
            same(name, topic) for (name, _), topic in zip(entries, topics)):
        fail(f"the contents list {[name for name, _ in entries]}")
    previous = 2
    for (_, number), name in zip(entries, topics):
        start = int(number)
        if start <= previous or start > len(pages):
            fail(f"'{name}' starts on page {start}, after page {previous}")
        if not same(header(pages[start - 1]), name) or same(header(pages[start - 2]), name):
            fail(f"'{name}' does not start on page {start}: headed '{header(pages[start - 1])}'")
        previous = start
    if not same(header(pages[-1]), topics[-1]):
        fail(f"the book ends with '{header(pages[-1])}', not the last topic")


main()
