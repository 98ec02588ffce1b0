#!/usr/bin/env python3
"""Reads the running program through AT-SPI, as a screen reader would, and presses a button.

accessibility_check.py EXPECTED_FORMULA

Finds the application named Wzornik on the accessibility bus, then in its tree:
- the sheet view ("Arkusz wzorów"): its text holds "Prawo Coulomba", and the line after it is
  EXPECTED_FORMULA (an empty argument: the line after it is a formula's text of some kind, never
  U+FFFC);
- the four push buttons "Zamknij", "Pomoc", "Drukuj" and "Szukaj", each with a press action;
- no second sheet view (the search's hidden one stays out of the tree);
- Tab (through xdotool) takes the focus along the buttons, Szukaj, Drukuj, Pomoc, Zamknij;
- "Pomoc" pressed, the about sheet's first line reads "Wzornik fizyczny", its two letter
  pictures read as their letters.
Then presses "Szukaj" through its action interface. Prints what it found; exits 1 on a fault.
Every wait is bounded.
"""
import sys
import time

import pyatspi

from atspi_tree import fail, find_application, walk

BUTTONS = ("Zamknij", "Pomoc", "Drukuj", "Szukaj")


def press(button, name):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            if not action.doAction(i):
                fail("pressing %r was refused" % name)
            return
    fail("no press action to do on %r" % name)


def main():
    expected = sys.argv[1] if len(sys.argv) > 1 else ""
    app = find_application(60)
    nodes = list(walk(app))

    texts = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT]
    sheets = [n for n in texts if n.name == "Arkusz wzorów"]
    if len(sheets) != 1:
        fail("%d sheet views named \"Arkusz wzorów\"" % len(sheets))
    # The search's view is a rich-text view too; out of the tree, only the sheet remains.
    multiline = [n for n in texts if n.getState().contains(pyatspi.STATE_MULTI_LINE)]
    if len(multiline) != 1:
        fail("%d multi-line text views in the tree, expected only the sheet" % len(multiline))
    text = sheets[0].queryText()
    content = text.getText(0, text.characterCount)
    print("sheet text: %d characters" % len(content), flush=True)
    if "\ufffc" in content:
        fail("the sheet's accessible text still holds U+FFFC where a formula stands")
    lines = content.split("\n")
    if "Prawo Coulomba" not in lines:
        fail("no line \"Prawo Coulomba\" in the sheet's accessible text")
    after = lines[lines.index("Prawo Coulomba") + 1] if lines.index("Prawo Coulomba") + 1 < len(lines) else ""
    print("after \"Prawo Coulomba\": %r" % after, flush=True)
    if expected and after != expected:
        fail("the formula after \"Prawo Coulomba\" reads %r, expected %r" % (after, expected))

    buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for name in BUTTONS:
        if name not in buttons:
            fail("no push button named %r (found %s)" % (name, sorted(buttons)))
        action = buttons[name].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names and "press" not in [n.lower() for n in names]:
            fail("button %r has no press action (%s)" % (name, names))
    print("buttons: " + ", ".join(BUTTONS), flush=True)

    # Tab goes along the buttons' row, from the left, each taking the focus in turn.
    import subprocess
    reached = []
    for _ in range(8):
        subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=10)
        time.sleep(0.3)
        for name in BUTTONS:
            if buttons[name].getState().contains(pyatspi.STATE_FOCUSED) and name not in reached:
                reached.append(name)
    print("Tab reached: " + ", ".join(reached), flush=True)
    if reached != ["Szukaj", "Drukuj", "Pomoc", "Zamknij"]:
        fail("Tab reached the buttons %s, expected Szukaj, Drukuj, Pomoc, Zamknij" % reached)

    # The about sheet: its title's letter pictures read as their letters.
    press(buttons["Pomoc"], "Pomoc")
    deadline = time.time() + 20
    first = ""
    while time.time() < deadline:
        text = sheets[0].queryText()
        first = text.getText(0, text.characterCount).split("\n")[0].strip()
        if first.endswith("izyczny"):
            break
        time.sleep(0.3)
    print("about sheet's first line: %r" % first, flush=True)
    if first != "Wzornik fizyczny":
        fail("the about sheet's first line reads %r, expected 'Wzornik fizyczny'" % first)

    action = buttons["Szukaj"].queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            if not action.doAction(i):
                fail("pressing \"Szukaj\" was refused")
            print("pressed Szukaj", flush=True)
            return
    fail("no press action to do on \"Szukaj\"")


if __name__ == "__main__":
    main()
