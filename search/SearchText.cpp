/*
 * Lowercases each UTF-16 unit by itself, so a position found in the result also holds in the
 * original.
 */
#include "SearchText.h"

QString LowerKeepingLength(QString text)
{
    for (QChar &c : text)
        c = c.toLower();
    return text;
}
