#pragma once

// Lower-casing for the formula search: character by character, so the text keeps its length and
// a position found in the lower-cased text is a position in the original. Capitals with
// diacritics map to their small forms (Ł to ł, Ż to ż ...).

#include <QString>

QString LowerKeepingLength(QString text);

// The lower-cased text with the Polish letters' diacritics dropped (ą→a, ć→c, ę→e, ł→l, ń→n,
// ó→o, ś→s, ź→z, ż→z), for a query typed without them. Keeps the length too.
QString FoldPolish(QString lowered);
