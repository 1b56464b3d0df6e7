// The data access layer: opening, identifiers, bound parameters, Czech
// order, Null handling, length limits and all-or-none writes.
#include "czcollation.h"
#include "database.h"
#include "filesizelimit.h"
#include "fixture.h"
#include "refusingplace.h"
#include "unfinishedwrite.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tamlo;

namespace {

// What keeps a write from the database file, as a user meets it.
enum class Refusal { ImmutableFileInUse, ImmutableFileAtStart, ReadOnlyDisk, FileSizeLimit, ImmutableFolder };

// Flattens each dog into "ID|Jmeno|Poznamka", ordered by ID, so comparing the list before and
// after a refused write catches any changed note or any added or lost row.
QStringList dogRows(const Database &db)
{
    QStringList rows;
    for (const DbRow &dog : db.select(QStringLiteral("SELECT ID, Jmeno, Poznamka FROM Psi ORDER BY ID")))
        rows << dog.text("ID") + u'|' + dog.text("Jmeno") + u'|' + dog.text("Poznamka");
    return rows;
}

// Tries a write that must enlarge the file, as a lone statement or inside a Transaction, and
// returns the DbError as "cause / text", or "<written>" when nothing was thrown; the refusal tests
// compare that string exactly.
QString causeOfWrite(Database &db, bool inTransaction)
{
    // Larger than the pages the file has: it must grow.
    const Params values{QString(40000, u'ž')};
    try {
        if (inTransaction) {
            Transaction transaction(db);
            db.exec(QStringLiteral("UPDATE Psi SET Poznamka = ? WHERE ID = 1"), values);
            // When exec throws, commit is never reached and the Transaction leaves scope
            // uncommitted before the catch below runs.
            transaction.commit();
        } else {
            db.exec(QStringLiteral("UPDATE Psi SET Poznamka = ? WHERE ID = 1"), values);
        }
    } catch (const DbError &error) {
        return error.cause() + QStringLiteral(" / ") + error.text();
    }
    return QStringLiteral("<written>");
}

// Overwrites the table's first page with garbage, as a failing disk might;
// the schema itself stays readable.
void overwriteRootPage(const QString &path, const QString &table)
{
    qint64 pageSize = 0;
    qint64 rootPage = 0;
    {
        // A separate named connection reads the page size and the table's root page with plain Qt
        // SQL, so the layer under test takes no part in damaging the file.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        QVERIFY(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
        pageSize = query.value(0).toLongLong();
        QVERIFY(query.exec(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1'").arg(table)) &&
                query.next());
        rootPage = query.value(0).toLongLong();
        // The query is finished and the connection closed inside the block, and removeDatabase
        // runs only after the handle is gone, because Qt warns when a connection that is still
        // referenced is removed.
        query.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pages"));
    // A root page above 1 keeps the damage off the first page, which holds the file header and the
    // schema, so the file still opens as SQLite and only this table becomes unreadable.
    QVERIFY(pageSize > 0 && rootPage > 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page N starts at byte (N - 1) * pageSize; with 4096-byte
    // pages, root page 3 starts at byte 8192.
    QVERIFY(file.seek((rootPage - 1) * pageSize));
    QCOMPARE(file.write(QByteArray(pageSize, '\xA5')), pageSize);
}

// Keeps writes from the program folder's database while it lives, as `refusal`
// says; the file size limit is `sizeLimit` bytes.
class Obstacle
{
public:
    // For FileSizeLimit only the size limit is set. Any other refusal makes one RefusingPlace:
    // ReadOnlyDisk mode for a read-only disk and Immutable mode otherwise. It is aimed at the
    // program folder for ReadOnlyDisk and ImmutableFolder, and at the database file for both
    // immutable-file cases.
    Obstacle(Refusal refusal, const AppPaths &paths, rlim_t sizeLimit)
    {
        if (refusal == Refusal::FileSizeLimit) {
            m_limit.emplace(sizeLimit);
            return;
        }
        const bool folder = refusal == Refusal::ReadOnlyDisk || refusal == Refusal::ImmutableFolder;
        m_place.emplace(refusal == Refusal::ReadOnlyDisk ? test::RefusingPlace::ReadOnlyDisk
                                                         : test::RefusingPlace::Immutable,
                        folder ? paths.programDir() : paths.database());
    }
    // The constructor fills exactly one of the two optionals, so m_place is filled whenever
    // m_limit is empty.
    bool isMade() const { return m_limit ? m_limit->isSet() : m_place->isMade(); }

private:
    // Optionals let the constructor choose at run time which obstacle to hold; whichever is filled
    // lives exactly as long as the Obstacle.
    std::optional<test::RefusingPlace> m_place;
    std::optional<test::FileSizeLimit> m_limit;
};

} // namespace

// Registers Refusal so it can be used as a QTest data column type.
Q_DECLARE_METATYPE(Refusal)

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void opensFixture();
    void refusesUnusableFile_data();
    void refusesUnusableFile();
    void deletedHighestIdIsNotReused();
    void boundParametersRoundTrip_data();
    void boundParametersRoundTrip();
    void czechOrder_data();
    void czechOrder();
    void czechCollationInQueries();
    void czechOrderAgreesWithTheCollator_data();
    void czechOrderAgreesWithTheCollator();
    void czechOrderAgreesOnRandomNames();
    void czechOrderInQueriesAgreesWithTheCollator();
    void nullsReadAsTheProgramNeeds();
    void emptySumIsZero();
    void dogTextsAreCutToTheirLength();
    void unknownNamesAreRefused();
    void failedStatementRaisesDbError();
    void malformedStatementsAreRefused_data();
    void malformedStatementsAreRefused();
    void failedOperationLeavesNothingWritten();
    void nestedTransactionUndoesOnlyItsOwnPart();
    void committedTransactionStays();
    void refusedWriteNamesItsCause_data();
    void refusedWriteNamesItsCause();
    void laterRefusalNamesItsOwnCause();
    void unfinishedWriteThatCannotBeUndone_data();
    void unfinishedWriteThatCannotBeUndone();
    void openingThatFailsIsNotCalledDamaged();
};

// The fixture must build without error and hold three dogs, the count the other tests start from.
void TestDatabase::opensFixture()
{
    test::Fixture fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QCOMPARE(fixture.db().count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 3);
}

// Each kind says how the file named data.db is prepared; message is the part the refusal text must
// contain.
void TestDatabase::refusesUnusableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "nebyl nalezen";
    QTest::newRow("empty") << "empty" << "není databáze programu Tamlo";
    QTest::newRow("text file") << "text" << "není databáze programu Tamlo";
    QTest::newRow("other tables") << "other" << "Chybí: Psi";
    QTest::newRow("missing column") << "column" << "Chybí: Psi.MajitelID";
    QTest::newRow("damaged pages") << "damaged" << "není databáze programu Tamlo nebo je poškozen";
}

void TestDatabase::refusesUnusableFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.db"));
    // For "missing" no file is made at all; "empty" leaves a zero-length file, and "text" a file
    // holding only plain text.
    if (kind == u"empty" || kind == u"text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == u"text")
            file.write("Tohle není databáze.\nJen text, dost dlouhý na hlavičku souboru SQLite.\n");
    } else if (kind == u"other") {
        // buildDatabase returns an empty string on success, so the full schema exists before one
        // table is dropped from it.
        QVERIFY(test::Fixture::buildDatabase(path, {}).isEmpty());
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        raw.exec(QStringLiteral("DROP TABLE Psi"));
        raw.close();
        // The handle is cleared before removeDatabase so no QSqlDatabase copy still refers to the
        // "raw" connection.
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    } else if (kind == u"damaged") {
        QVERIFY(test::Fixture::buildDatabase(path, {}).isEmpty());
        overwriteRootPage(path, QStringLiteral("Plemena"));
    } else if (kind == u"column") {
        QVERIFY(test::Fixture::buildDatabase(path, QStringLiteral("DROP INDEX Psi_MajitelID; ALTER TABLE Psi DROP COLUMN MajitelID;")).isEmpty());
    }
    // The bytes are kept so the test can prove a refused open writes nothing to the file; an
    // absent file gives an empty array.
    const QByteArray before = QFile::exists(path) ? [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();

    QString error;
    const std::unique_ptr<Database> db = Database::open(path, &error);
    QVERIFY(!db);
    QVERIFY2(error.contains(message), qPrintable(error));
    // Every refusal must name the file, not only the reason.
    QVERIFY(error.contains(u"data.db"));

    // A missing file must not be created by the attempt, and no journal or other entry may be left
    // in the folder.
    if (kind == u"missing") {
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    } else {
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }
}

// The fixture holds three dogs, so the first insert gets 4; after 4 is deleted, the next insert
// gets 5, so here a deleted highest ID is not handed out again.
void TestDatabase::deletedHighestIdIsNotReused()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    const int id = db.insert(QStringLiteral("Psi"), {{"Jmeno", "Dora"}, {"PlemenoID", 2}, {"PohlaviPes", false}});
    QCOMPARE(id, 4);
    const auto row = db.selectFirst(QStringLiteral("SELECT Jmeno, PohlaviPes FROM Psi WHERE ID = ?"), {id});
    QVERIFY(row);
    QCOMPARE(row->text("Jmeno"), QStringLiteral("Dora"));
    QCOMPARE(row->flag("PohlaviPes"), false);

    QCOMPARE(db.deleteById(QStringLiteral("Psi"), id), 1);
    const int next = db.insert(QStringLiteral("Psi"), {{"Jmeno", "Eda"}});
    QCOMPARE(next, 5);
}

void TestDatabase::boundParametersRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien's Dream");
    QTest::newRow("quote") << QStringLiteral("\"Bary\" z Hor");
    QTest::newRow("percent") << QStringLiteral("100% Ben");
    QTest::newRow("comment") << QStringLiteral("Rex -- ze Dvora");
    QTest::newRow("injection") << QStringLiteral("x'); DELETE FROM Psi; --");
    QTest::newRow("czech") << QStringLiteral("Řeřicha Šťastný ze Žďáru");
}

// Each awkward name goes through insert, a bound count, a CZ-collated scalar and an update as
// bound values; the final count of 4 (three fixture dogs plus this one) shows that the injection
// row deleted nothing.
void TestDatabase::boundParametersRoundTrip()
{
    QFETCH(QString, name);
    test::Fixture fixture;
    Database &db = fixture.db();
    const int owner = db.insert(QStringLiteral("Majitele"), {{"Jmeno", name}});
    const int dog = db.insert(QStringLiteral("Psi"), {{"Jmeno", name}, {"Otec", name}, {"MajitelID", owner}});

    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Jmeno = ? AND Otec = ?"), {name, name}), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ID FROM Majitele WHERE Jmeno = ? COLLATE CZ"), {name}).toInt(), owner);
    db.update(QStringLiteral("Psi"), dog, {{"Matka", name}});
    QCOMPARE(db.selectFirst(QStringLiteral("SELECT Matka FROM Psi WHERE ID = ?"), {dog})->text("Matka"), name);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 4);
}

void TestDatabase::czechOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("č after c") << "Cane corso" << "Čau-čau";
    QTest::newRow("ch after h") << "hovawart" << "chrt";
    QTest::newRow("ch before i") << "chrt" << "irský setr";
    QTest::newRow("ř after r") << "rotvajler" << "řecký";
    QTest::newRow("š after s") << "Sealyham" << "Šarplaninský";
    QTest::newRow("ž after z") << "Zwergpinscher" << "žíhaný";
    // "afgánský chrt" comes before "Bígl" because a precedes b, even though it starts with a
    // lower-case letter and the other with a capital.
    QTest::newRow("case ignored") << "afgánský chrt" << "Bígl";
}

void TestDatabase::czechOrder()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Each pair must compare as -1 one way and as 1 the other, so the sign is checked in both
    // directions.
    QCOMPARE(compareCzech(before, after), -1);
    QCOMPARE(compareCzech(after, before), 1);
}

namespace {

// Names made of the letters that decide most comparisons quickly, mixed with ones that do not:
// accents, capitals, the "ch" pair, punctuation, a combining caron, letters outside Czech.
QString randomName(QRandomGenerator &random)
{
    // The name length runs from 0 to 6 because bounded(7) excludes 7. Each character is drawn
    // uniformly from this alphabet, which holds a lone combining caron, so the caron can land
    // after any letter or at the start.
    static const QString alphabet = QStringLiteral("aAbcCčČhHĥiIrRřŘsšŠzžŽáÁéěíůúýďťň -.,'09&(ßøĉ\u030Cё");
    QString name;
    const int length = random.bounded(7);
    for (int i = 0; i < length; ++i)
        name += alphabet.at(random.bounded(alphabet.size()));
    return name;
}

} // namespace

void TestDatabase::czechOrderAgreesWithTheCollator_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // These are pairs where a decision made on base letters alone could differ from the collator:
    // a decomposed č, ch written with a capital or an accented h, names that differ only by an
    // accent, a prefix, a space, digits, and the empty string.
    QTest::newRow("combining caron makes č") << QStringLiteral("c\u030Ca") << "cb";
    QTest::newRow("combining caron after the deciding letter") << QStringLiteral("ac\u030C") << "ad";
    QTest::newRow("c then capital H") << "cHa" << "hz";
    QTest::newRow("c then accented h") << "cĥ" << "ci";
    QTest::newRow("C then accented capital H") << "CĤa" << "cia";
    QTest::newRow("accent only") << "Novák" << "novak";
    QTest::newRow("prefix") << "Nov" << "Novák";
    QTest::newRow("space against letter") << "Nová k" << "Novák";
    QTest::newRow("digits") << "Dog 10" << "Dog 9";
    QTest::newRow("empty") << "" << "a";
}

// Most pairs are decided by base letters without the collator; every answer must still be the collator's.
void TestDatabase::czechOrderAgreesWithTheCollator()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // compareCzechFully is the reference. Both argument orders are checked, so a shortcut that
    // answers differently depending on the order shows up.
    QCOMPARE(compareCzech(first, second), compareCzechFully(first, second));
    QCOMPARE(compareCzech(second, first), compareCzechFully(second, first));
}

void TestDatabase::czechOrderAgreesOnRandomNames()
{
    // The fixed seed 7 makes the 20000 pairs the same on every run, so a failure repeats; the
    // failing pair is printed in the message.
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        const QString a = randomName(random);
        const QString b = randomName(random);
        if (compareCzech(a, b) != compareCzechFully(a, b))
            QFAIL(qPrintable(QStringLiteral("\"%1\" against \"%2\"").arg(a, b)));
    }
}

void TestDatabase::czechOrderInQueriesAgreesWithTheCollator()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    db.exec(QStringLiteral("CREATE TEMP TABLE Names (Name TEXT)"));
    QRandomGenerator random(11);
    // All 3000 inserts and the two invalid-text rows share one Transaction and are committed
    // together.
    Transaction transaction(db);
    for (int i = 0; i < 3000; ++i)
        db.exec(QStringLiteral("INSERT INTO Names VALUES (?)"), {randomName(random)});
    // Text another tool left as invalid UTF-8: an overlong "a" reads as a replacement character.
    db.exec(QStringLiteral("INSERT INTO Names VALUES (CAST(X'C1A1' AS TEXT)), (CAST(X'61C3' AS TEXT))"));
    transaction.commit();
    QString previous;
    // previous starts empty, which the "empty" data row shows sorts before a letter. Each adjacent
    // pair in the order SQLite returns must not be reversed according to the full collator.
    for (const DbRow &row : db.select(QStringLiteral("SELECT Name FROM Names ORDER BY Name COLLATE CZ"))) {
        const QString name = row.text("Name");
        if (compareCzechFully(previous, name) > 0)
            QFAIL(qPrintable(QStringLiteral("\"%1\" sorted before \"%2\"").arg(previous, name)));
        previous = name;
    }
}

void TestDatabase::czechCollationInQueries()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    QStringList names;
    for (const DbRow &row : db.select(QStringLiteral("SELECT Nazev FROM Plemena ORDER BY Nazev COLLATE CZ")))
        names << row.text("Nazev");
    // The breeds come back in Czech order: Čau-čau after Cane corso, and Německý ovčák last.
    QCOMPARE(names, QStringList({"Afgánský chrt", "Bígl", "Cane corso", "Čau-čau", "Německý ovčák"}));

    // Equality under CZ ignores case ("jan novák", "NOVÁK" each find one owner) but not accents
    // ("Novak" finds none).
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Jmeno = ? COLLATE CZ"), {"jan novák"}), 1);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Prijmeni = ? COLLATE CZ"), {"NOVÁK"}), 1);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Prijmeni = ? COLLATE CZ"), {"Novak"}), 0);
}

// A NULL Cislo reads as 0. NULL and empty-string dates and the text '0' read as an invalid QDate.
// A fresh Souteze row has a NULL Cena that isNull reports while integer still reads 0, and its
// Parova flag reads false.
void TestDatabase::nullsReadAsTheProgramNeeds()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    db.exec(QStringLiteral("UPDATE Psi SET Cislo = NULL WHERE ID = 1"));
    db.exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = NULL, Uzaverka2 = '' WHERE ID = 1"));
    db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = '0'"));
    const int competition = db.insert(QStringLiteral("Souteze"), {{"Nazev", "Junior handling"}});

    const auto dog = db.selectFirst(QStringLiteral("SELECT * FROM Psi WHERE ID = 1"));
    QCOMPARE(dog->integer("Cislo"), 0);
    QCOMPARE(dog->date("DatumNar"), QDate(2024, 1, 10));
    // PK of fixture dog 1 reads as a null QString.
    QCOMPARE(dog->text("PK"), QString());
    const auto show = db.selectFirst(QStringLiteral("SELECT * FROM Vystavy"));
    QVERIFY(!show->date("Uzaverka1").isValid());
    QVERIFY(!show->date("Uzaverka2").isValid());
    QVERIFY(!db.selectFirst(QStringLiteral("SELECT * FROM Ostatni"))->date("DatumVystavy").isValid());
    const auto row = db.selectFirst(QStringLiteral("SELECT * FROM Souteze WHERE ID = ?"), {competition});
    QVERIFY(row->isNull("Cena"));
    QCOMPARE(row->integer("Cena"), 0);
    QCOMPARE(row->flag("Parova"), false);
}

void TestDatabase::emptySumIsZero()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    const QString sum = QStringLiteral("SELECT SUM(Kc) FROM Uhrady WHERE ID_Psa = ?");
    // SUM over no rows is NULL in SQL; sumMoney must turn it into an empty Money rather than fail.
    QCOMPARE(db.sumMoney(sum, {1}), Money());
    db.insert(QStringLiteral("Uhrady"), {{"ID_Psa", 1}, {"Datum", QDateTime(QDate(2026, 5, 1), QTime(10, 30))},
                                          {"Castka", QVariant::fromValue(Money::fromUnits(1234567))},
                                          {"Kc", QVariant::fromValue(Money::fromUnits(1234567))}});
    db.insert(QStringLiteral("Uhrady"), {{"ID_Psa", 1}, {"Kc", QVariant::fromValue(Money::fromUnits(1))}});
    // 1234567 units plus 1 unit give 1234568; the second payment has no Datum or Castka.
    QCOMPARE(db.sumMoney(sum, {1}).units(), 1234568);
    const auto payment = db.selectFirst(QStringLiteral("SELECT Datum, Castka FROM Uhrady ORDER BY ID"));
    // Datum is stored as ISO text with seconds, and dateTime parses that text back into the same
    // moment.
    QCOMPARE(payment->text("Datum"), QStringLiteral("2026-05-01T10:30:00"));
    QCOMPARE(payment->dateTime("Datum"), QDateTime(QDate(2026, 5, 1), QTime(10, 30)));
    QCOMPARE(payment->money("Castka"), Money::fromUnits(1234567));
}

// Each capped column of Psi keeps its own length: 50 for Jmeno, 100 for Otec and Matka, 150 for
// the others. Update cuts too, while Majitele.Jmeno keeps all 200 characters.
void TestDatabase::dogTextsAreCutToTheirLength()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    const QString longText = QString(200, u'Ž');
    Fields fields;
    for (const char *column : {"Jmeno", "ChovnaStanice", "PK", "Otec", "Matka", "Chovatel", "Poznamka"})
        fields.append({QString::fromLatin1(column), longText});
    const int dog = db.insert(QStringLiteral("Psi"), fields);
    const auto row = db.selectFirst(QStringLiteral("SELECT * FROM Psi WHERE ID = ?"), {dog});
    QCOMPARE(row->text("Jmeno").size(), 50);
    QCOMPARE(row->text("ChovnaStanice").size(), 150);
    QCOMPARE(row->text("PK").size(), 150);
    QCOMPARE(row->text("Otec").size(), 100);
    QCOMPARE(row->text("Matka").size(), 100);
    QCOMPARE(row->text("Chovatel").size(), 150);
    QCOMPARE(row->text("Poznamka").size(), 150);

    db.update(QStringLiteral("Psi"), dog, {{"Jmeno", longText}});
    QCOMPARE(db.selectFirst(QStringLiteral("SELECT Jmeno FROM Psi WHERE ID = ?"), {dog})->text("Jmeno").size(), 50);
    const int owner = db.insert(QStringLiteral("Majitele"), {{"Jmeno", longText}});
    QCOMPARE(db.selectFirst(QStringLiteral("SELECT Jmeno FROM Majitele WHERE ID = ?"), {owner})->text("Jmeno"), longText);
}

// Each call names something the layer refuses with DbError: a column name carrying SQL, a table
// name with a second statement, an update and a delete the layer rejects, and reading a column the
// row lacks. The final count shows no dog was added or removed.
void TestDatabase::unknownNamesAreRefused()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    QVERIFY_THROWS_EXCEPTION(DbError, db.insert(QStringLiteral("Psi"), {{"Jmeno = 'x'; --", "a"}}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.insert(QStringLiteral("Psi; DROP TABLE Psi"), {}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.update(QStringLiteral("Ostatni"), 1, {{"DatumVystavy", QDate()}}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.deleteById(QStringLiteral("PsiOceneni"), 1));
    QVERIFY_THROWS_EXCEPTION(DbError, db.selectFirst(QStringLiteral("SELECT Jmeno FROM Psi"))->value("Nic"));
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 3);
}

void TestDatabase::failedStatementRaisesDbError()
{
    test::Fixture fixture;
    try {
        fixture.db().exec(QStringLiteral("UPDATE Psi SET PohlaviPes = 7 WHERE ID = 1"));
        QFAIL("no error");
    } catch (const DbError &error) {
        // The CHECK constraint on PohlaviPes rejects 7, and the error text carries SQLite's
        // message, which names CHECK.
        QVERIFY2(error.text().contains(u"CHECK"), qPrintable(error.text()));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, fixture.db().select(QStringLiteral("SELECT * FROM NoSuchTable")));
}

void TestDatabase::malformedStatementsAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    // The rows cover more bound values than placeholders, fewer, two statements in one string, and
    // a string holding only a comment.
    QTest::newRow("a value too many") << "UPDATE Psi SET Jmeno = ? WHERE ID = ?" << QVariantList{"x", 1, 2};
    QTest::newRow("a value too few") << "UPDATE Psi SET Jmeno = ? WHERE ID = ?" << QVariantList{"x"};
    QTest::newRow("two statements") << "UPDATE Psi SET Jmeno = 'x' WHERE ID = 1; UPDATE Psi SET Jmeno = 'x'"
                                    << QVariantList{};
    QTest::newRow("only a comment") << "-- UPDATE Psi SET Jmeno = 'x'" << QVariantList{};
}

// Refused whole, as a statement the program did not mean; nothing of it runs.
void TestDatabase::malformedStatementsAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    test::Fixture fixture;
    QVERIFY_THROWS_EXCEPTION(DbError, fixture.db().exec(sql, values));
    // No dog ends up named 'x', so for the two-statement row even the first statement did not run.
    QCOMPARE(fixture.db().count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Jmeno = 'x'")), 0);
}

// All three steps share one Transaction. The third breaks the CHECK, so commit is skipped, and
// leaving the try block undoes the first two: still three dogs, and Cislo still 0 for each.
void TestDatabase::failedOperationLeavesNothingWritten()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    try {
        Transaction transaction(db);
        db.exec(QStringLiteral("UPDATE Psi SET Cislo = ID"));
        db.insert(QStringLiteral("Psi"), {{"Jmeno", "Nový"}});
        db.exec(QStringLiteral("UPDATE Psi SET PohlaviPes = 2")); // refused half-way
        transaction.commit();
        QFAIL("no error");
    } catch (const DbError &) {
    }
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 3);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo <> 0")), 0);
    // The connection is usable again afterwards.
    db.insert(QStringLiteral("Kruhy"), {{"Nazev", "Kruh 2"}});
    // The fixture has one ring, so the newly inserted one makes two.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy")), 2);
}

// The inner Transaction leaves scope without commit and undoes only Kruh 3; the outer commit keeps
// Kruh 2, giving two rings with the fixture's one.
void TestDatabase::nestedTransactionUndoesOnlyItsOwnPart()
{
    test::Fixture fixture;
    Database &db = fixture.db();
    {
        Transaction outer(db);
        db.insert(QStringLiteral("Kruhy"), {{"Nazev", "Kruh 2"}});
        {
            Transaction inner(db);
            db.insert(QStringLiteral("Kruhy"), {{"Nazev", "Kruh 3"}});
        } // not committed
        outer.commit();
    }
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy")), 2);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE Nazev = 'Kruh 3'")), 0);
}

void TestDatabase::committedTransactionStays()
{
    test::Fixture fixture;
    {
        Transaction transaction(fixture.db());
        fixture.db().exec(QStringLiteral("UPDATE Psi SET Cislo = ID"));
        transaction.commit();
    }
    QString error;
    // A second connection opened on the file proves that the commit reached the file and not only
    // the fixture's connection.
    const auto reopened = Database::open(fixture.paths().database(), &error);
    QVERIFY(reopened);
    QCOMPARE(reopened->count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Cislo = ID")), 3);
}

void TestDatabase::refusedWriteNamesItsCause_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<QString>("cause");
    // Each expected string is "cause / SQLite text", the form causeOfWrite builds. A connection
    // that was open before the refusal gets SQLite's disk I/O error, while one opened under it is
    // told the database is read-only.
    const QString denied = QStringLiteral("Přístup byl odepřen. / disk I/O error");
    const QString tooLarge = QStringLiteral("Soubor je příliš velký. / disk I/O error");
    const QString readOnly = QStringLiteral("Databáze je jen pro čtení. / attempt to write a readonly database");
    QTest::newRow("file made immutable in use, a statement") << Refusal::ImmutableFileInUse << false << denied;
    QTest::newRow("file made immutable in use, a transaction") << Refusal::ImmutableFileInUse << true << denied;
    QTest::newRow("file immutable from the start") << Refusal::ImmutableFileAtStart << false << readOnly;
    QTest::newRow("read-only disk") << Refusal::ReadOnlyDisk << true << readOnly;
    QTest::newRow("file size limit, a statement") << Refusal::FileSizeLimit << false << tooLarge;
    QTest::newRow("file size limit, a transaction") << Refusal::FileSizeLimit << true << tooLarge;
    // SQLite names ENOENT when it cannot make its journal there: no missing folder is named.
    QTest::newRow("folder the system does not let change")
        << Refusal::ImmutableFolder << false << QStringLiteral(" / unable to open database file");
}

// The system refuses a write as the user meets it; the cause is named and no row changes.
void TestDatabase::refusedWriteNamesItsCause()
{
    QFETCH(Refusal, refusal);
    QFETCH(bool, inTransaction);
    QFETCH(QString, cause);
    test::Fixture fixture;
    const QString path = fixture.paths().database();
    // The rows are read through the fixture's connection before any obstacle exists.
    const QStringList before = dogRows(fixture.db());
    QString error;
    std::unique_ptr<Database> db;
    // The file made immutable while in use and the size limit must hit a connection that is
    // already open; the other refusals are in place before opening.
    const bool openedFirst = refusal == Refusal::ImmutableFileInUse || refusal == Refusal::FileSizeLimit;
    if (openedFirst)
        db = Database::open(path, &error);
    {
        // The limit equals the file's current size, so any write that grows the file, as
        // causeOfWrite's does, goes past it.
        const Obstacle obstacle(refusal, fixture.paths(), QFileInfo(path).size());
        if (!obstacle.isMade())
            QSKIP("the system cannot be made to refuse the write here (needs root)");
        if (!openedFirst)
            db = Database::open(path, &error);
        QVERIFY2(db, qPrintable(error));
        QCOMPARE(causeOfWrite(*db, inTransaction), cause);
        // The connection is closed inside the block, before the obstacle ends at the closing
        // brace.
        db.reset();
    }
    // Reopened without the obstacle, the dogs must read as before: the refused write changed
    // nothing on disk.
    const std::unique_ptr<Database> reopened = Database::open(path, &error);
    QVERIFY2(reopened, qPrintable(error));
    QCOMPARE(dogRows(*reopened), before);
}

// SQLite keeps the last system error it recorded; a later failure it records
// none for must not be taken for the earlier one.
void TestDatabase::laterRefusalNamesItsOwnCause()
{
    // On one connection, an immutable file refuses a transaction first; once that obstacle ends,
    // the size limit refuses a lone statement, and its own cause must be named rather than the
    // first one.
    test::Fixture fixture;
    Database &db = fixture.db();
    const QString path = fixture.paths().database();
    {
        const test::RefusingPlace immutable(test::RefusingPlace::Immutable, path);
        if (!immutable.isMade())
            QSKIP("the file cannot be made immutable here (needs root)");
        QCOMPARE(causeOfWrite(db, true), QStringLiteral("Přístup byl odepřen. / disk I/O error"));
    }
    // After the first refusal, the same connection still reads all three dogs.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 3);
    const test::FileSizeLimit limit(QFileInfo(path).size());
    QVERIFY(limit.isSet());
    QCOMPARE(causeOfWrite(db, false), QStringLiteral("Soubor je příliš velký. / disk I/O error"));
}

namespace {

// Builds the exact start-up refusal: path and cause in the first part, then a blank line and
// SQLite's text.
QString startRefusal(const QString &path, const QString &cause, const QString &sqliteText)
{
    return QStringLiteral("Databázi „%1“ nelze otevřít. %2 Program nelze spustit.\n\n%3").arg(path, cause, sqliteText);
}

} // namespace

// A write killed before its commit must be undone by the next start, which
// must write for it. Where the system keeps it from writing, the cause is
// named and the file is not called damaged: without the obstacle it opens
// with the change undone.
void TestDatabase::unfinishedWriteThatCannotBeUndone_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("cause");
    // sqliteText is SQLite's own message, which goes after the blank line.
    QTest::addColumn<QString>("sqliteText");
    const QString readOnly = QStringLiteral("Databáze je jen pro čtení.");
    const QString readOnlyText = QStringLiteral("attempt to write a readonly database");
    QTest::newRow("file size limit") << Refusal::FileSizeLimit << QStringLiteral("Soubor je příliš velký.")
                                     << QStringLiteral("disk I/O error");
    QTest::newRow("immutable file") << Refusal::ImmutableFileAtStart << readOnly << readOnlyText;
    QTest::newRow("read-only disk") << Refusal::ReadOnlyDisk << readOnly << readOnlyText;
    QTest::newRow("folder the system does not let change")
        << Refusal::ImmutableFolder << QStringLiteral("Přístup byl odepřen.") << QStringLiteral("disk I/O error");
}

void TestDatabase::unfinishedWriteThatCannotBeUndone()
{
    QFETCH(Refusal, refusal);
    QFETCH(QString, cause);
    QFETCH(QString, sqliteText);
    // The 300 extra dogs make the file large enough that the changed pages lie past the 8192-byte
    // limit used below.
    test::Fixture fixture(true, test::Fixture::manyDogs(300));
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const QString path = fixture.paths().database();
    const QString journal = path + QStringLiteral("-journal");
    const QStringList before = dogRows(fixture.db());
    // leaveUnfinishedWrite returns an empty string on success and leaves the file with its journal
    // behind, as if the process had died before commit.
    const QString unfinished = test::leaveUnfinishedWrite(path, QStringLiteral("UPDATE Psi SET Poznamka = Jmeno"));
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished));
    {
        // The changed pages lie past the first 8 KiB of the file.
        const Obstacle obstacle(refusal, fixture.paths(), 8192);
        if (!obstacle.isMade())
            QSKIP("the system cannot be made to refuse the write here (needs root)");
        QString error;
        // Opening must fail because undoing the change needs writes the obstacle refuses, and the
        // journal must survive so the change can still be undone later.
        QVERIFY(!Database::open(path, &error));
        QCOMPARE(error, startRefusal(path, cause, sqliteText));
        QVERIFY(QFile::exists(journal));
    }
    QString error;
    // With the obstacle gone, opening undoes the change: the dogs match the earlier list and the
    // journal is removed.
    const std::unique_ptr<Database> reopened = Database::open(path, &error);
    QVERIFY2(reopened, qPrintable(error));
    QCOMPARE(dogRows(*reopened), before);
    QVERIFY(!QFile::exists(journal));
}

// The driver cannot even make the connection (here: no file descriptor left):
// SQLite's text alone, as no cause in the table is certain, and no damage.
void TestDatabase::openingThatFailsIsNotCalledDamaged()
{
    test::Fixture fixture;
    const QString path = fixture.paths().database();
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> taken;
    rlimit few = saved;
    // With the soft limit at 64, the loop below can use up every free descriptor in few steps.
    few.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
    // fd starts at 0 only to enter the loop; /dev/null is opened until open returns -1, and at
    // that point no descriptor is left for the database open.
    for (int fd = 0; fd >= 0;)
        if ((fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0)
            taken.push_back(fd);
    QString error;
    const bool opened = bool(Database::open(path, &error));
    // Descriptors are closed and the limit restored before any check, because a failing QVERIFY
    // returns from the function and would leave the process without free descriptors.
    for (const int fd : taken)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    QVERIFY(!opened);
    // The message holds no cause sentence between the two fixed sentences and no wording about
    // damage, only SQLite's text after the blank line.
    QCOMPARE(error,
             QStringLiteral("Databázi „%1“ nelze otevřít. Program nelze spustit.\n\nunable to open database file")
                 .arg(path));
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
