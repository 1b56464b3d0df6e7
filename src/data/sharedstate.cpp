#include "sharedstate.h"

namespace tamlo {

void SharedState::fillClassTables()
{
    ClassNames = commonClassTable().names;
    SpecialClassNames = specialClassTable().names;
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
