#!/usr/bin/env python3
"""Prints the texts of the message box the program shows, read over AT-SPI.

dialog_text.py [SECONDS]

Finds the application named Wzornik on the accessibility bus, waits (at most SECONDS, 30 by
default) for an alert or dialog in its tree, and prints the name of each label and push button
in it, one a line. Exits 1 when none comes.
"""
import sys
import time

import pyatspi

from atspi_tree import applications, walk

BOXES = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
TEXTS = (pyatspi.ROLE_LABEL, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_STATIC)


def box_texts():
    for app in applications():
        for node in walk(app):
            if node.getRole() in BOXES:
                texts = [n.name for n in walk(node) if n.getRole() in TEXTS and n.name]
                if texts:
                    return texts
    return None


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            texts = box_texts()
        except Exception:  # the tree changes while it is read
            texts = None
        if texts:
            print("\n".join(texts), flush=True)
            return
        time.sleep(0.3)
    print("FAIL: no message box of Wzornik on the accessibility bus within %gs" % seconds)
    sys.exit(1)


main()
