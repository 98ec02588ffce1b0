/*
 * Turns a formula's TeX into one line of Unicode text and lists the symbols it uses. A
 * recursive-descent parser reads the source once into a tree of nodes, and a renderer walks the
 * tree, deciding from each node and its neighbours where spaces, dots and brackets go. Scripts,
 * accented bases and operator names are rendered while parsing, because they are stored as
 * finished text. The symbol list comes from the same tree, so the parser also keeps the nodes
 * behind superscripts and conditions. Source the parser doesn't know throws SourceError instead of
 * being passed through.
 */
#include "LinearText.h"

#include "SheetSource.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {

// Node holds lists of itself; std::vector accepts the incomplete type as long as Node is complete
// before a list is used.
struct Node;
using List = std::vector<Node>;

struct Node
{
    enum Kind {
        Atom, // a symbol, a number or an upright word
        Paren, // ( ), \left( \right) or | |
        Fraction,
        Root,
        Function, // sin, cos, log, tg: takes the factors after it
        Sum,
        Operator, // = + − ± ≈ ...: spaced, a minus unary where nothing stands before it
        Thin, // \, : a no-break space inside a number, · elsewhere
        Dot, // \cdot
        Space, // \ , \quad
        Comma, // a list comma in math
        Condition, // " (text)"
        Text,
    };

    Kind kind = Atom;
    QString text; // Atom: itself; Paren: the two delimiters; Function: the name; Operator
    List a, b; // Paren, Root, Function: the content; Fraction: numerator and denominator;
               // Condition: the math in its text
    List superscript; // what the superscript holds, for the symbols in an exponent
    List subscript; // what a prescript's subscript holds: the Z of {}^{A}_{Z}X is a symbol
    QString sub, sup; // scripts, as written out
    bool number = false; // an Atom of digits and decimal commas
    bool prefix = false; // Δ: one quantity with the atom after it
    bool upright = false; // letters of \mathrm: a word or unit
    bool fallback = false; // a script written with _ or ^
};

// What can be multiplied. It decides whether a script has a base to attach to, whether a sign is
// unary, whether two neighbours need a joiner and what a function may take as its argument.
bool isFactor(const Node &n)
{
    switch (n.kind) {
    case Node::Atom:
    case Node::Paren:
    case Node::Fraction:
    case Node::Root:
    case Node::Function:
    case Node::Sum:
        return true;
    default:
        return false;
    }
}

const QHash<QString, QString> &greek()
{
    static const QHash<QString, QString> g = {
        {"alpha", "α"},   {"beta", "β"},  {"gamma", "γ"},  {"delta", "δ"},  {"varepsilon", "ε"},
        {"epsilon", "ϵ"}, {"eta", "η"},   {"lambda", "λ"}, {"mu", "μ"},     {"pi", "π"},
        {"rho", "ρ"},     {"sigma", "σ"}, {"tau", "τ"},    {"varphi", "φ"}, {"phi", "ϕ"},
        {"omega", "ω"},   {"Delta", "Δ"}, {"Phi", "Φ"},    {"Omega", "Ω"},  {"theta", "θ"},
        {"kappa", "κ"},   {"nu", "ν"},    {"hbar", "ħ"},   {"infty", "∞"}};
    return g;
}

const QHash<QString, QString> &operators()
{
    static const QHash<QString, QString> o = {{"times", "×"}, {"approx", "≈"},   {"pm", "±"},
                                              {"mp", "∓"},    {"geq", "≥"},      {"leq", "≤"},
                                              {"ll", "≪"},    {"gg", "≫"},       {"perp", "⊥"},
                                              {"neq", "≠"},   {"parallel", "∥"}, {"to", "→"}};
    return o;
}

// The key is the TeX command, the value the name written out: \tan becomes "tg". Names not listed
// here can come through \operatorname.
const QHash<QString, QString> &functions()
{
    static const QHash<QString, QString> f = {{"sin", "sin"}, {"cos", "cos"}, {"tan", "tg"},
                                              {"log", "log"}, {"ln", "ln"},   {"exp", "exp"}};
    return f;
}

// Characters with a Unicode subscript or superscript form; "/", "," and "*" stand as they are.
QString scriptForm(const QString &s, bool superscript)
{
    // The three strings are parallel: a character's index in the first picks its form from one of
    // the others. The hyphen and the minus sign therefore each have a place, with the same form,
    // and an edit to one string must be made in all three.
    static const QString plain = QStringLiteral("0123456789+-−=()");
    static const QString subs = QStringLiteral("₀₁₂₃₄₅₆₇₈₉₊₋₋₌₍₎");
    static const QString sups = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁻⁼⁽⁾");
    static const QHash<QChar, QChar> subLetters = {
        {u'a', u'ₐ'}, {u'e', u'ₑ'}, {u'h', u'ₕ'}, {u'i', u'ᵢ'}, {u'j', u'ⱼ'}, {u'k', u'ₖ'},
        {u'l', u'ₗ'}, {u'm', u'ₘ'}, {u'n', u'ₙ'}, {u'o', u'ₒ'}, {u'p', u'ₚ'}, {u'r', u'ᵣ'},
        {u's', u'ₛ'}, {u't', u'ₜ'}, {u'u', u'ᵤ'}, {u'v', u'ᵥ'}, {u'x', u'ₓ'}, {u'β', u'ᵦ'},
        {u'γ', u'ᵧ'}, {u'ρ', u'ᵨ'}, {u'φ', u'ᵩ'}};
    static const QHash<QChar, QChar> supLetters = {
        {u'a', u'ᵃ'}, {u'b', u'ᵇ'}, {u'c', u'ᶜ'}, {u'd', u'ᵈ'}, {u'e', u'ᵉ'}, {u'f', u'ᶠ'},
        {u'g', u'ᵍ'}, {u'h', u'ʰ'}, {u'i', u'ⁱ'}, {u'j', u'ʲ'}, {u'k', u'ᵏ'}, {u'l', u'ˡ'},
        {u'm', u'ᵐ'}, {u'n', u'ⁿ'}, {u'o', u'ᵒ'}, {u'p', u'ᵖ'}, {u'r', u'ʳ'}, {u's', u'ˢ'},
        {u't', u'ᵗ'}, {u'u', u'ᵘ'}, {u'v', u'ᵛ'}, {u'w', u'ʷ'}, {u'x', u'ˣ'}, {u'y', u'ʸ'},
        {u'z', u'ᶻ'}, {u'T', u'ᵀ'}};
    QString out;
    for (const QChar c : s) {
        const qsizetype i = plain.indexOf(c);
        if (i >= 0) {
            out += (superscript ? sups : subs)[i];
        } else if (c == u'/' || c == u',' || c == u'*') {
            out += c;
        } else {
            const auto &letters = superscript ? supLetters : subLetters;
            const auto it = letters.constFind(c);
            // One character without a form gives up the whole script, so that it is never half
            // raised and half plain. The null result sends script() to its fallback.
            if (it == letters.constEnd())
                return QString();
            out += *it;
        }
    }
    return out;
}

// Tells whether a fallback script can do without brackets: "_Z" can, "^(A − 4)" can't because of
// its spaces and sign.
bool isWord(const QString &s)
{
    for (const QChar c : s) {
        if (!c.isLetterOrNumber() && c != QChar(0x221e)) // R_∞ reads as one word
            return false;
    }
    return !s.isEmpty();
}

// A script in Unicode when every character has a form, else _x or ^(x y).
QString script(const QString &s, bool superscript, bool *fallback)
{
    if (s.isEmpty())
        return s;
    // Has to come before the general conversion, which would succeed with "₁/₂".
    if (!superscript && s == QLatin1String("1/2"))
        return QStringLiteral("½"); // the half-life T½
    const QString unicode = scriptForm(s, superscript);
    if (!unicode.isEmpty())
        return unicode;
    *fallback = true;
    // Reached, for example, by a superscript n+1: it is rendered as "n + 1", the spaces have no
    // raised form, and the result is "^(n + 1)".
    const QString mark = superscript ? QStringLiteral("^") : QStringLiteral("_");
    return isWord(s) ? mark + s : mark + QLatin1Char('(') + s + QLatin1Char(')');
}

class Parser
{
public:
    explicit Parser(const QString &tex)
        : m_s(tex)
    {
    }

    List parse()
    {
        // The null closer stands for the end of the source.
        List l = math(QChar());
        if (m_i < m_s.size())
            fail(QStringLiteral("an unmatched %1").arg(m_s[m_i]));
        return l;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw SourceError(QStringLiteral("linear text of %1: %2").arg(m_s, what));
    }

    bool atEnd() const { return m_i >= m_s.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_s[m_i]; }

    void skipSpaces()
    {
        while (!atEnd() && m_s[m_i].isSpace())
            ++m_i;
    }

    // Expects the backslash to be consumed already. A letter command ends at the first non-letter,
    // so "\cdot2" gives "cdot" and leaves the 2; "\," gives the single comma.
    QString command()
    {
        // After the backslash: a word of letters, or one other character.
        if (atEnd())
            fail(QStringLiteral("a lone backslash"));
        if (!m_s[m_i].isLetter())
            return QString(m_s[m_i++]);
        const qsizetype from = m_i;
        while (!atEnd() && m_s[m_i].isLetter())
            ++m_i;
        return m_s.mid(from, m_i - from);
    }

    // A macro's argument: a group, one command with its arguments, or one character.
    List argument(bool upright = false)
    {
        skipSpaces();
        if (atEnd())
            fail(QStringLiteral("a missing argument"));
        // The group is read by math(), which counts the nesting itself, so no guard is needed on
        // this path.
        if (peek() == u'{') {
            ++m_i;
            return math(u'}', upright);
        }
        // An argument without braces may be a command with arguments of its own, or a script
        // of a script: "^^^^…", "\\frac\\frac…" recurse through here, not through math().
        const Nesting nesting(*this);
        // Only one element is read: "\frac12" has the numerator 1 and the denominator 2, and
        // "x_10" lowers just the 1.
        List l;
        element(l, QChar(), upright);
        return l;
    }

    QString textArgument()
    {
        skipSpaces();
        if (peek() != u'{')
            fail(QStringLiteral("a text argument without braces"));
        ++m_i;
        return text();
    }

    // Guards the recursion against a source of nothing but braces, scripts or commands: every
    // recursive path goes through math(), text() or a macro's argument(), and each counts.
    struct Nesting
    {
        explicit Nesting(Parser &p)
            : m_p(p)
        {
            // When this throws, the destructor doesn't run and the depth stays one too high. That
            // does no harm because the exception leaves the Parser unused: fromTex() and symbols()
            // each make their own.
            if (++m_p.m_depth > MaxDepth)
                m_p.fail(QStringLiteral("nested deeper than %1").arg(MaxDepth));
        }
        ~Nesting() { --m_p.m_depth; }
        Parser &m_p;
    };
    static constexpr int MaxDepth = 64;

    // Reads elements up to and including the closer. Reaching the end of the source is an error
    // unless the closer is null. The upright flag is handed down, so letters in nested groups of
    // \mathrm are upright too.
    List math(QChar closer, bool upright = false)
    {
        const Nesting nesting(*this);
        List l;
        for (;;) {
            skipSpaces();
            if (atEnd()) {
                if (!closer.isNull())
                    fail(QStringLiteral("%1 is never closed").arg(closer));
                return l;
            }
            // A \right inside a nested group ends that group's list first; the flag then ends each
            // list around it until the \left handler clears it.
            if (m_rightSeen)
                return l;
            const QChar c = peek();
            // Tested before element(), which would report a closing bracket as unmatched and take
            // a closing bar for an opening one.
            if (!closer.isNull() && c == closer) {
                ++m_i;
                return l;
            }
            if (element(l, closer, upright))
                return l;
        }
    }

    // Nodes should enter a list through here, not by push_back, or the digits of a number stay
    // separate atoms.
    void add(List &l, Node n)
    {
        // Digits and decimal commas make one number; Δ binds the atom after it.
        if (!l.empty()) {
            Node &last = l.back();
            // "3{,}14" arrives as the atoms 3, a comma, 1 and 4 and ends as the one number "3,14".
            // A number that already carries a script is closed to further digits.
            if (n.kind == Node::Atom && n.number && last.kind == Node::Atom && last.number &&
                last.sub.isEmpty() && last.sup.isEmpty()) {
                last.text += n.text;
                return;
            }
            // The new atom's flags replace those of Δ, so the prefix is used up: in Δxy only the x
            // is bound, and "Δx" counts as one symbol.
            if (last.kind == Node::Atom && last.prefix && n.kind == Node::Atom) {
                n.text = last.text + n.text;
                l.back() = n;
                return;
            }
        }
        l.push_back(std::move(n));
    }

    static Node atom(const QString &text, bool number = false)
    {
        Node n;
        n.text = text;
        n.number = number;
        return n;
    }

    static Node of(Node::Kind kind, const QString &text = QString())
    {
        Node n;
        n.kind = kind;
        n.text = text;
        return n;
    }

    void attachScript(List &l, bool superscript)
    {
        // The flag changes how commas and thin spaces are written, so it must be set while both
        // argument() and render() run. The outer value is restored instead of false because
        // scripts nest.
        const bool outer = m_inScript;
        m_inScript = true;
        List content = argument();
        const QString s = render(content);
        m_inScript = outer;
        // A script with nothing to sit on gets an empty atom as its base. That is how the
        // prescripts of {}^{4}_{2}He are held: the empty group adds nothing, the ^ makes the atom
        // and the _ joins it.
        if (l.empty() || !isFactor(l.back()))
            l.push_back(atom(QString()));
        Node &last = l.back();
        bool fallback = false;
        const QString written = script(s, superscript, &fallback);
        (superscript ? last.sup : last.sub) += written;
        // Superscripts keep their nodes because an exponent may hold symbols of its own. An
        // ordinary subscript is part of its symbol's name, so its nodes are kept only under an
        // empty base.
        if (superscript)
            last.superscript.insert(last.superscript.end(), content.begin(), content.end());
        else if (last.text.isEmpty())
            last.subscript.insert(last.subscript.end(), content.begin(), content.end());
        last.fallback = last.fallback || fallback;
        // Otherwise digits after a power would be treated as a continuation of its base.
        last.number = false;
    }

    // Reads one element into `l`. True when the list ends here (\right).
    bool element(List &l, QChar closer, bool upright)
    {
        // The caller must have checked that a character is left.
        const QChar c = m_s[m_i++];
        if (c == u'{') {
            // Braces leave no node of their own: the contents join the surrounding list. They go
            // through add() one at a time, so a number can continue across the brace.
            List g = math(u'}', upright);
            if (g.size() == 1 && g[0].kind == Node::Comma) {
                add(l, atom(QStringLiteral(","), true)); // {,}: the decimal comma
            } else {
                for (Node &n : g)
                    add(l, std::move(n));
            }
        } else if (c == u'^' || c == u'_') {
            attachScript(l, c == u'^');
        } else if (c == u'(') {
            Node p = of(Node::Paren, QStringLiteral("()"));
            p.a = math(u')', upright);
            add(l, p);
        } else if (c == u'|' && closer != u'|') {
            // Directly inside a pair of bars the next bar closes it. Inside brackets the closer is
            // a different one, so there a bar opens a new pair.
            Node p = of(Node::Paren, QStringLiteral("||"));
            p.a = math(u'|', upright);
            add(l, p);
        } else if (c == u'\'') {
            if (l.empty() || l.back().kind != Node::Atom)
                fail(QStringLiteral("a prime after no symbol"));
            // The prime becomes part of the name and so comes before any subscript: x_1' is
            // written "x′₁". It also makes x′ a different symbol from x.
            l.back().text += u'′';
        } else if (c == u'-') {
            // Whether the minus is a sign or a subtraction is left to render(), which sees what
            // stands before it.
            add(l, of(Node::Operator, QStringLiteral("−")));
        } else if (c == u'+' || c == u'=' || c == u'<' || c == u'>') {
            add(l, of(Node::Operator, QString(c)));
        } else if (c == u',') {
            add(l, of(Node::Comma));
        } else if (c == u'/') {
            add(l, atom(QStringLiteral("/")));
        } else if (c == u'*') {
            add(l, atom(QStringLiteral("*"))); // an excited nucleus: X^*
        } else if (c.isDigit()) {
            add(l, atom(QString(c), true));
        } else if (c.isLetter()) {
            // Upright letters gather in one atom, so "kg" is a single unit, while the italic "mv"
            // stays two symbols. A script ends the word, since a letter added later would land in
            // front of it.
            if (upright && !l.empty() && l.back().kind == Node::Atom && l.back().upright &&
                l.back().sub.isEmpty() && l.back().sup.isEmpty()) {
                l.back().text += c; // a unit or word set upright stays one atom
            } else {
                Node n = atom(QString(c));
                n.upright = upright;
                add(l, n);
            }
        } else if (c == u'\\') {
            return control(l, upright);
        } else if (c == u')' || c == u'}' || c == u'$') {
            fail(QStringLiteral("an unmatched %1").arg(c));
        } else {
            fail(QStringLiteral("the character %1").arg(c));
        }
        return false;
    }

    bool control(List &l, bool upright)
    {
        const QString w = command();
        if (w == QLatin1String(",")) {
            add(l, of(Node::Thin));
        } else if (w == QLatin1String(" ") || w == QLatin1String("quad") ||
                   w == QLatin1String("qquad")) {
            add(l, of(Node::Space));
        } else if (w == QLatin1String("frac") || w == QLatin1String("dfrac") ||
                   w == QLatin1String("tfrac")) {
            Node f = of(Node::Fraction);
            // Read in two statements, because the numerator must be taken from the source before
            // the denominator.
            f.a = argument(upright);
            f.b = argument(upright);
            add(l, f);
        } else if (w == QLatin1String("sqrt")) {
            Node r = of(Node::Root);
            // An index as in \sqrt[3]{x} is refused: the bracket is read as the argument and is no
            // known character.
            r.a = argument();
            add(l, r);
        } else if (w == QLatin1String("vec") || w == QLatin1String("overline")) {
            // The combining mark follows the rendered base, so with several characters it sits on
            // the last. The result is a single atom, hence one symbol: F with an arrow differs
            // from plain F.
            const QString base = render(argument());
            Node n = atom(base + (w == QLatin1String("vec") ? QChar(0x20d7) : QChar(0x0304)));
            add(l, n);
        } else if (w == QLatin1String("mathrm") || w == QLatin1String("mathit")) {
            for (Node &n : argument(true))
                add(l, std::move(n));
        } else if (w == QLatin1String("acute")) {
            // v_\mathrm{\acute{z}r}: one letter, ź
            Node n = atom((render(argument(upright)) + QChar(0x0301))
                              .normalized(QString::NormalizationForm_C));
            // An upright ź lets the following r join it, giving the one word "źr".
            n.upright = upright;
            add(l, n);
        } else if (w == QLatin1String("mathcal")) {
            const QString letter = render(argument());
            if (letter != QLatin1String("E"))
                fail(QStringLiteral("\\mathcal{%1}").arg(letter));
            add(l, atom(QStringLiteral("ℰ")));
        } else if (w == QLatin1String("text")) {
            add(l, of(Node::Text, textArgument()));
        } else if (w == QLatin1String("operatorname")) {
            add(l, of(Node::Function, render(argument(true))));
        } else if (functions().contains(w)) {
            add(l, of(Node::Function, functions().value(w)));
        } else if (w == QLatin1String("max") || w == QLatin1String("min")) {
            Node n = atom(w);
            // Upright keeps max and min out of the symbol list. As atoms they also take no
            // argument, unlike the functions.
            n.upright = true;
            add(l, n);
        } else if (w == QLatin1String("sum")) {
            add(l, of(Node::Sum, QStringLiteral("∑")));
        } else if (greek().contains(w)) {
            Node n = atom(greek().value(w));
            n.prefix = w == QLatin1String("Delta");
            add(l, n);
        } else if (operators().contains(w)) {
            add(l, of(Node::Operator, operators().value(w)));
        } else if (w == QLatin1String("cdot")) {
            add(l, of(Node::Dot));
        } else if (w == QLatin1String("ldots") || w == QLatin1String("cdots")) {
            add(l, atom(QStringLiteral("…")));
        } else if (w == QLatin1String("left")) {
            skipSpaces();
            const QChar open = atEnd() ? QChar() : m_s[m_i++];
            if (open != u'(')
                fail(QStringLiteral("\\left%1").arg(open));
            Node p = of(Node::Paren, QStringLiteral("()"));
            // A closer that stands for no real character: only \right ends this list, yet a source
            // that runs out still fails because the closer isn't null.
            p.a = math(QChar(0xffff), upright);
            if (!m_rightSeen)
                fail(QStringLiteral("\\left( without \\right)"));
            // Cleared here, or the list that holds this bracket would end as well.
            m_rightSeen = false;
            add(l, p);
        } else if (w == QLatin1String("right")) {
            skipSpaces();
            const QChar close = atEnd() ? QChar() : m_s[m_i++];
            if (close != u')')
                fail(QStringLiteral("\\right%1").arg(close));
            // The flag carries the end through nested lists, the return value ends the current
            // one. The matching \left consumes both.
            m_rightSeen = true;
            return true;
        } else if (w == QLatin1String("condition")) {
            add(l, condition());
        } else if (w == QLatin1String("withcondition")) {
            // The first argument is the formula itself and joins the list as if written without
            // the macro; the second becomes the condition after it.
            for (Node &n : argument())
                add(l, std::move(n));
            add(l, condition());
        } else if (w == QLatin1String("textstyle") || w == QLatin1String("displaystyle")) {
            // sizes only
        } else if (w == QLatin1String("{") || w == QLatin1String("}")) {
            add(l, atom(w));
        } else {
            fail(QStringLiteral("the command \\%1").arg(w));
        }
        return false;
    }

    Node condition()
    {
        // text() adds the math it meets to m_conditionMath. Setting the outer content aside first
        // and putting it back afterwards gives each condition just its own math, even when one
        // stands inside another.
        const List outer = std::exchange(m_conditionMath, List());
        Node n = of(Node::Condition, textArgument());
        // Used for the symbol list only; the written condition comes from the text.
        n.a = std::exchange(m_conditionMath, outer);
        return n;
    }

    // Text mode up to the closing brace: spaces kept, $...$ math, T1 accents.
    QString text()
    {
        const Nesting nesting(*this);
        QString out;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a text argument is never closed"));
            const QChar c = m_s[m_i++];
            if (c == u'}')
                return out;
            if (c == u'{') {
                // Inner braces only group, so their contents are kept and the braces dropped.
                out += text();
            } else if (c == u'$') {
                // Written out at once as part of the text, and kept as nodes so that a condition's
                // symbols can be found.
                const List l = math(u'$');
                out += render(l);
                m_conditionMath.insert(m_conditionMath.end(), l.begin(), l.end());
            } else if (c == u'-' && peek() == u'-') {
                ++m_i;
                out += QChar(0x2013);
            } else if (c == u'\\') {
                out += accent();
            } else {
                out += c;
            }
        }
    }

    QString accent()
    {
        const QString w = command();
        // The letter an accent applies to, either a group or the next character. The mark goes
        // after it, as Unicode combining marks do; fromTex() composes the two, so n and an acute
        // end as "ń".
        auto base = [&]() -> QString {
            if (peek() == u'{') {
                ++m_i;
                return text();
            }
            if (atEnd())
                fail(QStringLiteral("an accent without a letter"));
            return QString(m_s[m_i++]);
        };
        if (w == QLatin1String("'"))
            return base() + QChar(0x0301);
        if (w == QLatin1String("."))
            return base() + QChar(0x0307);
        if (w == QLatin1String("k")) {
            // \k is a letter command, so a space may part it from its letter: "\k a" is "ą".
            skipSpaces();
            return base() + QChar(0x0328);
        }
        if (w == QLatin1String("l") || w == QLatin1String("L")) {
            // An empty group after \l only ends the command's name: "\l{}a" gives "ła".
            if (peek() == u'{' && m_i + 1 < m_s.size() && m_s[m_i + 1] == u'}')
                m_i += 2;
            return w == QLatin1String("l") ? QStringLiteral("ł") : QStringLiteral("Ł");
        }
        if (w == QLatin1String(" "))
            return QStringLiteral(" ");
        fail(QStringLiteral("the text command \\%1").arg(w));
    }

public:
    // Writing out -----------------------------------------------------------------------

    QString render(const List &input) const
    {
        // Functions take their arguments first, on a copy, so the joiners below see "sin α" as one
        // factor and the parsed tree stays as it was.
        const List l = bindFunctions(input);
        QString out;
        const Node *prev = nullptr;
        for (size_t i = 0; i < l.size(); ++i) {
            const Node &n = l[i];
            const Node *next = i + 1 < l.size() ? &l[i + 1] : nullptr;
            switch (n.kind) {
            case Node::Operator: {
                // A sign is unary at the start of a list or after anything that is no factor: a=-b
                // gives "a = −b", with spaces around the equals sign only.
                const bool unary = !prev || !isFactor(*prev);
                out += unary ? n.text : QLatin1Char(' ') + n.text + QLatin1Char(' ');
                break;
            }
            case Node::Thin: {
                // Needs a plain number on both sides: 3\,600 keeps a no-break space, while
                // 5\,\mathrm{m} becomes "5·m".
                const bool inNumber = prev && prev->kind == Node::Atom && prev->number && next &&
                    next->kind == Node::Atom && next->number;
                // In a script it parts two words: E_{k, max}.
                out += inNumber ? QChar(0x00a0) : m_inScript ? QChar(u',') : QChar(0x00b7);
                break;
            }
            case Node::Dot:
                out += QChar(0x00b7);
                break;
            case Node::Space:
                out += QLatin1Char(' ');
                break;
            case Node::Comma:
                out += m_inScript ? QStringLiteral(",") : QStringLiteral(", "); // E_k,max
                break;
            case Node::Condition:
                out += QStringLiteral(" (") + n.text + QLatin1Char(')');
                break;
            case Node::Text:
                out += n.text;
                break;
            default:
                // Applies to direct neighbours only; where a thin space or \cdot stood between
                // them, it has already written its own mark.
                if (prev && isFactor(*prev))
                    out += joiner(*prev, n);
                // A fraction with more factors after it is closed off: (2/3)·(N/V)·Ēₖ.
                if (n.kind == Node::Fraction && factorFollows(l, i))
                    out += QLatin1Char('(') + factor(n) + QLatin1Char(')');
                else
                    out += factor(n);
                break;
            }
            prev = &n;
        }
        return out;
    }

private:
    // Whether another factor follows the element i, a thin space apart or none.
    static bool factorFollows(const List &l, size_t i)
    {
        // Only thin spaces are skipped. An operator, an ordinary space or a \cdot ends the search,
        // and the fraction then stays without brackets.
        size_t j = i + 1;
        while (j < l.size() && l[j].kind == Node::Thin)
            ++j;
        return j < l.size() && isFactor(l[j]);
    }

    // What stands between two factors written side by side.
    QString joiner(const Node &prev, const Node &n) const
    {
        // The order of the tests matters: the sum and the prescripts must return before the
        // general rules, which could put a dot after them.
        const QString dot(QChar(0x00b7));
        if (prev.kind == Node::Sum)
            return QStringLiteral(" ");
        // A nuclide's prescripts: "⁴₂He", "^A_Z X".
        if (prev.kind == Node::Atom && prev.text.isEmpty() && !scripts(prev).isEmpty())
            return prev.fallback ? QStringLiteral(" ") : QString();
        // So \sin\alpha\cos\beta is written "sin α·cos β", where the second name would otherwise
        // run into the first argument.
        if (prev.kind == Node::Fraction || n.kind == Node::Fraction || n.kind == Node::Function)
            return dot;
        // Without the dot, a symbol before a bracket would read as a function of its contents.
        if (n.kind == Node::Paren && n.text == QLatin1String("()") && prev.kind == Node::Atom &&
            prev.text != QLatin1String("/")) // "J/(mol·K)" keeps its slash bare
            return dot;
        // A longer subscript would run into the next name: v_{max}t becomes "vₘₐₓ·t", while v_0t
        // stays "v₀t". No dot is needed where the next factor starts with a bracket or a root
        // sign.
        const bool scriptEnds = prev.fallback || prev.sub.size() > 1;
        const QString written = factor(n);
        if (scriptEnds && !written.isEmpty() && written[0].isLetterOrNumber())
            return dot;
        if (prev.kind == Node::Atom && prev.number && n.kind == Node::Atom && n.number)
            return dot;
        // Two upright words (units) side by side; a unit's slash joins without a space.
        if (prev.kind == Node::Atom && prev.upright && prev.text.size() > 1 &&
            n.kind == Node::Atom && n.text != QLatin1String("/"))
            return QStringLiteral(" ");
        return QString();
    }

    QString scripts(const Node &n) const { return n.sub + n.sup; }

    // Writes one node by itself. What goes between it and its neighbours is up to render() and
    // joiner().
    QString factor(const Node &n) const
    {
        switch (n.kind) {
        case Node::Atom:
            // An empty base carries prescripts, the mass number first: "^(A − 4)_(Z − 2)".
            return n.text.isEmpty() ? n.sup + n.sub : n.text + scripts(n);
        case Node::Paren:
            return n.text[0] + render(n.a) + n.text[1] + scripts(n);
        case Node::Fraction: {
            // Each side is rendered first and then bracketed by its own rule: \frac{a+b}{2} gives
            // "(a + b)/2" and \frac{1}{RC} gives "1/(RC)". The numerator of mv^2 over 2 needs
            // none, as "mv²/2" reads the same either way.
            QString num = render(n.a), den = render(n.b);
            if (!simpleNumerator(n.a))
                num = QLatin1Char('(') + num + QLatin1Char(')');
            if (!simpleDenominator(n.b))
                den = QLatin1Char('(') + den + QLatin1Char(')');
            return num + QLatin1Char('/') + den;
        }
        case Node::Root: {
            // The sign has no bar to show how far it reaches, so only a number or a single
            // unscripted character goes without brackets: "√2" and "√12", but "√(gh)" and "√(x²)".
            const bool bare = n.a.size() == 1 && n.a[0].kind == Node::Atom &&
                n.a[0].sub.isEmpty() && n.a[0].sup.isEmpty() &&
                (n.a[0].number || n.a[0].text.size() == 1);
            const QString inner = render(n.a);
            return QStringLiteral("√") +
                (bare ? inner : QLatin1Char('(') + inner + QLatin1Char(')'));
        }
        case Node::Function: {
            // A function's own scripts stay on its name: cos²α, log₁₀(I/I₀).
            const QString name = n.text + scripts(n);
            if (n.a.empty())
                return name;
            const QString arg = render(n.a);
            // The argument brings its own brackets, so neither a space nor a second pair is added.
            if (n.a.size() == 1 && n.a[0].kind == Node::Paren && n.a[0].text == QLatin1String("()"))
                return name + arg;
            // A fraction in the argument needs brackets: \sin\frac{x}{2} becomes "sin(x/2)", since
            // "sin x/2" could mean half of sin x.
            for (const Node &a : n.a) {
                if (a.kind == Node::Fraction || a.kind == Node::Operator)
                    return name + QLatin1Char('(') + arg + QLatin1Char(')');
            }
            return name + QLatin1Char(' ') + arg;
        }
        case Node::Sum:
            return n.text + scripts(n);
        default:
            return QString();
        }
    }

    // A numerator stays bare unless a sum, a unit, a function or another fraction stands in
    // it: (sin α)/(sin β).
    static bool simpleNumerator(const List &l)
    {
        for (const Node &n : l) {
            if (n.kind == Node::Operator || n.kind == Node::Space || n.kind == Node::Comma ||
                n.kind == Node::Fraction || n.kind == Node::Condition || n.kind == Node::Function)
                return false;
        }
        return true;
    }

    // A denominator stays bare when it is one factor, not a function.
    static bool simpleDenominator(const List &input)
    {
        // More than one factor needs brackets, because in plain text "1/RC" could be read as
        // (1/R)·C.
        const List l = bindFunctions(input);
        return l.size() == 1 &&
            (l[0].kind == Node::Atom || l[0].kind == Node::Paren || l[0].kind == Node::Root);
    }

    // A function takes the factors after it: sin ωt, sin(ωt + φ₀), log(I/I₀).
    static List bindFunctions(const List &l)
    {
        List out;
        for (size_t i = 0; i < l.size(); ++i) {
            Node n = l[i];
            // Only a function without an argument is filled, so binding a list that is already
            // bound changes nothing.
            if (n.kind == Node::Function && n.a.empty()) {
                // Takes a run of direct neighbours: both factors of \sin\omega t, but nothing past
                // an operator, a thin space, a sum or another function.
                while (i + 1 < l.size() && isFactor(l[i + 1]) && l[i + 1].kind != Node::Function &&
                       l[i + 1].kind != Node::Sum) {
                    n.a.push_back(l[++i]);
                    // A bracket in first place is the whole argument: in sin(ωt)x the x stays
                    // outside.
                    if (n.a.size() == 1 && n.a[0].kind == Node::Paren)
                        break;
                }
            }
            out.push_back(n);
        }
        return out;
    }

public:
    // The symbols of a parsed formula, each with its subscript, in order of appearance.
    static void collectSymbols(const List &l, QStringList &out)
    {
        for (const Node &n : l) {
            if (n.kind == Node::Atom) {
                // The first character must be a letter, which leaves out "…", "/" and ∞. Upright
                // atoms are words or units, and π is a plain number, so neither needs a quantity.
                const bool symbol = !n.upright && !n.number && !n.text.isEmpty() &&
                    n.text[0].isLetter() && n.text != QStringLiteral("π");
                // The subscript belongs to the name and the superscript doesn't, so v_0 and v_0^2
                // are one symbol, "v₀". Normalising as fromTex() does makes the names comparable
                // with a symbol converted there.
                const QString written = (n.text + n.sub).normalized(QString::NormalizationForm_C);
                if (symbol && !out.contains(written))
                    out.append(written);
            }
            // These lists are empty for the kinds that don't use them, so no test of the kind is
            // needed.
            collectSymbols(n.a, out);
            collectSymbols(n.b, out);
            collectSymbols(n.superscript, out);
            if (n.kind == Node::Atom && n.text.isEmpty())
                collectSymbols(n.subscript, out);
        }
    }

private:
    QString m_s;
    // The one read position shared by all the parsing methods; it only moves forward.
    qsizetype m_i = 0;
    List m_conditionMath;
    // Set by \right and cleared by the \left it belongs to.
    bool m_rightSeen = false;
    // True while a script is read and rendered; false again by the time fromTex() renders the
    // whole formula.
    bool m_inScript = false;
    int m_depth = 0;
};

} // namespace

QString LinearText::fromTex(const QString &tex)
{
    Parser parser(tex);
    const List l = parser.parse();
    // Spaces collapse; the no-break spaces inside numbers stay.
    QString out;
    for (const QChar c : parser.render(l)) {
        // Drops leading spaces and all but the first of a run, which arise where \quad meets a
        // condition's or an operator's own space. Only the plain space is tested.
        if (c == u' ' && (out.isEmpty() || out.endsWith(u' ')))
            continue;
        out += c;
    }
    while (out.endsWith(u' '))
        out.chop(1);
    // Spaces left just inside brackets or before a comma go last, once runs are down to a single
    // space, so one replacement is enough.
    out.replace(QStringLiteral("( "), QStringLiteral("("));
    out.replace(QStringLiteral(" )"), QStringLiteral(")"));
    out.replace(QStringLiteral(" ,"), QStringLiteral(","));
    // Composes letters with the combining marks the parser appended, where Unicode has a single
    // character for the pair.
    return out.normalized(QString::NormalizationForm_C);
}

QStringList LinearText::symbols(const QString &tex)
{
    // Parses the TeX again without the final rendering, so it accepts and refuses the same sources
    // as fromTex(). The order is that of first appearance, without repeats.
    Parser parser(tex);
    QStringList out;
    Parser::collectSymbols(parser.parse(), out);
    return out;
}
