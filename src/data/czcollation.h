#pragma once

#include <QStringView>

struct sqlite3;

namespace tamlo {

// Czech alphabetical order ignoring case: "C" < "Č" < "H" < "CH" < "I".
int compareCzech(QStringView a, QStringView b);

// The same order, always asked of the locale's collator; compareCzech decides most pairs
// by their base letters without it.
int compareCzechFully(QStringView a, QStringView b);

// Registers the collation "CZ" on a SQLite connection, so queries can say
// ORDER BY Nazev COLLATE CZ. The file itself never names it.
bool registerCzechCollation(sqlite3 *handle);

} // namespace tamlo
