#include "SearchText.h"

QString LowerKeepingLength(QString text)
{
    for (QChar &c : text)
        c = c.toLower();
    return text;
}

QString FoldPolish(QString lowered)
{
    for (QChar &c : lowered) {
        switch (c.unicode()) {
        case u'ą':
            c = u'a';
            break;
        case u'ć':
            c = u'c';
            break;
        case u'ę':
            c = u'e';
            break;
        case u'ł':
            c = u'l';
            break;
        case u'ń':
            c = u'n';
            break;
        case u'ó':
            c = u'o';
            break;
        case u'ś':
            c = u's';
            break;
        case u'ź':
        case u'ż':
            c = u'z';
            break;
        default:
            break;
        }
    }
    return lowered;
}
