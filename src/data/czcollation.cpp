#include "czcollation.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

namespace tamlo {

namespace {

QCollator &czechCollator()
{
    static QCollator collator = [] {
        QCollator c(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int compareUtf16(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QStringView left(static_cast<const QChar *>(a), lengthA / 2);
    const QStringView right(static_cast<const QChar *>(b), lengthB / 2);
    return compareCzech(left, right);
}

} // namespace

int compareCzech(QStringView a, QStringView b)
{
    if (a == b) // common among dogs' names, and far cheaper than collating
        return 0;
    const int result = czechCollator().compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool registerCzechCollation(sqlite3 *handle)
{
    if (!handle)
        return false;
    return sqlite3_create_collation_v2(handle, "CZ", SQLITE_UTF16, nullptr, compareUtf16, nullptr) == SQLITE_OK;
}

} // namespace tamlo
