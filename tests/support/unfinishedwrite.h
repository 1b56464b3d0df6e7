#pragma once

#include <QString>

namespace tamlo::test {

// Leaves the database at `path` as a program killed in the middle of
// running `sql` in a transaction leaves it: part of the change written into
// the file and SQLite's recovery journal ("-journal") beside it, which the
// next connection must roll back. Returns an empty text, or what went wrong.
QString leaveUnfinishedWrite(const QString &path, const QString &sql);

} // namespace tamlo::test
