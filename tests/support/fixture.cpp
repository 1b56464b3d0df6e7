/*
 * Builds the test database from the shipped schema, the fixed sample rows and any extra SQL, in
 * the fixture's temporary program folder, then opens it. Errors are passed as text. buildDatabase
 * returns an empty string on success. The constructor keeps the first failure in m_error and opens
 * the database only after a clean build, so isValid() is false whenever a step failed. manyDogs
 * only writes SQL, which callers pass in as extraSql.
 */
#include "fixture.h"

#include "dbbuilder.h"

namespace tamlo::test {

namespace {

// The rows run as one script after the schema. Later statements name IDs set by earlier ones: the
// dogs name breed and owner IDs, and PsiVeVystavach names dog and show IDs. Keep that order, and
// keep the IDs fixed, because the tests refer to them.
const char *const FixtureRows = R"sql(
INSERT INTO Kruhy (ID, Nazev, JmenoRozhodciho) VALUES (1, 'Kruh 1', 'Petr Dvořák');
INSERT INTO Plemena (ID, Nazev, NazevOrig, FCI, Parent, Vlastni, Pouzivat, ID_Kruhu) VALUES
  (1, 'Afgánský chrt', 'Afghan Hound', 10, 0, 0, 1, 0),
  (2, 'Bígl', 'Beagle', 6, 0, 0, 1, 1),
  (3, 'Cane corso', 'Cane Corso Italiano', 2, 0, 0, 0, 0),
  (4, 'Čau-čau', 'Chow Chow', 5, 0, 0, 0, 0),
  (949, 'Německý ovčák', 'Deutscher Schäferhund', 1, 0, 0, 1, 1);
INSERT INTO Majitele (ID, Jmeno, Prijmeni, Ulice, Mesto, PSC, Stat, Telefon, Email) VALUES
  (1, 'Jan Novák', 'Novák', 'Dlouhá 5', 'Praha', 11000, 'CZ', '602 111 222', 'jan@example.cz'),
  (2, 'Marie Svobodová', 'Svobodová', 'Krátká 1', 'Brno', 60200, 'CZ', '', '');
INSERT INTO Psi (ID, Cislo, Jmeno, ChovnaStanice, PlemenoID, BarvaID, PohlaviPes, DatumNar, Trida,
                 PrvniUzaverka, PrvniPes, MajitelID) VALUES
  (1, 0, 'Alan', 'z Lesa', 949, 0, 1, '2024-01-10', 3, 1, 1, 1),
  (2, 0, 'Bella', 'od Potoka', 2, 0, 0, '2023-05-02', 4, 1, 0, 1),
  (3, 0, 'Cyril', 'Hvězdný', 1, 0, 1, '2021-03-15', 5, 0, 1, 2);
INSERT INTO Vystavy (ID, Nazev) VALUES (1, 'Hlavní výstava');
INSERT INTO PsiVeVystavach (PesID, VystavaID) VALUES (1, 1), (2, 1);
INSERT INTO Meny (ID, Nazev, Zkratka, Kurs, Hlavni) VALUES
  (1, 'Koruna česká', 'Kč', 10000, 1),
  (2, 'Euro', 'EUR', 250000, 0);
INSERT INTO Ostatni (DatumVystavy) VALUES ('2026-06-13');
)sql";

} // namespace

QString Fixture::manyDogs(int count)
{
    // A recursive CTE counts i from 1 up to count and inserts one dog per value. i % 2 makes
    // PohlaviPes alternate 1, 0, 1, … and the long suffix lengthens every name. With count 3 the
    // names are "Pes 1 …", "Pes 2 …" and "Pes 3 …". The seed row is always produced, so a count
    // below 1 still inserts one dog. ID and Cislo are not given here.
    return QStringLiteral(R"sql(
INSERT INTO Psi (Jmeno, ChovnaStanice, PlemenoID, PohlaviPes, Trida, MajitelID, DatumNar)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
  SELECT 'Pes ' || i || ' z Dlouhého údolí nad řekou', '', 2, i % 2, 3, 2, '2023-01-01' FROM n;
)sql")
        .arg(count);
}

QString Fixture::buildDatabase(const QString &path, const QString &extraSql)
{
    std::string schema;
    // When the schema cannot be read, nothing is built and the message is returned at once.
    if (!tools::readTextFile(TAMLO_SCHEMA_SQL, schema))
        return QStringLiteral("cannot read the schema");
    // The schema runs before extraSql, so the extra statements can rely on its tables. The
    // returned error text is empty on success, which callers test with isEmpty().
    const std::string error = tools::buildDatabase(path.toStdString(), {schema, extraSql.toStdString()});
    return QString::fromStdString(error);
}

// m_paths is built from m_dir's path. This works only because m_dir is declared before m_paths and
// so is constructed first.
Fixture::Fixture(bool withRows, const QString &extraSql) : m_paths(m_dir.path())
{
    m_error = buildDatabase(m_paths.database(), (withRows ? QString::fromUtf8(FixtureRows) : QString()) + extraSql);
    // The database is opened only after a clean build. open reports through m_error, and isValid()
    // tells whether it gave a database.
    if (m_error.isEmpty())
        m_db = Database::open(m_paths.database(), &m_error);
}

} // namespace tamlo::test
