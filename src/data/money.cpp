/*
 * Implements the Money arithmetic that can exceed 64 bits, and Money's text conversions. A product
 * of two amounts is formed in __int128, because two ten-thousandth counts multiply to a value
 * scaled by Scale squared; it is then divided back by Scale with half-away rounding. MoneySum
 * keeps its total in __int128, and value() narrows it only when it fits qint64.
 */
#include "money.h"

#include <cstdlib>
#include <limits>

namespace tamlo {

namespace {

// Divides rounding half away from zero.
__int128 divideRounded(__int128 value, __int128 divisor)
{
    const __int128 half = divisor / 2;
    // C++ division truncates toward zero, so adding half to a positive value and subtracting it
    // from a negative one rounds halves outward: 15000/10000 gives 2, and -15000 gives -2.
    return value >= 0 ? (value + half) / divisor : (value - half) / divisor;
}

} // namespace

Money Money::multipliedBy(Money rate) const
{
    const __int128 product = static_cast<__int128>(m_units) * rate.m_units;
    return Money(static_cast<qint64>(divideRounded(product, Scale)));
}

std::optional<Money> Money::checkedMultipliedBy(Money rate) const
{
    // Rounding happens in 128 bits before the range check, so the product is judged after it is
    // rounded.
    const __int128 product = divideRounded(static_cast<__int128>(m_units) * rate.m_units, Scale);
    if (product > std::numeric_limits<qint64>::max() || product < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Money(static_cast<qint64>(product));
}

std::optional<Money> MoneySum::value() const
{
    if (m_units > std::numeric_limits<qint64>::max() || m_units < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Money::fromUnits(static_cast<qint64>(m_units));
}

std::optional<Money> Money::parse(QStringView text, QChar decimalPoint)
{
    QString digits;
    for (QChar c : text) {
        // Ordinary whitespace and no-break spaces are dropped wherever they stand, so "1 250"
        // reads as 1250.
        if (!c.isSpace() && c != QChar(0x00A0))
            digits += c;
    }
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.front() == u'-';
        digits.remove(0, 1);
    }
    const qsizetype point = digits.indexOf(decimalPoint);
    const QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const auto allDigits = [](const QString &s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    // Fourteen whole digits times Scale stay below 10^18, inside the qint64 range.
    if (!allDigits(whole) || !allDigits(fraction) || whole.size() > 14)
        return std::nullopt;

    // Keep five decimals so the fifth can round the fourth.
    fraction = fraction.leftJustified(5, u'0');
    // For "12,34565" the fifth decimal is 5, so units = 120000 + 3456 + 1 = 123457. Digits after
    // the fifth are never looked at.
    const bool roundUp = fraction.at(4) >= u'5';
    qint64 units = whole.toLongLong() * Scale + fraction.left(4).toLongLong() + (roundUp ? 1 : 0);
    return Money(negative ? -units : units);
}

QString Money::toPlainText(QChar decimalPoint) const
{
    const qint64 magnitude = std::llabs(m_units);
    QString text = QString::number(magnitude / Scale);
    QString fraction = QStringLiteral("%1").arg(magnitude % Scale, 4, 10, QChar(u'0'));
    // Trailing zeros are dropped, so 125000 units print as "12,5" and a whole amount gets no
    // separator.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += decimalPoint + fraction;
    return m_units < 0 ? u'-' + text : text;
}

} // namespace tamlo
