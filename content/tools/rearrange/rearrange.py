#!/usr/bin/env python3
"""Rearranges the sheets' computable formulas for each of their quantities, with SymPy.

Reads content/sources/computable.txt, solves each formula for each quantity, keeps the
physical solution where there are several (and says why), marks a quantity without a closed
form for a numeric solve at run time, checks every rearrangement numerically against the
original at random positive values, and writes content/sources/rearrangements.txt: the forms
in muparser's syntax with the rearranged formula as linear text and as TeX (which the sheet
writer typesets). Authoring time only.

    rearrange.py [--check] [SOURCE [OUTPUT]]

--check writes nothing and fails when OUTPUT differs from what would be written.
"""

import math
import random
import re
import sys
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
            return f"{float(expr):g}".replace(".", ","), self.ATOM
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
             "π": r"\pi", "ħ": r"\hbar"}
SUBSCRIPTS_TEX = {**{chr(0x2080 + d): str(d) for d in range(10)},
                  **dict(zip("ₐₑₒₓₕₖₗₘₙₚₛₜ", "aeoxhklmnpst"))}


def tex_symbol(symbol):
    """A quantity's symbol as the linear text writes it ("q₁", "T½", "ε₀", "k_B") in TeX."""
    base, subscript = symbol, ""
    if "_" in symbol:
        base, subscript = symbol.split("_", 1)
    elif symbol.endswith("½"):
        base, subscript = symbol[:-1], "1/2"
    else:
        while base and base[-1] in SUBSCRIPTS_TEX:
            subscript = SUBSCRIPTS_TEX[base[-1]] + subscript
            base = base[:-1]
    base = "".join(GREEK_TEX.get(c, c) + (" " if c in GREEK_TEX else "") for c in base).strip()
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


def solve_for(formula, symbols, lhs, rhs, name):
    """(solution or None, the quantity shown, why): the physical one of SymPy's solutions."""
    target = symbols[name]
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
    for absolute, magnitude in magnitudes.items():
        if absolute.args[0] == target:
            unknown, shown = magnitude, "|" + name + "|"
    if not residual.has(unknown):
        return None, shown, "", {}
    try:
        free = sympy.Symbol(name + "_free", real=True)
        candidates = [c for c in sympy.solve(residual.xreplace({unknown: free}), free)
                      if not c.has(sympy.I)]
        solutions = [s for s in sympy.solve(residual, unknown) if not s.has(sympy.I)]
    except NotImplementedError:
        return None, shown, "", {}
    if len(solutions) != 1:
        return None, shown, "", {}
    why = f"{formula_symbol(formula, name)} > 0" if len(candidates) > 1 else ""
    # The magnitudes stay symbols, spelled as |q₁| and abs(q1) by the printers: put back,
    # SymPy would split the roots again.
    return simplest(solutions[0]), shown, why, spelled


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
    # A product of roots as one root: √(k·|q₁|·|q₂|/F)
    for root in (2, 3):
        inner = sympy.powsimp(sympy.expand_power_base(forms[0] ** root, force=True), force=True)
        if all(p.exp.is_Integer for p in inner.atoms(sympy.Pow)):
            forms.append(sympy.Pow(inner, sympy.Rational(1, root), evaluate=False))
    return min(forms, key=lambda f: (len(LinearPrinter({}).text(f)), sympy.count_ops(f)))


def formula_symbol(formula, name):
    return next(q["symbol"] for q in formula["quantities"] if q["name"] == name)


MUPARSER_FUNCTIONS = {"sqrt": math.sqrt, "abs": abs, "ln": math.log, "log10": math.log10,
                      "exp": math.exp, "sin": math.sin, "cos": math.cos, "tan": math.tan,
                      "asin": math.asin, "acos": math.acos, "atan": math.atan,
                      "_pi": math.pi, "_e": math.e}


def evaluate_muparser(text, values):
    """The muparser form's value, read back from its text: checks the printing too."""
    python = text.replace("^", "**")
    return eval(python, {"__builtins__": {}}, {**MUPARSER_FUNCTIONS, **values})  # noqa: S307


def check(formula, lhs, rhs, name, form, numeric, random_source):
    """The rearrangement against the original at random positive values."""
    names = [q["name"] for q in formula["quantities"]]
    tried = 0
    for _ in range(200):
        values = {n: random_source.uniform(0.5, 3.0) for n in names if n != name}
        # An angle's sine or a ratio under a root must be in range: let a value fail the
        # domain and try another; a rearrangement that never evaluates fails the check.
        try:
            if numeric:
                return True
            value = evaluate_muparser(form, values)
        except (ValueError, ZeroDivisionError, OverflowError, TypeError):
            continue
        if isinstance(value, complex) or not math.isfinite(value):
            continue
        values[name] = value
        substitution = {sympy.Symbol(n): v for n, v in values.items()}
        left = float(lhs.xreplace({s: substitution[sympy.Symbol(s.name)] for s in lhs.free_symbols}))
        right = float(rhs.xreplace({s: substitution[sympy.Symbol(s.name)] for s in rhs.free_symbols}))
        if not math.isclose(left, right, rel_tol=1e-9, abs_tol=1e-12):
            raise SourceError(f"{formula['line']}: solved for {name}, {form} gives {left} = {right}")
        tried += 1
        if tried >= 20:
            return True
    raise SourceError(f"{formula['line']}: solved for {name}, {form} never evaluates")


def rearrange(formulas, random_source):
    lines = ["# Written by content/tools/rearrange/rearrange.py from computable.txt; do not edit.",
             "# Each formula's quantities and, for each, the formula solved for it (a muparser",
             "# form, the linear text shown, why this solution, and the TeX the sheet writer",
             "# typesets) or the residual solved numerically at run time."]
    for formula in formulas:
        symbols = symbols_of(formula)
        lhs, rhs = parse_equation(formula, symbols)
        display = {q["name"]: q["symbol"] for q in formula["quantities"]}
        printer = LinearPrinter(display)
        lines.append("")
        lines.append("\t".join(["formula", formula["sheet"], formula["heading"], formula["text"]]))
        for q in formula["quantities"]:
            fields = [q["name"], q["symbol"], q["unit"], q["condition"], q["constant"],
                      q["from_constant"]]
            while fields[-1] == "" and len(fields) > 4:
                fields.pop()
            lines.append("\t".join(["quantity"] + fields))
        for q in formula["quantities"]:
            name = q["name"]
            solution, shown, why, spelled = solve_for(formula, symbols, lhs, rhs, name)
            printer = LinearPrinter({**display, **{k: v[0] for k, v in spelled.items()}})
            if solution is None:
                residual = MuparserPrinter().doprint(lhs - rhs)
                check(formula, lhs, rhs, name, residual, True, random_source)
                lines.append("\t".join(["numeric", name, residual, formula["text"]]))
                continue
            form = MuparserPrinter({k: v[1] for k, v in spelled.items()}).doprint(solution)
            check(formula, lhs, rhs, name, form, False, random_source)
            left = shown.replace(name, display[name])
            tex = tex_form(formula, name, shown, solution, spelled)
            lines.append("\t".join(["solved", name, form, f"{left} = {printer.text(solution)}",
                                    why, tex]))
    return "\n".join(lines) + "\n"


def main(argv):
    check_only = "--check" in argv
    paths = [a for a in argv[1:] if a != "--check"]
    sources = Path(__file__).resolve().parents[2] / "sources"
    source = Path(paths[0]) if paths else sources / "computable.txt"
    output = Path(paths[1]) if len(paths) > 1 else sources / "rearrangements.txt"
    try:
        text = rearrange(read_source(source), random.Random(24))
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
