/*
 * Expresses one length as a percentage of another: 1 of 3 gives 33.33%.
 */
#include "store/RatioText.h"

QString RatioText(qint64 size, qint64 originalSize, const QLocale &locale)
{
    if (originalSize == 0)
        return QStringLiteral("100%");
    // Divide first, then multiply, in the widest floating type.
    const long double percent =
        static_cast<long double>(size) / static_cast<long double>(originalSize) * 100.0L;
    QLocale plain = locale;
    // Keeps a large ratio such as 12345.00 free of thousands separators.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<double>(percent), 'f', 2) + u'%';
}
