#pragma once

#include "classes.h"
#include "doglistfilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace tamlo {

// Values the windows hand to each other: a caller sets what a dialog is to
// work on just before showing it, and a dialog leaves requests for the main
// window behind. One object for the whole run; every window sees the same.
struct SharedState
{
    // Record hand-over
    int CurrentDogID = 0;
    int CurrentOwnerID = 0;
    int PaymentsOwnerID = 0; // 0: the payments of CurrentDogID; else of every dog of this owner
    int DogOwnerID = 0;
    bool DogFormMode = false; // true: the dog dialog adds a dog to DogFormBreedID
    int DogFormBreedID = 0;
    bool IsSpecialBreedDog = false;
    int EditCurrencyID = 0; // 0: a new currency
    int EditBreedID = 0;
    int EditCompetitionID = 0; // 0: a new competition
    int EditShowID = 0;        // the show whose fee table is edited

    // Requests left for the main window
    bool RefreshMainTree = false;
    bool TreeLayoutChanged = false;
    bool BreedsChanged = false;
    int GotoBreedID = 0;
    bool DogChosenInList = false;
    DogListFilter ChosenDogListFilter; // left by the filter dialog's OK

    // Search and options
    int SearchStartIndex = 0;
    QString LastSearchText;
    bool RememberTreeOption = false;
    bool ShowClassesFlag = false;
    QString MainCurrencyAbbrev = QStringLiteral("Kč");
    QDate LastPaymentDate; // the receipt date of the last payment saved in this run

    // Class names may be renamed for the run (slots 1 to 10); the age limits
    // are fixed and live in commonClassTable() and specialClassTable().
    std::array<QString, ClassSlots> ClassNames = commonClassTable().names;
    std::array<QString, ClassSlots> SpecialClassNames = specialClassTable().names;

    // Puts the class names back to the built-in tables.
    void fillClassTables();
    // The name of a dog's class from its breed's table; empty outside 1 to 20.
    QString className(int classNumber, int breedId) const;
};

SharedState &sharedState();

// Back to the values of a program start (tests).
void resetSharedState();

// Names of the payment methods, indexed by Uhrady.Uhrada.
const QStringList &PaymentMethodNames();
QString paymentMethodName(int method); // empty outside 0..2

} // namespace tamlo
