#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace tamlo {

// A currency amount with four decimal places, held exactly as ten-thousandths.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromWhole(qint64 whole) { return Money(whole * Scale); }

    // Parses "1250", "12,5", "-0,0001" with the given decimal separator; more
    // than four decimals are rounded half away from zero. Blanks are ignored.
    static std::optional<Money> parse(QStringView text, QChar decimalPoint = u',');

    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Amount times a rate (itself a four-decimal amount), rounded to four
    // decimals half away from zero.
    Money multipliedBy(Money rate) const;
    // The same, or nothing when the product does not fit the money range.
    std::optional<Money> checkedMultipliedBy(Money rate) const;

    // Plain text with the given decimal separator: "-12,5", "3", "0,0001".
    QString toPlainText(QChar decimalPoint = u',') const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money other) const { return Money(m_units + other.m_units); }
    constexpr Money operator-(Money other) const { return Money(m_units - other.m_units); }
    constexpr Money operator*(qint64 factor) const { return Money(m_units * factor); }
    constexpr Money &operator+=(Money other) { m_units += other.m_units; return *this; }
    constexpr Money &operator-=(Money other) { m_units -= other.m_units; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// An exact sum of amounts, wide enough that no sum of stored amounts
// overflows on the way; read back as Money only where it fits.
class MoneySum
{
public:
    constexpr MoneySum() = default;
    constexpr MoneySum(Money amount) : m_units(amount.units()) {}
    static constexpr MoneySum ofUnits(__int128 tenThousandths) { return MoneySum(tenThousandths); }
    static constexpr MoneySum ofWhole(qint64 whole) { return MoneySum(__int128(whole) * Money::Scale); }

    // Nothing when the sum lies beyond the money range.
    std::optional<Money> value() const;

    constexpr MoneySum operator+(MoneySum other) const { return MoneySum(m_units + other.m_units); }
    constexpr MoneySum operator-(MoneySum other) const { return MoneySum(m_units - other.m_units); }
    constexpr MoneySum &operator+=(MoneySum other) { m_units += other.m_units; return *this; }

private:
    constexpr explicit MoneySum(__int128 units) : m_units(units) {}
    __int128 m_units = 0;
};

} // namespace tamlo

Q_DECLARE_METATYPE(tamlo::Money)
