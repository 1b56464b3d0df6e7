#pragma once

#include <QString>

namespace tamlo {
class Database;
}

// Whether another breed record than `exceptId` has this Czech name, compared
// the Czech way, so "čau-čau" and "Čau-čau" are the same name.
bool breedNameTaken(tamlo::Database &db, const QString &name, int exceptId);
