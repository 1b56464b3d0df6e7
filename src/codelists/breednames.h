#pragma once

#include <QString>

namespace tamlo {
class Database;
}

// Why a record cannot take this Czech name (already trimmed): it is empty,
// or another record than `exceptId` has it, compared the Czech way
// ("čau-čau" is "Čau-čau"). Empty when it can.
QString breedNameRefusal(tamlo::Database &db, const QString &name, int exceptId);
