#!/usr/bin/env python3
"""Rearranges the sheets' computable formulas for each of their quantities, with SymPy.

Reads content/sources/computable.txt, solves each formula for each quantity, keeps the
physical solution where there are several (and says why), marks a quantity without a closed
form for a numeric solve at run time, checks every rearrangement numerically against the
original at random positive values, and writes content/sources/rearrangements.txt: the forms
in muparser's syntax with the rearranged formula as linear text and as TeX (which the sheet
writer typesets). Authoring time only.

    rearrange.py [--check] [--strict] [SOURCE [OUTPUT]]

--check writes nothing and fails when OUTPUT differs from what would be written. Each form is
also compared with its formula in content/formulas.md (its linear text, its quantities'
symbols, units and constants); a difference is a warning, and with --strict an error.
"""

import functools
import math
import random
import re
import sys
import unicodedata
from pathlib import Path

import sympy
from sympy.printing.str import StrPrinter

CONDITIONS = {">0", ">=0", "!=0", ""}
SUPERSCRIPTS = str.maketrans("0123456789-", "⁰¹²³⁴⁵⁶⁷⁸⁹⁻")


class SourceError(Exception):
    pass


def read_source(path):
    """The formulas of computable.txt: sheet, heading, linear text, equation, quantities."""
    formulas = []
    sheet = heading = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip()
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{path.name}:{number}"
        if line.startswith("= "):
            sheet, heading = line[2:].strip(), None
        elif not line.startswith(" "):
            heading = line.strip()
        elif line.startswith("      "):
            if not formulas or formulas[-1]["line"] is None:
                raise SourceError(f"{where}: a quantity or equation before its formula")
            formula = formulas[-1]
            text = line.strip()
            if formula["equation"] is None:
                if text.count("=") != 1:
                    raise SourceError(f"{where}: the equation needs one '='")
                formula["equation"] = text
                continue
            fields = [f.strip() for f in text.split("|")]
            if len(fields) < 4 or len(fields) > 6 or fields[3] not in CONDITIONS:
                raise SourceError(f"{where}: a quantity is name | symbol | unit | condition"
                                  " [| constant [| from constant]]")
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", fields[0]):
                raise SourceError(f"{where}: {fields[0]!r} is no name for the forms")
            fields += [""] * (6 - len(fields))
            formula["quantities"].append(dict(zip(
                ["name", "symbol", "unit", "condition", "constant", "from_constant"], fields)))
        elif line.startswith("    "):
            if sheet is None or heading is None:
                raise SourceError(f"{where}: a formula outside a sheet's heading")
            formulas.append(dict(sheet=sheet, heading=heading, text=line.strip(), line=where,
                                 equation=None, quantities=[]))
        else:
            raise SourceError(f"{where}: an indentation of neither 4 nor 6 spaces")
    for formula in formulas:
        if formula["equation"] is None or not formula["quantities"]:
            raise SourceError(f"{formula['line']}: a formula needs an equation and its quantities")
    return formulas


# --- printing ---------------------------------------------------------------------------

class MuparserPrinter(StrPrinter):
    """SymPy expressions in muparser's syntax: ^, sqrt, abs, ln, _pi; a minus never meets ^."""

    def __init__(self, spelled=None):
        super().__init__()
        self.spelled = spelled or {}

    def _print_Symbol(self, expr):
        return self.spelled.get(expr.name, expr.name)

    def _print_Pow(self, expr):
        base, exponent = expr.as_base_exp()
        if exponent == sympy.S.Half:
            return f"sqrt({self._print(base)})"
        if exponent == -sympy.S.Half:
            return f"1/sqrt({self._print(base)})"
        if exponent.is_number and exponent.is_negative:
            return f"1/({self._print(sympy.Pow(base, -exponent))})"
        return f"({self._print(base)})^({self._print(exponent)})"

    def _print_Mul(self, expr):
        coefficient, rest = expr.as_coeff_Mul()
        if coefficient.is_negative:
            return f"(-({self._print(-expr)}))"
        numerator, denominator = sympy.fraction(expr)
        parts = [f"({self._print(a)})" for a in sympy.Mul.make_args(numerator) if a != 1]
        text = "*".join(parts) if parts else "1"
        if denominator != 1:
            text += f"/({self._print(denominator)})"
        return text

    def _print_Abs(self, expr):
        return f"abs({self._print(expr.args[0])})"

    def _print_log(self, expr):
        return f"ln({self._print(expr.args[0])})"

    def _print_exp(self, expr):
        return f"exp({self._print(expr.args[0])})"

    def _print_Pi(self, expr):
        return "_pi"

    def _print_Exp1(self, expr):
        return "_e"

    def _print_Rational(self, expr):
        return f"({expr.p}/{expr.q})"

    def _print_Float(self, expr):
        return repr(float(expr))


class LinearPrinter:
    """SymPy expressions as the sheets' linear text: "√(k·|q₁|·|q₂|/F)"."""

    ADD, MUL, POW, ATOM = 1, 2, 3, 4

    def __init__(self, symbols):
        self.symbols = symbols

    def text(self, expr):
        return self.show(expr)[0]

    def wrapped(self, expr, level):
        text, own = self.show(expr)
        return f"({text})" if own < level else text

    def show(self, expr):
        if expr.is_Symbol:
            return self.symbols.get(expr.name, expr.name), self.ATOM
        if expr is sympy.pi:
            return "π", self.ATOM
        if expr is sympy.E:
            return "e", self.ATOM
        if expr.is_Integer:
            return (str(expr), self.ATOM) if expr >= 0 else (f"−{-expr}", self.ADD)
        if expr.is_Rational:
            return f"{expr.p}/{expr.q}".replace("-", "−"), self.MUL
        if expr.is_Float:
            mantissa, _, exponent = f"{float(expr):.6g}".partition("e")
            text = mantissa.replace(".", ",").replace("-", "−")
            if exponent:
                text += "·10" + str(int(exponent)).translate(SUPERSCRIPTS)
            return text, self.ATOM if not text.startswith("−") else self.ADD
        if isinstance(expr, sympy.Abs):
            return f"|{self.text(expr.args[0])}|", self.ATOM
        if isinstance(expr, sympy.log):
            return f"ln({self.text(expr.args[0])})", self.ATOM
        if isinstance(expr, sympy.exp):
            return f"e^({self.text(expr.args[0])})", self.POW
        if isinstance(expr, sympy.Function):
            return f"{type(expr).__name__}({self.text(expr.args[0])})", self.ATOM
        if expr.is_Add:
            terms = sympy.Add.make_args(expr)
            ordered = sorted(terms, key=lambda t: t.could_extract_minus_sign())
            text = ""
            for term in ordered:
                if term.could_extract_minus_sign():
                    text += (" − " if text else "−") + self.wrapped(-term, self.MUL)
                else:
                    text += (" + " if text else "") + self.wrapped(term, self.ADD + 1)
            return text, self.ADD
        if expr.is_Pow:
            base, exponent = expr.as_base_exp()
            if exponent.is_Rational and exponent < 0:
                return f"1/{self.wrapped(sympy.Pow(base, -exponent), self.POW)}", self.MUL
            if exponent == sympy.S.Half:
                return f"√{self.wrapped(base, self.ATOM)}", self.ATOM
            if exponent == sympy.Rational(1, 3):
                return f"∛{self.wrapped(base, self.ATOM)}", self.ATOM
            if exponent.is_Integer and exponent > 0:
                return self.wrapped(base, self.ATOM) + str(exponent).translate(SUPERSCRIPTS), self.POW
            return f"{self.wrapped(base, self.ATOM)}^{self.wrapped(exponent, self.ATOM)}", self.POW
        if expr.is_Mul:
            if expr.could_extract_minus_sign():
                return f"−{self.wrapped(-expr, self.MUL + 1)}", self.ADD
            numerator, denominator = sympy.fraction(expr)
            top = self.product(numerator)
            if denominator == 1:
                return top, self.MUL
            bottom = self.product(denominator)
            if len(sympy.Mul.make_args(denominator)) > 1:
                bottom = f"({bottom})"
            return f"{top}/{bottom}", self.MUL
        raise SourceError(f"no linear text for {expr}")

    def product(self, expr):
        factors = sympy.Mul.make_args(expr)
        numbers = [f for f in factors if f.is_Number]
        others = [f for f in factors if not f.is_Number]
        parts = [self.wrapped(f, self.MUL + 1) for f in numbers + others]
        return "·".join(parts) if parts else "1"


# --- TeX ---------------------------------------------------------------------------------

GREEK_TEX = {"α": r"\alpha", "β": r"\beta", "γ": r"\gamma", "δ": r"\delta", "ε": r"\varepsilon",
             "η": r"\eta", "θ": r"\theta", "κ": r"\kappa", "λ": r"\lambda", "μ": r"\mu",
             "µ": r"\mu", "ν": r"\nu", "ρ": r"\rho", "σ": r"\sigma", "τ": r"\tau",
             "φ": r"\varphi", "ω": r"\omega", "Δ": r"\Delta", "Φ": r"\Phi", "Ω": r"\Omega",
             "π": r"\pi", "ħ": r"\hbar", "ℰ": r"\mathcal{E}"}
ACCENTS_TEX = {"\u20d7": "vec", "\u0304": "bar"}  # combining marks over a letter
POLISH_TEX = {"ó": r"\acute{o}", "ś": r"\acute{s}", "ć": r"\acute{c}", "ń": r"\acute{n}",
              "ź": r"\acute{z}", "ż": r"\dot{z}"}
SUBSCRIPTS_TEX = {**{chr(0x2080 + d): str(d) for d in range(10)},
                  **dict(zip("ₐₑₒₓₕₖₗₘₙₚₛₜᵣᵢⱼᵤᵥ", "aeoxhklmnpstrijuv")), "∞": r"\infty"}


def tex_symbol(symbol):
    """A quantity's symbol as the linear text writes it ("q₁", "T½", "ε₀", "k_B") in TeX."""
    base, subscript = symbol, ""
    if "_" in symbol:
        base, subscript = symbol.split("_", 1)
        if subscript and subscript[-1] in SUBSCRIPTS_TEX:
            subscript = tex_symbol(subscript)  # a subscript's own index: E_n₂
    elif symbol.endswith("½"):
        base, subscript = symbol[:-1], "1/2"
    else:
        while base and (base[-1] in SUBSCRIPTS_TEX or (base[-1] == "," and subscript)):
            subscript = SUBSCRIPTS_TEX.get(base[-1], ",") + subscript
            base = base[:-1]
    base = unicodedata.normalize("NFD", base)  # Ē as E and its macron
    accents = [ACCENTS_TEX[c] for c in base if c in ACCENTS_TEX]
    base = "".join(c for c in base if c not in ACCENTS_TEX)
    base = "".join(GREEK_TEX.get(c, c) + (" " if c in GREEK_TEX else "") for c in base).strip()
    for accent in accents:
        base = rf"\{accent}{{{base}}}"
    if len(subscript.replace(",", "")) > 1 and subscript.replace(",", "").isalpha():
        # A word's letters, as the sheets write them: upright, Polish accents as TeX's.
        subscript = "".join(POLISH_TEX.get(c, c) for c in subscript)
        subscript = rf"\mathrm{{{subscript}}}"
    base = base.replace("′", "'")
    if any(ord(c) > 127 for c in base + subscript):
        raise SourceError(f"the symbol {symbol} has a letter TeX is not given")
    return f"{base}_{{{subscript}}}" if subscript else base


def tex_form(formula, name, shown, solution, spelled):
    """The rearranged formula in TeX, from SymPy's latex() with the sheets' symbols."""
    names = {sympy.Symbol(q["name"], **assumptions(q)): tex_symbol(q["symbol"])
             for q in formula["quantities"]}
    for magnitude, (_, muparser) in spelled.items():
        quantity = muparser[len("abs("):-1]
        names[sympy.Symbol(magnitude, positive=True)] = (
            rf"\left|{tex_symbol(formula_symbol(formula, quantity))}\right|")
    right = sympy.latex(solution, symbol_names=names, mul_symbol="dot", ln_notation=True,
                        root_notation=True)
    left = tex_symbol(formula_symbol(formula, name))
    if shown.startswith("|"):
        left = rf"\left|{left}\right|"
    return f"{left} = {right}"


# --- solving ----------------------------------------------------------------------------

def assumptions(quantity):
    """The SymPy assumptions a quantity's condition gives."""
    if quantity["condition"] == ">0":
        return {"positive": True}
    if quantity["condition"] == ">=0":
        return {"nonnegative": True}
    return {"real": True}


def symbols_of(formula):
    """SymPy symbols by name, with the assumptions the conditions give."""
    return {q["name"]: sympy.Symbol(q["name"], **assumptions(q)) for q in formula["quantities"]}


def parse_equation(formula, symbols):
    left, right = formula["equation"].split("=")
    local = dict(symbols)
    local.update(Abs=sympy.Abs, sqrt=sympy.sqrt, ln=sympy.log, log=sympy.log, exp=sympy.exp,
                 sin=sympy.sin, cos=sympy.cos, tan=sympy.tan, pi=sympy.pi)
    try:
        lhs = sympy.sympify(left, locals=local)
        rhs = sympy.sympify(right, locals=local)
    except (sympy.SympifyError, SyntaxError) as error:
        raise SourceError(f"{formula['line']}: {error}")
    used = {s.name for s in (lhs - rhs).free_symbols}
    declared = set(symbols)
    if used != declared:
        raise SourceError(f"{formula['line']}: the equation's names {sorted(used)} are not the"
                          f" quantities' {sorted(declared)}")
    return lhs, rhs


# A closed form longer than this (Cardano's roots of a cubic) helps no student: such a quantity
# is solved numerically at run time instead.
MOST_OPERATIONS = 40

# The bounds an angle's smallest solution is shown to keep to: "α ≤ 90°".
ANGLE_BOUNDS = [(math.pi / 4, "45°"), (math.pi / 2, "90°"), (math.pi, "180°")]


def meets(condition, value):
    return {">0": value > 0, ">=0": value >= 0, "!=0": value != 0}.get(condition, True)


def condition_text(symbol, condition):
    return {">0": f"{symbol} > 0", ">=0": f"{symbol} ≥ 0"}.get(condition, "")


class Points:
    """Random values of a formula's quantities, each meeting its condition, and the equation's
    two sides at them in muparser's syntax (read back, so the printing is checked too)."""

    def __init__(self, formula, lhs, rhs, random_source):
        self.formula = formula
        self.left = MuparserPrinter().doprint(lhs)
        self.right = MuparserPrinter().doprint(rhs)
        self.random_source = random_source

    def draw(self, leaving_out):
        """A value for each quantity but one, of either sign where the condition allows it."""
        values = {}
        for q in self.formula["quantities"]:
            value = self.random_source.uniform(0.5, 3.0)
            if q["condition"] in ("", "!=0") and self.random_source.random() < 0.5:
                value = -value
            if q["name"] != leaving_out:
                values[q["name"]] = value
        return values

    def holds(self, values):
        """Whether the equation holds at `values` (all quantities), None where it is undefined."""
        left = evaluate_muparser(self.left, values)
        right = evaluate_muparser(self.right, values)
        if left is None or right is None:
            return None
        return math.isclose(left, right, rel_tol=1e-7, abs_tol=1e-12)


def solve_for(formula, symbols, lhs, rhs, name, points):
    """(solution or None, the quantity shown, why, spellings): the physical one of SymPy's
    solutions, each tried at random points against the equation and the condition."""
    target = symbols[name]
    quantity = next(q for q in formula["quantities"] if q["name"] == name)
    residual = lhs - rhs
    # Each absolute value is a positive magnitude while solving; a quantity under one is
    # solved for that magnitude.
    magnitudes = {}
    for absolute in sorted(residual.atoms(sympy.Abs), key=str):
        magnitudes[absolute] = sympy.Symbol(f"abs{len(magnitudes)}", positive=True)
    residual = residual.xreplace(magnitudes)
    spelled = {m.name: (f"|{formula_symbol(formula, a.args[0].name)}|", f"abs({a.args[0].name})")
               for a, m in magnitudes.items() if a.args[0].is_Symbol}
    if len(spelled) != len(magnitudes):
        return None, name, "", {}
    shown = name
    unknown = target
    condition = quantity["condition"]
    for absolute, magnitude in magnitudes.items():
        if absolute.args[0] == target:
            unknown, shown, condition = magnitude, "|" + name + "|", ">0"
    if not residual.has(unknown):
        return None, shown, "", {}
    try:
        # The unknown may take either sign here, so that a root the condition excludes is
        # seen and named; unchecked, since SymPy's own check of radicals can take forever:
        # the points check instead.
        free = sympy.Symbol(name + "_free", real=True)
        found = sympy.solve(residual.xreplace({unknown: free}), free, check=False)
    except NotImplementedError:
        return None, shown, "", {}
    found = [f for f in found if not f.has(sympy.I) and sympy.count_ops(f) <= MOST_OPERATIONS]
    solutions = []
    for candidate in found:
        candidate = simplest(candidate)
        if not candidate.has(sympy.I) and all(str(candidate) != str(s) for s in solutions):
            solutions.append(candidate)
    printer = MuparserPrinter({k: v[1] for k, v in spelled.items()})
    trials = [points.draw(name) for _ in range(40)]
    kept, excluded = [], False
    for solution in solutions:
        form = printer.doprint(solution)
        values, wrong, defined = [], False, False
        for trial in trials:
            value = evaluate_muparser(form, trial)
            if value is not None and points.holds({**trial, name: value}) is False:
                wrong = True
                break
            defined = defined or value is not None
            values.append(value if value is not None and meets(condition, value) else None)
        if wrong or not defined:
            continue
        if any(v is not None for v in values):
            kept.append((solution, values))
        else:
            excluded = True  # a true root, but never one the condition allows: r < 0
    why = condition_text(formula_symbol(formula, name), quantity["condition"]) if excluded else ""
    if len(kept) > 1 and quantity["unit"] == "rad":
        kept, why = smallest_angle(formula_symbol(formula, name), kept)
    if len(kept) != 1:
        return None, shown, "", {}
    # The magnitudes stay symbols, spelled as |q₁| and abs(q1) by the printers: put back,
    # SymPy would split the roots again.
    return kept[0][0], shown, why, spelled


def smallest_angle(symbol, kept):
    """Of an angle's solutions (asin, acos, atan and their mirrors), the smallest one from 0,
    where it is the smallest wherever they are all defined, and the bound it keeps to."""
    common = [i for i in range(len(kept[0][1])) if all(k[1][i] is not None for k in kept)]
    if not common:
        return kept, ""
    for solution, values in kept:
        if all(0 <= values[i] <= min(k[1][i] for k in kept) for i in common):
            largest = max(v for v in values if v is not None)
            bound = next((text for limit, text in ANGLE_BOUNDS if largest <= limit + 1e-12), None)
            if bound:
                return [(solution, values)], f"{symbol} ≤ {bound}"
    return kept, ""


def simplest(expression):
    """The shortest of a few equivalent spellings: roots and logarithms gathered or spread."""
    forms = [sympy.simplify(expression)]
    for form in list(forms):
        forms.append(sympy.powsimp(form, force=True))
        forms.append(sympy.expand_log(form, force=True))
        forms.append(sympy.powsimp(sympy.expand_log(form, force=True), force=True))
        forms.append(sympy.factor(form))
        forms.append(-sympy.factor(-form))
        # ln(x^a) as a·ln(x), as a student writes the decay law solved for t
        forms.append(form.replace(lambda e: isinstance(e, sympy.log) and e.args[0].is_Pow,
                                  lambda e: e.args[0].exp * sympy.log(e.args[0].base)))
        # √(1/x) as 1/√x: c = p·v/√(p² − m²·v²), not p·v·√(−1/(m²·v² − p²))
        forms.append(form.replace(
            lambda e: e.is_Pow and e.exp == sympy.S.Half
            and sympy.fraction(sympy.together(e.base))[0].is_number,
            lambda e: 1 / sympy.sqrt(sympy.expand(1 / e.base))))
    # A product of roots as one root: √(k·|q₁|·|q₂|/F); a negative one would lose its sign.
    for root in (2, 3) if not forms[0].could_extract_minus_sign() else ():
        inner = sympy.powsimp(sympy.expand_power_base(forms[0] ** root, force=True), force=True)
        if all(p.exp.is_Integer for p in inner.atoms(sympy.Pow)):
            forms.append(sympy.Pow(inner, sympy.Rational(1, root), evaluate=False))
    real = [f for f in forms if not f.has(sympy.I)]
    if not real:
        return forms[0]  # a complex root, which the caller drops
    # The shortest, but a·ln(x) before ln(x^a), however long: T½ = t·ln(2)/ln(N₀/N).
    return min(real, key=lambda f: (any(a.args[0].is_Pow for a in f.atoms(sympy.log)),
                                    len(LinearPrinter({}).text(f)), sympy.count_ops(f)))


def formula_symbol(formula, name):
    return next(q["symbol"] for q in formula["quantities"] if q["name"] == name)


MUPARSER_FUNCTIONS = {"sqrt": math.sqrt, "abs": abs, "ln": math.log, "log10": math.log10,
                      "exp": math.exp, "sin": math.sin, "cos": math.cos, "tan": math.tan,
                      "asin": math.asin, "acos": math.acos, "atan": math.atan,
                      "_pi": math.pi, "_e": math.e}


@functools.lru_cache(maxsize=None)
def compiled(text):
    return compile(text.replace("^", "**"), "<form>", "eval")


def evaluate_muparser(text, values):
    """The muparser form's real value, read back from its text (which checks the printing
    too), or None where it is undefined there."""
    try:
        value = eval(compiled(text), {"__builtins__": {}},  # noqa: S307
                     {**MUPARSER_FUNCTIONS, **values})
    except (ValueError, ZeroDivisionError, OverflowError, TypeError):
        return None
    if isinstance(value, complex) or not math.isfinite(value):
        return None
    return float(value)


def check(formula, points, name, form):
    """The rearrangement against the original at random values."""
    tried = 0
    for _ in range(200):
        values = points.draw(name)
        # An angle's sine or a ratio under a root must be in range: let a value fail the
        # domain and try another; a rearrangement that never evaluates fails the check.
        value = evaluate_muparser(form, values)
        if value is None:
            continue
        if points.holds({**values, name: value}) is False:
            raise SourceError(f"{formula['line']}: solved for {name}, {form} does not give"
                              f" the formula back at {values}")
        tried += 1
        if tried >= 20:
            return
    raise SourceError(f"{formula['line']}: solved for {name}, {form} never evaluates")


def solve_numerically(residual, values, name, positive_only):
    """What the calculator does at run time (book/Calculator.cpp): the first change of sign
    on a logarithmic grid of magnitudes, positive first, narrowed by bisection."""
    def at(x):
        return evaluate_muparser(residual, {**values, name: x})

    for side in (1, -1):
        if side < 0 and positive_only:
            break
        previous_x = side * 1e-30
        previous = at(previous_x)
        for i in range(1, 1201):
            x = side * 10.0 ** (-30 + i * 0.05)
            value = at(x)
            if previous is not None and value is not None:
                if value == 0:
                    return x
                if (previous < 0) != (value < 0):
                    low, high, f_low = previous_x, x, previous
                    for _ in range(200):
                        middle = (low + high) / 2
                        f_middle = at(middle)
                        if f_middle is None:
                            return None
                        if (f_middle < 0) == (f_low < 0):
                            low, f_low = middle, f_middle
                        else:
                            high = middle
                    root = (low + high) / 2
                    scale = max(abs(previous), abs(value))
                    if abs(at(root)) <= 1e-6 * scale:
                        return root
            previous_x, previous = x, value
    return None


def check_numeric(formula, points, name, residual, solved):
    """The numeric solve at points where the formula has a solution: the other quantities
    drawn at random with one of them (one that has a closed form) computed to fit, and the
    root the solver finds must give the formula back and meet the condition."""
    quantity = next(q for q in formula["quantities"] if q["name"] == name)
    positive_only = quantity["condition"] in (">0", ">=0")
    found = 0
    for attempt in range(100):
        others = list(solved.items())
        values = points.draw(None)
        if others:
            other, form = others[attempt % len(others)]
            del values[other]
            value = evaluate_muparser(form, values)
            if value is None:
                continue
            values[other] = value
        del values[name]
        root = solve_numerically(residual, values, name, positive_only)
        if root is None:
            continue
        if points.holds({**values, name: root}) is False or not meets(quantity["condition"],
                                                                        root):
            raise SourceError(f"{formula['line']}: solved numerically for {name}, {root} does"
                              f" not give the formula back at {values}")
        found += 1
        if found >= 5:
            return
    raise SourceError(f"{formula['line']}: solved numerically for {name}, no root found at"
                      " any of the values tried")


def rearrange(formulas, random_source):
    lines = ["# Written by content/tools/rearrange/rearrange.py from computable.txt; do not edit.",
             "# Each formula's quantities and, for each, the formula solved for it (a muparser",
             "# form, the linear text shown, why this solution, and the TeX the sheet writer",
             "# typesets) or the residual solved numerically at run time."]
    for formula in formulas:
        symbols = symbols_of(formula)
        lhs, rhs = parse_equation(formula, symbols)
        display = {q["name"]: q["symbol"] for q in formula["quantities"]}
        lines.append("")
        lines.append("\t".join(["formula", formula["sheet"], formula["heading"], formula["text"]]))
        for q in formula["quantities"]:
            fields = [q["name"], q["symbol"], q["unit"], q["condition"], q["constant"],
                      q["from_constant"]]
            while fields[-1] == "" and len(fields) > 4:
                fields.pop()
            lines.append("\t".join(["quantity"] + fields))
        points = Points(formula, lhs, rhs, random_source)
        results = {q["name"]: solve_for(formula, symbols, lhs, rhs, q["name"], points)
                   for q in formula["quantities"]}
        forms = {name: MuparserPrinter({k: v[1] for k, v in spelled.items()}).doprint(solution)
                 for name, (solution, _, _, spelled) in results.items() if solution is not None}
        for name, (solution, shown, why, spelled) in results.items():
            if solution is None:
                residual = MuparserPrinter().doprint(lhs - rhs)
                check_numeric(formula, points, name, residual, forms)
                lines.append("\t".join(["numeric", name, residual, formula["text"]]))
                continue
            check(formula, points, name, forms[name])
            printer = LinearPrinter({**display, **{k: v[0] for k, v in spelled.items()}})
            left = shown.replace(name, display[name])
            tex = tex_form(formula, name, shown, solution, spelled)
            lines.append("\t".join(["solved", name, forms[name], f"{left} = {printer.text(solution)}",
                                    why, tex]))
    return "\n".join(lines) + "\n"


def sheet_formulas(path):
    """content/formulas.md's formulas by (sheet, heading, linear text): each one's quantities
    as (symbol, unit, constant)."""
    formulas = {}
    sheet = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            sheet = line[3:].strip()
        elif line.startswith("| ") and not line.startswith("| Heading") and sheet:
            cells = [c.strip().replace("\\|", "|") for c in re.split(r"(?<!\\)\|", line)[1:-1]]
            if len(cells) != 4:
                continue
            quantities = []
            for item in cells[3].split("<br>") if cells[3] else []:
                match = re.fullmatch(r"(\S+) – .* \[([^\]]*)\](?: \(Stałe fizyczne: (.*)\))?", item)
                if match:
                    quantities.append((match[1], match[2], match[3] or ""))
            formulas[(sheet, cells[0], cells[2])] = quantities
    return formulas


def differences_from_sheets(formulas, sheets):
    """Where a computable form does not match its formula on the sheets: a formula the
    calculator would never find, a quantity the legend does not have or has otherwise."""
    found = []
    constants = {heading for sheet, heading, _ in sheets if sheet == "Stałe fizyczne"}
    for formula in formulas:
        for q in formula["quantities"]:
            if q["constant"] and q["constant"] not in constants:
                found.append(f"{formula['line']}: \"{q['constant']}\" is no entry of"
                             " \"Stałe fizyczne\"")
        key = (formula["sheet"], formula["heading"], formula["text"])
        if key not in sheets:
            found.append(f"{formula['line']}: no formula \"{formula['text']}\" under"
                         f" \"{formula['heading']}\" on {formula['sheet']}")
            continue
        legend = {symbol: (unit, constant) for symbol, unit, constant in sheets[key]}
        for q in formula["quantities"]:
            if q["symbol"] not in legend:
                found.append(f"{formula['line']}: {q['symbol']} is none of the quantities of"
                             f" \"{formula['text']}\"")
                continue
            unit, constant = legend[q["symbol"]]
            if q["unit"] != unit:
                found.append(f"{formula['line']}: {q['symbol']} is in {unit} on the sheet,"
                             f" not {q['unit']}")
            if constant and not q["from_constant"] and q["constant"] != constant:
                found.append(f"{formula['line']}: {q['symbol']} is the constant"
                             f" \"{constant}\" on the sheet")
    return found


def main(argv):
    check_only = "--check" in argv
    strict = "--strict" in argv
    paths = [a for a in argv[1:] if a not in ("--check", "--strict")]
    sources = Path(__file__).resolve().parents[2] / "sources"
    source = Path(paths[0]) if paths else sources / "computable.txt"
    output = Path(paths[1]) if len(paths) > 1 else sources / "rearrangements.txt"
    try:
        formulas = read_source(source)
        # The sheets change apart from this file: a difference is reported, and fails only
        # with --strict, so that a new formula on a sheet does not stop the build.
        sheets = sources.parent / "formulas.md"
        differences = differences_from_sheets(formulas, sheet_formulas(sheets)) \
            if sheets.exists() else []
        for difference in differences:
            print(f"rearrange: warning: {difference}", file=sys.stderr)
        if strict and differences:
            return 1
        text = rearrange(formulas, random.Random(24))
    except (SourceError, OSError) as error:
        print(f"rearrange: {error}", file=sys.stderr)
        return 1
    if check_only:
        if not output.exists() or output.read_text(encoding="utf-8") != text:
            print(f"rearrange: {output} is not what {source.name} gives; run rearrange.py",
                  file=sys.stderr)
            return 1
        return 0
    output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
