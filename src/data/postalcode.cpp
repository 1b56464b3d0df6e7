/*
 * Converts postal codes between the stored integer and the box text: formatting zero-pads the
 * number and splits off its last two digits, and parsing drops blanks and accepts only "0" or
 * exactly five digits.
 */
#include "postalcode.h"

namespace tamlo {

QString formatPostalCode(int code)
{
    const QString digits = QStringLiteral("%1").arg(code, 5, 10, QLatin1Char('0'));
    // For example, 1234 pads to "01234" and shows as "012 34".
    return digits.left(digits.size() - 2) + u' ' + digits.right(2);
}

std::optional<int> parsePostalCode(const QString &text, QString *normalised)
{
    QString compact = text;
    compact.remove(u' ');
    if (compact.isEmpty())
        compact = QStringLiteral("0");
    if (normalised)
        *normalised = compact;
    if (compact == u"0")
        return 0;
    if (compact.size() != 5)
        return std::nullopt;
    for (const QChar digit : compact)
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
    return compact.toInt();
}

} // namespace tamlo
