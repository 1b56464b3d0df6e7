#pragma once

#include "money.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tamlo::ui {

// The views that colour a dog's or an owner's balance, each with its own green.
enum class BalanceReader {
    OwnerView,
    ExhibitorListFill,
    ExhibitorListRecompute, // a row recomputed after its payment list closed
    DogCard,
    DogList,
};

// Red below zero, the reader's green above; at zero black or, for readers
// that leave it alone, nothing (keep the default colour).
std::optional<QColor> balanceColour(Money balance, BalanceReader reader);

// The dog card's word for a balance: "Nedoplatek", "Přeplatek" or nothing.
struct BalanceWord
{
    QString text;
    QColor colour;
};
BalanceWord balanceWord(Money balance);

} // namespace tamlo::ui
