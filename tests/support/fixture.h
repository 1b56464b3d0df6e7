#pragma once

#include "apppaths.h"
#include "database.h"

#include <QTemporaryDir>

#include <memory>

namespace tamlo::test {

// A fresh program folder in a temporary directory with a small database made
// from the shipped schema. Rows (IDs fixed):
//   breeds 1 "Afgánský chrt" (10), 2 "Bígl" (6), 3 "Cane corso" (2), 4 "Čau-čau" (5),
//          949 "Německý ovčák" (1); 1, 2 and 949 used; 2 and 949 in ring 1
//   ring 1 "Kruh 1"; owners 1 "Jan Novák", 2 "Marie Svobodová"
//   dogs 1 "Alan" (male, breed 949, owner 1), 2 "Bella" (female, breed 2, owner 1),
//        3 "Cyril" (male, breed 1, owner 2)
//   show 1 "Hlavní výstava"; currencies 1 "Koruna česká" Kč (main), 2 "Euro" EUR 25
//   show date 2026-06-13
class Fixture
{
public:
    // `withRows` false gives the schema alone; `extraSql` runs after the rows.
    explicit Fixture(bool withRows = true, const QString &extraSql = QString());
    explicit Fixture(const char *extraSql) : Fixture(true, QString::fromUtf8(extraSql)) {}

    bool isValid() const { return m_db != nullptr; }
    QString error() const { return m_error; }
    const AppPaths &paths() const { return m_paths; }
    Database &db() { return *m_db; }

    // Extra rows: `count` more dogs (breed 2, owner 2) with long names, enough
    // to spread the dogs over many pages.
    static QString manyDogs(int count);

    // Builds a database file from the shipped schema plus `extraSql`.
    static QString buildDatabase(const QString &path, const QString &extraSql);

private:
    QTemporaryDir m_dir;
    AppPaths m_paths;
    QString m_error;
    std::unique_ptr<Database> m_db;
};

} // namespace tamlo::test
