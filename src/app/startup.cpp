/*
 * Opens the show's database for this copy of the program alone; a refusal shows its error and
 * returns null, and a read-only opening shows its notice.
 */
#include "startup.h"

#include "apppaths.h"
#include "database.h"
#include "messages.h"

namespace tamlo {

std::unique_ptr<Database> openShowDatabase(const AppPaths &paths)
{
    QString error;
    std::unique_ptr<Database> db = Database::open(paths.database(), &error, Database::Sharing::ThisCopyOnly);
    if (!db)
        ui::Messages::error(nullptr, QString(), error);
    else if (db->isReadOnly())
        ui::Messages::warning(nullptr, QString(), db->readOnlyNotice());
    return db;
}

} // namespace tamlo
