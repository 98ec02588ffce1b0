#!/usr/bin/env python3
"""One check of the running program through AT-SPI, as a screen reader would read it.

formula_check.py select-formula NAME      the sheet's formula named NAME (its linear text) is
                                          selected and the sheet takes the focus
formula_check.py described NAME LINE      that formula's description holds the line LINE
formula_check.py legend LINE              a shown "Objaśnienia" window reads the line LINE
formula_check.py query TEXT               the query box "Nazwa wzoru" holds exactly TEXT
formula_check.py listed TEXT              a row of "Wyniki wyszukiwania" holds TEXT
formula_check.py topic-in-sight           the topic list's selected entry is among its visible
                                          rows
formula_check.py buttons TITLE TEXT...    the shown window titled TITLE has push buttons reading
                                          each TEXT
formula_check.py tab-order NAME...        Tab (through xdotool) takes the focus to the push buttons
                                          NAME... in that order, each press moving it on
formula_check.py focus NAME               the shown text field named NAME (a calculator's) takes
                                          the focus
formula_check.py shown NAME               a control named NAME is shown
formula_check.py reads NAME TEXT          the shown label named NAME (the calculator's "Wynik")
                                          reads TEXT, as its description says it

Prints what it found; exits 1 on a fault. Every wait is bounded.
"""
import sys
import time

import pyatspi

from atspi_tree import fail, find_application, walk


def until(seconds, what, find):
    """find() again and again until it gives something, for at most `seconds`."""
    deadline = time.time() + seconds
    while True:
        found = find()
        if found:
            return found
        if time.time() > deadline:
            fail(what)
        time.sleep(0.3)


def one(role, name):
    nodes = [n for n in walk(find_application()) if n.getRole() == role and n.name == name]
    return nodes[0] if nodes else None


def sheet():
    return until(10, "no sheet view \"Arkusz wzorów\"",
                 lambda: one(pyatspi.ROLE_TEXT, "Arkusz wzorów"))


def formula(name):
    view = sheet()
    for i in range(view.childCount):
        child = view.getChildAtIndex(i)
        if child is not None and child.name == name:
            return view, child
    names = [view.getChildAtIndex(i).name for i in range(min(view.childCount, 40))]
    fail("no formula named %r in the sheet (found %s)" % (name, names))


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main():
    check, args = sys.argv[1], sys.argv[2:]
    if check == "select-formula":
        view, _ = formula(args[0])
        content = text_of(view)
        start = content.find(args[0])
        if start < 0:
            fail("the sheet's text does not hold %r" % args[0])
        # The formula's linear text stands for its picture: selecting it selects the picture.
        view.queryText().setSelection(0, start, start + len(args[0]))
        view.queryComponent().grabFocus()
        print("selected %r at %d" % (args[0], start), flush=True)
    elif check == "described":
        _, node = formula(args[0])
        description = node.description or ""
        print("%r is described as %r" % (args[0], description), flush=True)
        if args[1] not in description.split("\n"):
            fail("the description of %r has no line %r" % (args[0], args[1]))
        if node.getRole() != pyatspi.ROLE_IMAGE:
            fail("the formula is a %s, not an image" % node.getRoleName())
    elif check == "legend":
        def shown_legend():
            for node in walk(find_application()):
                if node.name == "Objaśnienia" and showing(node):
                    lines = [n.name for n in walk(node) if n.name]
                    if any(args[0] in line.split("\n") for line in lines):
                        return lines
            return None
        lines = until(10, "no shown \"Objaśnienia\" reading %r" % args[0], shown_legend)
        print("the legend reads %r" % lines, flush=True)
    elif check == "query":
        box = until(10, "no query box \"Nazwa wzoru\"", lambda: one(pyatspi.ROLE_TEXT, "Nazwa wzoru"))
        # What is typed arrives key by key: waited for until it is all there.
        deadline = time.time() + 10
        typed = text_of(box)
        while typed != args[0] and time.time() < deadline:
            time.sleep(0.3)
            typed = text_of(box)
        print("the query box holds %r" % typed, flush=True)
        if typed != args[0]:
            fail("the query box holds %r, expected %r" % (typed, args[0]))
    elif check == "listed":
        def rows():
            for node in walk(find_application()):
                if node.name == "Wyniki wyszukiwania" and node.getRole() == pyatspi.ROLE_LIST:
                    found = [node.getChildAtIndex(i).name for i in range(min(node.childCount, 500))]
                    if any(args[0] in row for row in found):
                        return found
            return None
        found = until(10, "no row holding %r among the results" % args[0], rows)
        print("rows: %r" % found[:12], flush=True)
    elif check == "topic-in-sight":
        topics = until(10, "no topic list", lambda: one(pyatspi.ROLE_LIST, "Lista tematów"))
        box = topics.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entries = [topics.getChildAtIndex(i) for i in range(min(topics.childCount, 100))]
        chosen = [e for e in entries if e is not None and e.getState().contains(pyatspi.STATE_SELECTED)]
        if len(chosen) != 1:
            fail("%d topics selected" % len(chosen))
        selected = chosen[0]
        entry = selected.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("selected %r at %s in the list at %s" % (selected.name, tuple(entry), tuple(box)),
              flush=True)
        inside = (entry.y >= box.y and entry.y + entry.height <= box.y + box.height + 1 and
                  entry.height > 0)
        if not inside:
            fail("the topic shown, %r, is not among the list's visible rows" % selected.name)
        print("topic in sight: %s" % selected.name, flush=True)
    elif check == "buttons":
        title, wanted = args[0], args[1:]

        def window_buttons():
            for node in walk(find_application()):
                if (node.name == title and showing(node) and
                        node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME,
                                           pyatspi.ROLE_WINDOW, pyatspi.ROLE_FILE_CHOOSER)):
                    names = [n.name for n in walk(node)
                             if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(n)]
                    if names:
                        return names
            return None
        names = until(20, "no shown window %r with push buttons" % title, window_buttons)
        print("%r has the buttons %r" % (title, names), flush=True)
        missing = [text for text in wanted if text not in names]
        if missing:
            fail("%r has no button reading %s" % (title, ", ".join(repr(m) for m in missing)))
    elif check == "tab-order":
        import subprocess

        def focused():
            return next((n for n in walk(find_application())
                         if n.getState().contains(pyatspi.STATE_FOCUSED)), None)

        def described(node):
            return (node.getRoleName(), node.name) if node is not None else None
        reached, now = [], described(focused())
        for _ in range(2 * len(args) + 4):
            subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=10)
            before = now
            # Each press is waited for by its effect: the focus on another widget.
            now = until(10, "Tab left the focus on %r" % (before,),
                        lambda: described(focused()) if described(focused()) != before else None)
            if now[0] == "push button" and now[1] not in reached:
                reached.append(now[1])
            if len(reached) == len(args):
                break
        print("Tab reached the buttons %r" % reached, flush=True)
        if reached != list(args):
            fail("Tab reached the buttons %r, expected %r" % (reached, list(args)))
    elif check in ("focus", "shown"):
        control = until(10, "no shown control named %r" % args[0],
                        lambda: next((n for n in walk(find_application())
                                      if n.name == args[0] and showing(n) and
                                      (check == "shown" or n.getRole() == pyatspi.ROLE_TEXT)),
                                     None))
        if check == "focus":
            if not control.queryComponent().grabFocus():
                fail("%r refuses the focus" % args[0])
            # A tool window's focus is not always told over the bus: what is typed next shows
            # where it went.
            time.sleep(0.5)
        print("%r is shown%s" % (args[0], " and has the focus" if check == "focus" else ""),
              flush=True)
    elif check == "reads":
        def reading():
            for node in walk(find_application()):
                if node.name == args[0] and showing(node) and node.description:
                    return node.description
            return None
        deadline = time.time() + 10
        found = reading()
        while found != args[1] and time.time() < deadline:
            time.sleep(0.3)
            found = reading()
        if found != args[1]:
            fail("%r reads %r, expected %r" % (args[0], found, args[1]))
        print("%r reads %r" % (args[0], found), flush=True)
    else:
        fail("unknown check %r" % check)


if __name__ == "__main__":
    main()
