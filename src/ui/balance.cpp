/*
 * Maps a money balance to a colour for each view, and to the dog card's word and colour. Red below
 * zero and the zero test are shared; the readers differ only in their green and in whether zero
 * gets black.
 */
#include "balance.h"

namespace tamlo::ui {

namespace {

const QColor Red(255, 0, 0);
const QColor CardGreen(0, 192, 0);

struct ReaderColours
{
    QColor green;
    bool blackAtZero;
};

ReaderColours coloursOf(BalanceReader reader)
{
    switch (reader) {
    case BalanceReader::OwnerView:
    case BalanceReader::ExhibitorListRecompute:
        return {QColor(0, 255, 0), true};
    case BalanceReader::ExhibitorListFill:
        return {QColor(0, 180, 0), false};
    case BalanceReader::DogCard:
        return {CardGreen, true};
    case BalanceReader::DogList:
        return {QColor(0, 160, 0), false};
    }
    // Reached only for a value outside the enum; it falls back to the dog card's colours.
    return {CardGreen, true};
}

} // namespace

std::optional<QColor> balanceColour(Money balance, BalanceReader reader)
{
    const ReaderColours colours = coloursOf(reader);
    if (balance.isNegative())
        return Red;
    if (!balance.isZero())
        return colours.green;
    // At zero, DogList and ExhibitorListFill get nullopt.
    return colours.blackAtZero ? std::optional<QColor>(QColor(Qt::black)) : std::nullopt;
}

BalanceWord balanceWord(Money balance)
{
    if (balance.isNegative())
        return {QStringLiteral("Nedoplatek"), Red};
    if (!balance.isZero())
        return {QStringLiteral("Přeplatek"), CardGreen};
    return {QString(), QColor(Qt::black)};
}

} // namespace tamlo::ui
