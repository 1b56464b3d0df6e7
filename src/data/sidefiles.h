#pragma once

#include <QString>
#include <QStringView>

namespace tamlo {

// The file named `suffix` beside the database at `databasePath`: beside the
// real file, where SQLite keeps its journals ("-journal", "-wal", "-shm")
// after following links, and where every copy meets the same lock.
QString sideFileName(const QString &databasePath, QStringView suffix);

// "Zámek databáze „PATH“ není obyčejný soubor, ale složka.": what stands at
// `path`, looked at without opening it, when it is there and is no plain
// file; else an empty text. `title` names the file's part in the database.
QString notPlainFileText(const QString &title, const QString &path);

// The same for one of the database's helper files: a journal, or the
// remove-lock ("Pomocný soubor databáze „PATH“ není obyčejný soubor, ale …").
QString notPlainHelperFileText(const QString &path);

// "<lock>.rmlock", held while a lock left by a copy no longer running is
// removed, so that two starts never both remove and replace it. Its name is
// QLockFile's, whose copies keep to it too.
QString removalLockName(const QString &lockName);

// SQLite makes its journals and the program its lock as plain files. Anything
// else standing under one of their names was put there by something else and
// must not be opened: reading a named pipe waits for ever, a folder passes for
// a held lock, a link leads elsewhere. Returns the refusal that names the
// first such file (the lock only when `withLock`), or an empty text.
QString sideFileRefusal(const QString &databasePath, bool withLock);

} // namespace tamlo
