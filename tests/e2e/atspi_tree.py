"""What the checks over AT-SPI share: the program's application on the accessibility bus, found
by its name, and a bounded walk through its tree of accessibles."""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def applications():
    """The applications named Wzornik on the accessibility bus now."""
    desktop = pyatspi.Registry.getDesktop(0)
    apps = (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
    return [app for app in apps if app is not None and "wzornik" in (app.name or "").lower()]


def find_application(seconds=30):
    """The first application named Wzornik, waited for at most `seconds`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = applications()
        if found:
            return found[0]
        time.sleep(0.3)
    fail("no application named Wzornik on the accessibility bus within %gs" % seconds)


def walk(node, depth=0):
    """Every accessible below node, depth first, bounded against cycles."""
    if node is None or depth > 20:
        return
    yield node
    for i in range(min(node.childCount, 500)):
        yield from walk(node.getChildAtIndex(i), depth + 1)
