#pragma once

// Lower-casing for the formula search: character by character, so the text keeps its length and
// a position found in the lower-cased text is a position in the original. Capitals with
// diacritics map to their small forms (Ł to ł, Ż to ż ...).

#include <QString>

#include <utility>
#include <vector>

// A text in Unicode's composed form (NFC), so that a letter typed or pasted as a base and a
// combining mark ("s" + U+0301) compares equal to the one character the sheets hold ("ś"),
// with where each character came from in the text as it was.
struct ComposedText
{
    QString text;
    // The source position of each character of `text`, and the source's length last; empty
    // when the source was composed already and positions are the same.
    std::vector<int> origin;

    // The source range of the `length` characters of `text` at `at`: start and length.
    std::pair<int, int> SourceRange(int at, int length) const;
};

ComposedText Compose(const QString &source);

QString LowerKeepingLength(QString text);

// The lower-cased text with the Polish letters' diacritics dropped (ą→a, ć→c, ę→e, ł→l, ń→n,
// ó→o, ś→s, ź→z, ż→z), for a query typed without them. Keeps the length too.
QString FoldPolish(QString lowered);

// LowerKeepingLength(text) and FoldPolish of it, made in one pass into storage of their own:
// for a whole sheet's text, which `text` keeps as it is.
std::pair<QString, QString> LowerAndFold(const QString &text);
