// The supplied database: every table and column with its type and default,
// and the shipped breed list.
#include "fixture.h"

#include <QSqlQuery>
#include <QtTest>

using namespace tamlo;

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void noUnexpectedColumns();
    void shippedBreedList();
    void shippedNamesAreClean();
    void shippedCounterStartsAboveShippedIds();
};

namespace {

// One expected column of the supplied database, compared with what SQLite itself reports for the
// table.
struct Column
{
    const char *table;
    const char *name;
    const char *type;
    // The default is written as SQLite reports it in dflt_value, so an empty text default keeps
    // its quotes, "''".
    const char *defaultValue; // nullptr: no default
};

// Builds the expected list: the fixed columns first, then one Vystavy fee column for each closing,
// fee class and dog.
QList<Column> expectedColumns()
{
    QList<Column> columns = {
        {"Psi", "ID", "INTEGER", nullptr},           {"Psi", "Cislo", "INTEGER", "0"},
        {"Psi", "Jmeno", "TEXT", nullptr},           {"Psi", "ChovnaStanice", "TEXT", nullptr},
        {"Psi", "PlemenoID", "INTEGER", "0"},        {"Psi", "BarvaID", "INTEGER", "0"},
        {"Psi", "PohlaviPes", "INTEGER", "0"},       {"Psi", "DatumNar", "TEXT", nullptr},
        {"Psi", "Trida", "INTEGER", "0"},            {"Psi", "PK", "TEXT", nullptr},
        {"Psi", "Otec", "TEXT", nullptr},            {"Psi", "Matka", "TEXT", nullptr},
        {"Psi", "Chovatel", "TEXT", nullptr},        {"Psi", "Poznamka", "TEXT", nullptr},
        {"Psi", "PrvniUzaverka", "INTEGER", "0"},    {"Psi", "PrvniPes", "INTEGER", "0"},
        {"Psi", "MajitelID", "INTEGER", "0"},
        {"Majitele", "ID", "INTEGER", nullptr},      {"Majitele", "Jmeno", "TEXT", nullptr},
        {"Majitele", "Prijmeni", "TEXT", nullptr},   {"Majitele", "Ulice", "TEXT", nullptr},
        {"Majitele", "Mesto", "TEXT", nullptr},      {"Majitele", "PSC", "INTEGER", "0"},
        {"Majitele", "Stat", "TEXT", nullptr},       {"Majitele", "Telefon", "TEXT", nullptr},
        {"Majitele", "Email", "TEXT", "''"},
        {"Plemena", "ID", "INTEGER", nullptr},       {"Plemena", "Nazev", "TEXT", nullptr},
        {"Plemena", "NazevOrig", "TEXT", nullptr},   {"Plemena", "FCI", "INTEGER", "0"},
        {"Plemena", "Parent", "INTEGER", "0"},       {"Plemena", "Vlastni", "INTEGER", "0"},
        {"Plemena", "Pouzivat", "INTEGER", "0"},     {"Plemena", "ID_Kruhu", "INTEGER", "0"},
        {"Kruhy", "ID", "INTEGER", nullptr},         {"Kruhy", "Nazev", "TEXT", nullptr},
        {"Kruhy", "JmenoRozhodciho", "TEXT", nullptr},
        {"Barvy", "ID", "INTEGER", nullptr},         {"Barvy", "Nazev", "TEXT", nullptr},
        {"Oceneni", "ID", "INTEGER", nullptr},       {"Oceneni", "Nazev", "TEXT", nullptr},
        {"PsiOceneni", "IDPsa", "INTEGER", nullptr}, {"PsiOceneni", "IDOceneni", "INTEGER", nullptr},
        {"Souteze", "ID", "INTEGER", nullptr},       {"Souteze", "Nazev", "TEXT", nullptr},
        {"Souteze", "NazevPar1", "TEXT", nullptr},   {"Souteze", "NazevPar2", "TEXT", nullptr},
        {"Souteze", "Parova", "INTEGER", "0"},       {"Souteze", "Cena", "INTEGER", nullptr},
        {"Vazby_Souteze", "ID_Souteze", "INTEGER", nullptr},
        {"Vazby_Souteze", "ID_Psa", "INTEGER", nullptr},
        {"Vystavy", "ID", "INTEGER", nullptr},       {"Vystavy", "Nazev", "TEXT", nullptr},
        {"Vystavy", "Uzaverka1", "TEXT", nullptr},   {"Vystavy", "Uzaverka2", "TEXT", nullptr},
        {"PsiVeVystavach", "PesID", "INTEGER", nullptr},
        {"PsiVeVystavach", "VystavaID", "INTEGER", nullptr},
        {"Uhrady", "ID", "INTEGER", nullptr},        {"Uhrady", "ID_Psa", "INTEGER", nullptr},
        {"Uhrady", "Datum", "TEXT", nullptr},        {"Uhrady", "Castka", "INTEGER", "0"},
        {"Uhrady", "Mena", "INTEGER", "0"},          {"Uhrady", "Kurs", "INTEGER", "0"},
        {"Uhrady", "Kc", "INTEGER", "0"},            {"Uhrady", "Uhrada", "INTEGER", "0"},
        {"Uhrady", "Ucet", "TEXT", nullptr},         {"Uhrady", "Printed", "INTEGER", "0"},
        {"Meny", "ID", "INTEGER", nullptr},          {"Meny", "Nazev", "TEXT", nullptr},
        {"Meny", "Zkratka", "TEXT", nullptr},        {"Meny", "Kurs", "INTEGER", "10000"},
        {"Meny", "Hlavni", "INTEGER", "0"},
        {"Ostatni", "DatumVystavy", "TEXT", nullptr},
    };
    // Static because each Column keeps only the const char* of its name; the QByteArrays must
    // outlive this call, or the returned pointers would dangle. It is filled once with 2 closings
    // x 9 classes x 2 dogs = 36 names, such as PoplatkyIClass1D1.
    static QList<QByteArray> feeNames;
    if (feeNames.isEmpty())
        for (const char *closing : {"I", "II"})
            for (int feeClass = 1; feeClass <= 9; ++feeClass)
                for (int dog = 1; dog <= 2; ++dog)
                    feeNames << QStringLiteral("Poplatky%1Class%2D%3").arg(closing).arg(feeClass).arg(dog).toLatin1();
    for (const QByteArray &name : std::as_const(feeNames))
        columns.append({"Vystavy", name.constData(), "INTEGER", "0"});
    return columns;
}

struct ColumnInfo
{
    QString type;
    QVariant defaultValue;
    bool primaryKey = false;
};

QHash<QString, ColumnInfo> tableInfo(test::Fixture &fixture, const QString &table)
{
    QHash<QString, ColumnInfo> info;
    for (const DbRow &row : fixture.db().select(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        info.insert(row.text("name"), {row.text("type"), row.value("dflt_value"), row.integer("pk") != 0});
    return info;
}

// Returns the table's CREATE statement as sqlite_master stores it.
QString tableSql(test::Fixture &fixture, const QString &table)
{
    return fixture.db()
        .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
        .toString();
}

// Opens the database shipped with the program, read-only, from the path TAMLO_SHIPPED_DB. A later
// call reuses the connection named "shipped" rather than adding a second connection under the same
// name.
QSqlDatabase openShipped()
{
    if (QSqlDatabase::contains(QStringLiteral("shipped")))
        return QSqlDatabase::database(QStringLiteral("shipped"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(QStringLiteral(TAMLO_SHIPPED_DB));
    return db;
}

} // namespace

void TestSchema::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("defaultValue");
    // One data row per expected column, named table.column so that a failure names the column; a
    // missing default becomes an invalid QVariant.
    for (const Column &c : expectedColumns())
        QTest::addRow("%s.%s", c.table, c.name)
            << QString::fromLatin1(c.table) << QString::fromLatin1(c.name) << QString::fromLatin1(c.type)
            << (c.defaultValue ? QVariant(QString::fromLatin1(c.defaultValue)) : QVariant());
}

void TestSchema::columns()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QVariant, defaultValue);

    test::Fixture fixture(false);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const QHash<QString, ColumnInfo> info = tableInfo(fixture, table);
    QVERIFY2(info.contains(column), qPrintable(table + u'.' + column + QStringLiteral(" is missing")));
    QCOMPARE(info[column].type, type);
    // A column without a default reads a null dflt_value, so nullness is compared first and the
    // text only when both have a default.
    QCOMPARE(info[column].defaultValue.isNull(), defaultValue.isNull());
    if (!defaultValue.isNull())
        QCOMPARE(info[column].defaultValue.toString(), defaultValue.toString());

    const QString sql = tableSql(fixture, table);
    // Every table that holds a tested column must be declared STRICT, searched for as text in its
    // CREATE statement.
    QVERIFY2(sql.contains(u"STRICT"), qPrintable(table + QStringLiteral(" is not STRICT")));
    if (column == u"ID") {
        QVERIFY(info[column].primaryKey);
        // An ID column must be the primary key and must be declared with AUTOINCREMENT in exactly
        // this wording.
        QVERIFY(sql.contains(u"ID INTEGER PRIMARY KEY AUTOINCREMENT"));
    }
}

// Together with columns(), which finds every expected column, equal column counts per table prove
// that no table has an extra column.
void TestSchema::noUnexpectedColumns()
{
    test::Fixture fixture(false);
    QHash<QString, int> perTable;
    for (const Column &c : expectedColumns())
        ++perTable[QString::fromLatin1(c.table)];
    QCOMPARE(perTable.size(), 14);
    // Vystavy has ID, Nazev, Uzaverka1 and Uzaverka2, plus the 36 fee columns.
    QCOMPARE(perTable.value(QStringLiteral("Vystavy")), 4 + 36);
    // The name filter leaves out SQLite's own tables, such as sqlite_sequence.
    const QList<DbRow> tables =
        fixture.db().select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND name NOT LIKE 'sqlite%'"));
    // The database must hold exactly the 14 tables that the expected list names, no more.
    QCOMPARE(tables.size(), 14);
    for (const DbRow &row : tables)
        QCOMPARE(tableInfo(fixture, row.text("name")).size(), perTable.value(row.text("name")));
}

void TestSchema::shippedBreedList()
{
    QSqlDatabase db = openShipped();
    QVERIFY(db.open());
    QSqlQuery query(db);
    // Breed 949 must ship with this name and FCI 1, and with 0 in Parent, Vlastni, Pouzivat and
    // ID_Kruhu, the columns at indexes 2 to 5.
    QVERIFY(query.exec(QStringLiteral("SELECT Nazev, FCI, Parent, Vlastni, Pouzivat, ID_Kruhu FROM Plemena WHERE ID = 949")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Německý ovčák"));
    QCOMPARE(query.value(1).toInt(), 1);
    for (int i = 2; i < 6; ++i)
        QCOMPARE(query.value(i).toInt(), 0);

    // One pass over the whole list gives its size, the FCI range, how many breeds have any of the
    // four user fields set and how many lack NazevOrig; the last two must both be 0.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*), MIN(FCI), MAX(FCI), SUM(Parent <> 0 OR Vlastni OR Pouzivat "
                                      "OR ID_Kruhu <> 0), SUM(NazevOrig IS NULL OR NazevOrig = '') FROM Plemena")));
    QVERIFY(query.next());
    QVERIFY2(query.value(0).toInt() >= 350, qPrintable(query.value(0).toString()));
    QCOMPARE(query.value(1).toInt(), 0);
    QCOMPARE(query.value(2).toInt(), 10);
    QCOMPARE(query.value(3).toInt(), 0);
    QCOMPARE(query.value(4).toInt(), 0);

    // Apart from the breed list, these tables ship empty.
    for (const char *table : {"Psi", "Majitele", "Kruhy", "Uhrady", "Meny", "Vystavy", "Ostatni"}) {
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
}

void TestSchema::shippedNamesAreClean()
{
    QSqlDatabase db = openShipped();
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT Nazev, NazevOrig FROM Plemena")));
    // Matches a blank or a straight or typographic quote at either end of a name, or two blanks in
    // a row; a match fails the test and shows the name.
    const QRegularExpression stray(QStringLiteral("^[\\s\"'„“”]|[\\s\"'„“”]$|\\s\\s"));
    while (query.next())
        for (int i = 0; i < 2; ++i)
            QVERIFY2(!stray.match(query.value(i).toString()).hasMatch(), qPrintable(query.value(i).toString()));
    // No two breeds may share a name within one FCI value, with names compared in lower case; any
    // group that is found fails the test.
    QVERIFY(query.exec(QStringLiteral("SELECT LOWER(Nazev), FCI, COUNT(*) FROM Plemena GROUP BY 1, 2 HAVING COUNT(*) > 1")));
    QVERIFY2(!query.next(), qPrintable(query.value(0).toString()));
}

void TestSchema::shippedCounterStartsAboveShippedIds()
{
    QSqlDatabase db = openShipped();
    QVERIFY(db.open());
    QSqlQuery query(db);
    // sqlite_sequence holds the last ID that AUTOINCREMENT handed out for Plemena. It must be at
    // least the largest shipped ID, so a breed added later gets an ID above every shipped one.
    QVERIFY(query.exec(QStringLiteral("SELECT seq, (SELECT MAX(ID) FROM Plemena) FROM sqlite_sequence WHERE name = 'Plemena'")));
    QVERIFY(query.next());
    QVERIFY(query.value(0).toInt() >= query.value(1).toInt());
    QVERIFY(query.value(1).toInt() >= 949);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
