/*
 * Implements the run-wide shared state: a single function-local instance, put back to defaults by
 * assigning a fresh object, plus the class-name lookup and the fixed payment-method names.
 */
#include "sharedstate.h"

namespace tamlo {

void SharedState::fillClassTables()
{
    ClassNames = commonClassTable().names;
    SpecialClassNames = specialClassTable().names;
}

QString SharedState::className(int classNumber, int breedId) const
{
    // Slot 0 holds no class, so only numbers from 1 to ClassSlots-1 index the tables.
    if (classNumber < 1 || classNumber >= ClassSlots)
        return {};
    return breedId == SpecialBreedID ? SpecialClassNames[classNumber] : ClassNames[classNumber];
}

SharedState &sharedState()
{
    static SharedState state;
    return state;
}

void resetSharedState()
{
    sharedState() = SharedState();
}

const QStringList &PaymentMethodNames()
{
    static const QStringList names = {QStringLiteral("převodem"), QStringLiteral("hotově"),
                                      QStringLiteral("složenkou")};
    return names;
}

QString paymentMethodName(int method)
{
    return PaymentMethodNames().value(method);
}

} // namespace tamlo
