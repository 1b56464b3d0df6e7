#pragma once

#include <QString>

#include <stdexcept>

struct sqlite3;

namespace tamlo {

// A statement the database refused. The program reports it to the user and
// leaves the data as it was (see Transaction).
class DbError : public std::runtime_error
{
public:
    // `code`: SQLite's result code when SQLite refused, else 0; `systemError`:
    // the system's error (errno) behind it, when known, else 0.
    explicit DbError(const QString &text, int code = 0, int systemError = 0);
    QString text() const { return m_text; }
    // The common causes in a Czech sentence: the system's where it names one
    // ("Přístup byl odepřen."), else SQLite's ("Databáze je jen pro čtení.");
    // empty for the others.
    QString cause() const;
    bool isLocked() const;
    // The file's contents are at fault, not the system around it.
    bool isDamage() const;

private:
    QString m_text;
    int m_code = 0;
    int m_systemError = 0;
};

// Watches one SQLite call for the system's error behind its failure. SQLite
// records one only for a failed read, write or open, and keeps it until the
// next; 3.40 records none when a statement on its own fails to commit, though
// errno still holds it then.
class FailureWatch
{
public:
    // Made right before the call. Without a handle (the driver makes the
    // connection and drops it when that fails) only errno is read.
    explicit FailureWatch(sqlite3 *handle = nullptr);

    // Made first thing after the call failed, before errno changes.
    DbError failure(int code) const;
    // The same with the text the driver reported in place of SQLite's.
    DbError failure(int code, const QString &text) const;

private:
    int systemError(int code, int afterCall) const;

    sqlite3 *m_handle;
    int m_recorded;
};

// SQLite's own text for its last failure on `handle`.
DbError sqliteError(sqlite3 *handle, int code, int systemError = 0);

} // namespace tamlo
