// The linear text the writer derives from a formula's TeX: each rule on a formula of the
// sheets, and TeX outside the subset refused.

#include "LinearText.h"

#include "SheetSource.h"

#include <gtest/gtest.h>

namespace {

TEST(LinearText, RulesOnTheSheetsFormulas)
{
    struct Case
    {
        const char *tex;
        const char *linear;
    };
    const Case cases[] = {
        // \, between factors is a dot; a product over a single factor needs no parentheses.
        {"F = k\\,\\frac{|q_1|\\,|q_2|}{r^2}", "F = k·|q₁|·|q₂|/r²"},
        // A denominator of more than one factor, and a sum in a numerator, are parenthesised.
        {"B = \\frac{\\mu_0 I}{2\\pi r}", "B = μ₀I/(2πr)"},
        {"\\eta = \\frac{T_1 - T_2}{T_1}", "η = (T₁ − T₂)/T₁"},
        {"R = 8{,}314\\,462\\,618\\ldots\\ \\mathrm{\\frac{J}{mol\\cdot K}}",
         "R = 8,314\u00a0462\u00a0618… J/(mol·K)"},
        // A unit written inline reads the same: no dot after its slash.
        {"R \\approx 8{,}314\\ \\mathrm{J/(mol\\cdot K)}", "R ≈ 8,314 J/(mol·K)"},
        {"v \\approx 7{,}9\\ \\mathrm{km/s}, \\quad V = 1\\ \\mathrm{dm^3/mol}",
         "v ≈ 7,9 km/s, V = 1 dm³/mol"},
        // Powers of ten and units; the decimal comma; no-break spaces between digit groups.
        {"G = 6{,}674\\,30\\cdot 10^{-11}\\ \\mathrm{\\frac{N\\cdot m^2}{kg^2}}",
         "G = 6,674\u00a030·10⁻¹¹ N·m²/kg²"},
        // A subscript without a Unicode form falls back to _, and a dot follows it.
        {"\\overline{E}_\\mathrm{k} = \\frac{3}{2}\\,k_\\mathrm{B} T", "Ēₖ = (3/2)·k_B·T"},
        {"p = \\frac{2}{3}\\,\\frac{N}{V}\\,\\overline{E}_\\mathrm{k}", "p = (2/3)·(N/V)·Ēₖ"},
        {"p = p_\\mathrm{atm} + \\rho g h", "p = pₐₜₘ + ρgh"},
        // A superscript holding a subscript cannot be Unicode: ^( ).
        {"N = N_0 \\left(\\frac{1}{2}\\right)^{t/T_{1/2}}", "N = N₀·(1/2)^(t/T½)"},
        // Roots, vectors, the cross product, functions and their arguments.
        {"T = 2\\pi\\sqrt{\\frac{l}{g}}", "T = 2π√(l/g)"},
        {"U_\\mathrm{sk} = \\frac{U_0}{\\sqrt{2}}", "Uₛₖ = U₀/√2"},
        {"\\vec{F} = q\\,\\vec{v}\\times\\vec{B}", "F⃗ = q·v⃗ × B⃗"},
        {"x = A\\sin(\\omega t + \\varphi_0)", "x = A·sin(ωt + φ₀)"},
        {"L = 10\\log\\frac{I}{I_0}\\ \\mathrm{dB}", "L = 10·log(I/I₀) dB"},
        {"\\frac{\\sin\\alpha}{\\sin\\beta} = \\frac{v_1}{v_2}", "(sin α)/(sin β) = v₁/v₂"},
        // A function's exponent or base stays on its name.
        {"y = \\frac{gx^2}{2v_0^2\\cos^2\\alpha}", "y = gx²/(2v₀²·cos² α)"},
        {"L = 10\\log_{10}\\frac{I}{I_0}", "L = 10·log₁₀(I/I₀)"},
        // A unary minus; Δ binds the quantity after it; ℰ.
        {"\\mathcal{E} = -\\frac{\\Delta\\Phi}{\\Delta t}", "ℰ = −ΔΦ/Δt"},
        {"I = \\sum_i m_i r_i^2", "I = ∑ᵢ mᵢrᵢ²"},
        // Conditions: T1 accents, the en dash, math inside.
        {"\\withcondition{\\Delta U = Q + W}{$W$ -- praca nad gazem, $W = -W_\\mathrm{gazu}$}",
         "ΔU = Q + W (W – praca nad gazem, W = −W_gazu)"},
        {"f_n = n\\,\\frac{v}{2l} \\quad \\condition{$n = 1, 2, 3, \\ldots$}",
         "fₙ = n·v/(2l) (n = 1, 2, 3, …)"},
        {"T = 2\\pi\\sqrt{\\frac{l}{g}} \\quad \\condition{ma\\l{}e wychylenia}",
         "T = 2π√(l/g) (małe wychylenia)"},
        {"E_\\mathrm{p} = mgh \\quad \\condition{$h \\ll R_\\mathrm{Z}$}", "Eₚ = mgh (h ≪ R_Z)"},
        {"hf = W + E_{\\mathrm{k}\\,\\max}", "hf = W + Eₖ,ₘₐₓ"},
        {"p = \\frac{h'}{h}", "p = h′/h"},
        // A nuclide's prescripts, the mass number first; a decay's arrow; an excited nucleus.
        {"{}^{A}_{Z}\\mathrm{X} \\to {}^{A-4}_{Z-2}\\mathrm{Y} + {}^{4}_{2}\\mathrm{He}",
         "^A_Z X → ^(A − 4)_(Z − 2) Y + ⁴₂He"},
        {"{}^{A}_{Z}\\mathrm{X}^{*} \\to {}^{A}_{Z}\\mathrm{X} + \\gamma", "^A_Z X* → ^A_Z X + γ"},
        {"{}^{0}_{-1}\\mathrm{e} + \\overline{\\nu}_\\mathrm{e}", "⁰₋₁e + ν̄ₑ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinearText::fromTex(QString::fromUtf8(c.tex)).toStdString(), c.linear) << c.tex;
}

TEST(LinearText, TexOutsideTheSubsetIsRefused)
{
    for (const char *tex : {"\\int_0^1 x", "\\frac{a}", "x = (a", "\\left[ a \\right]", "a}",
                            "\\condition{\\emph{x}}", "\\mathcal{B}"})
        EXPECT_THROW(LinearText::fromTex(QString::fromUtf8(tex)), SourceError) << tex;
}

// Found by the sheet writer's fuzzer: a formula of 20,000 "^" overflowed the stack, as chains of
// every command taking an argument did. Each is refused; nesting as deep as a sheet's stays.
TEST(LinearText, FuzzerFindDeepNestingIsRefusedNotOverflowed)
{
    for (const char *unit : {"^", "_", "\\frac", "\\sqrt", "\\vec", "\\overline", "x^{", "\\frac{",
                             "\\sqrt{", "(", "\\left(", "\\text{$", "\\mathrm{"}) {
        const QString tex = QString::fromUtf8(unit).repeated(20000) + QStringLiteral("x");
        EXPECT_THROW(LinearText::fromTex(tex), SourceError) << unit;
    }
    EXPECT_EQ(
        LinearText::fromTex(QStringLiteral("\\frac{1}{\\frac{1}{\\frac{1}{\\sqrt{x^{2^{n}}}}}}"))
            .toStdString(),
        "1/(1/(1/√(x^2ⁿ)))");
}

} // namespace
