#!/usr/bin/env python3
"""The rearranging tool on small sources: which root it keeps and why, what it leaves to the
numeric solve, and the errors it gives for a bad source."""

import random
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import rearrange  # noqa: E402


def source(equation, *quantities, heading="Wzór", text="a = b"):
    lines = ["= Arkusz", heading, "    " + text, "      " + equation]
    lines += ["      " + q for q in quantities]
    return "\n".join(lines) + "\n"


def rearranged(text):
    """{name: (kind, form, display, why)} of the one formula in `text`."""
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "computable.txt"
        path.write_text(text, encoding="utf-8")
        output = rearrange.rearrange(rearrange.read_source(path), random.Random(24))
    result = {}
    for line in output.splitlines():
        fields = line.split("\t")
        if fields[0] in ("solved", "numeric"):
            fields += [""] * (5 - len(fields))
            result[fields[1]] = (fields[0], fields[2], fields[3], fields[4])
    return result


def error_of(text):
    try:
        rearranged(text)
    except rearrange.SourceError as error:
        return str(error)
    return None


class KeepsThePhysicalRoot(unittest.TestCase):
    def test_roots_and_reasons(self):
        cases = [
            # (equation, quantities, unknown, kind, display, why)
            ("F = k*q**2/r**2", ["F | F | N | >0", "k | k | 1 | >0", "q | q | C | >0",
                                 "r | r | m | >0"], "r", "solved", "r = q·√k/√F", "r > 0"),
            # A sine: asin's value, not π minus it.
            ("n = sin(a)/sin(b)", ["n | n | 1 | >0", "a | α | rad | >0", "b | β | rad | >0"],
             "a", "solved", "α = asin(n·sin(β))", "α ≤ 90°"),
            # sin 2α: the flatter of the two throws that reach as far.
            ("z = v**2*sin(2*a)/g", ["z | z | m | >0", "v | v | m/s | >0",
                                     "a | α | rad | >0", "g | g | m/s² | >0"],
             "a", "solved", "α = asin(g·z/v²)/2", "α ≤ 45°"),
            # Two positive roots where a < 0: the first time, found at run time.
            ("s = v*t + a*t**2/2", ["s | s | m | >=0", "v | v | m/s | >=0",
                                    "t | t | s | >0", "a | a | m/s² |"], "t", "numeric", "", ""),
            # No closed form at all.
            ("x = a*sin(w*t)", ["x | x | m |", "a | A | m | >0", "w | ω | rad/s | >0",
                                "t | t | s | >0"], "w", "numeric", "", ""),
        ]
        for equation, quantities, unknown, kind, display, why in cases:
            with self.subTest(equation=equation, unknown=unknown):
                result = rearranged(source(equation, *quantities))[unknown]
                self.assertEqual(result[0], kind)
                if kind == "solved":
                    self.assertEqual(result[2], display)
                self.assertEqual(result[3], why)

    def test_a_numeric_form_is_the_residual_the_calculator_solves(self):
        result = rearranged(source("x = a*sin(w*t)", "x | x | m |", "a | A | m | >0",
                                   "w | ω | rad/s | >0", "t | t | s | >0"))
        kind, residual, _, _ = result["t"]
        values = {"x": 0.5, "a": 1.0, "w": 2.0}
        root = rearrange.solve_numerically(residual, values, "t", True)
        self.assertAlmostEqual(root, 3.141592653589793 / 12, places=9)


class RefusesABadSource(unittest.TestCase):
    def test_errors(self):
        cases = [
            (source("F = m*a", "F | F | N | >0", "m | m | kg | >0"), "are not the quantities'"),
            (source("F = m*a", "F | F | N | >0", "m | m | kg | >1", "a | a | m/s² | >0"),
             "a quantity is name | symbol | unit | condition"),
            (source("F = m*a)", "F | F | N | >0", "m | m | kg | >0", "a | a | m/s² | >0"),
             "computable.txt:3"),
            (source("F == m*a", "F | F | N | >0"), "one '='"),
            (source("F = m*a", "F | F | N | >0", "m | m | kg | >0", "a b | a | m/s² | >0"),
             "is no name for the forms"),
            # Holds nowhere the conditions allow: x > 0 but x = −1 − y².
            (source("x = -1 - y**2", "x | x | m | >0", "y | y | m | >0"), "no root found"),
            ("= Arkusz\n      x = y\n", "before its formula"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                error = error_of(text)
                self.assertIsNotNone(error)
                self.assertIn(message, error)


class ComparesWithTheSheets(unittest.TestCase):
    SHEETS = {("Arkusz", "Wzór", "F = ma"): [("F", "N", ""), ("m", "kg", ""), ("g", "m/s²",
                                             "Normalne przyspieszenie ziemskie")],
              ("Stałe fizyczne", "Normalne przyspieszenie ziemskie", "gₙ = 9,806 65 m/s²"): [],
              ("Stałe fizyczne", "Stała Plancka", "h = 6,626 070 15·10⁻³⁴ J·s"): []}

    def differences(self, *quantities, text="F = ma"):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "computable.txt"
            path.write_text(source("F = m*g", *quantities, text=text), encoding="utf-8")
            return rearrange.differences_from_sheets(rearrange.read_source(path), self.SHEETS)

    def test_differences(self):
        good = ["F | F | N | >0", "m | m | kg | >0",
                "g | g | m/s² | >0 | Normalne przyspieszenie ziemskie"]
        self.assertEqual(self.differences(*good), [])
        cases = [
            (good, "F = m·a", "no formula"),
            ([good[0], "m | M | kg | >0", good[2]], "F = ma", "M is none of the quantities"),
            ([good[0], "m | m | g | >0", good[2]], "F = ma", "m is in kg on the sheet"),
            (good[:2] + ["g | g | m/s² | >0"], "F = ma", "the constant"),
            (good[:2] + ["g | g | m/s² | >0 | Przyspieszenie"], "F = ma",
             "\"Przyspieszenie\" is no entry of \"Stałe fizyczne\""),
        ]
        for quantities, text, message in cases:
            with self.subTest(message=message):
                found = self.differences(*quantities, text=text)
                self.assertTrue(any(message in f for f in found), found)


if __name__ == "__main__":
    unittest.main()
