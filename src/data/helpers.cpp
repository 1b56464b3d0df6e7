#include "helpers.h"

#include <QLocale>

namespace tamlo {

bool IsValidEmail(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    const qsizetype lastDot = text.lastIndexOf(u'.');
    return !text.isEmpty() && at >= 0 && lastDot >= 0 && at < lastDot;
}

QString GetLocaleString(int item)
{
    if (item == LocaleCurrencySymbol)
        return QLocale().currencySymbol();
    return {};
}

} // namespace tamlo
