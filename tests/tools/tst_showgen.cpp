/*
 * Tests the show generator by generating shows into copies of the shipped database. It checks that
 * a show passes the show checker, has the expected row counts, and comes out the same for the same
 * seed. It also checks that the checker reports each kind of fault planted in it. GeneratedShow
 * owns the temporary directory and the opened copy, and digest hashes the rows of the show's
 * tables so two shows can be compared.
 */
#include "database.h"
#include "showgenerator.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace tamlo;

namespace {

// A generated show in a copy of the supplied database.
class GeneratedShow
{
public:
    GeneratedShow(int dogs, quint32 seed)
    {
        const QString path = m_dir.filePath(QStringLiteral("show.db"));
        QFile::copy(QStringLiteral(TAMLO_SHIPPED_DB), path);
        // Owner read and write are set so the generator can write to the copy whatever permissions
        // the shipped file carries.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QString error;
        // If opening fails, m_db stays null, nothing is generated, isValid() is false and the
        // error text is dropped.
        m_db = Database::open(path, &error);
        if (m_db)
            tools::generateShow(*m_db, tools::ShowSize::forDogs(dogs), seed);
    }

    // Only valid after isValid() has returned true.
    Database &db() { return *m_db; }
    bool isValid() const { return m_db != nullptr; }

    // The show's rows, so two shows can be compared.
    QByteArray digest()
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Each row is one concatenated text. In SQLite a NULL anywhere in a || chain makes the
        // whole Row NULL. Ordering by ID or rowid keeps the digest independent of the order SQLite
        // returns rows in.
        const QStringList queries = {
            QStringLiteral("SELECT ID || Jmeno || ChovnaStanice || PlemenoID || DatumNar || Trida || MajitelID AS Row "
                           "FROM Psi ORDER BY ID"),
            QStringLiteral("SELECT ID || Jmeno || Ulice || Mesto || PSC AS Row FROM Majitele ORDER BY ID"),
            QStringLiteral("SELECT ID || Pouzivat || ID_Kruhu AS Row FROM Plemena ORDER BY ID"),
            QStringLiteral("SELECT ID || ID_Psa || Datum || Kc AS Row FROM Uhrady ORDER BY ID"),
            QStringLiteral("SELECT ID_Souteze || '-' || ID_Psa AS Row FROM Vazby_Souteze ORDER BY rowid"),
            QStringLiteral("SELECT IDPsa || '-' || IDOceneni AS Row FROM PsiOceneni ORDER BY rowid")};
        for (const QString &sql : queries)
            for (const DbRow &row : m_db->select(sql))
                hash.addData(row.text("Row").toUtf8());
        // A 20-byte SHA-1 over the rows of all six queries, in the order listed.
        return hash.result();
    }

private:
    // Declared before m_db, so it is destroyed after it: the database is closed before its
    // directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

} // namespace

class TestShowGenerator : public QObject
{
    Q_OBJECT

private slots:
    void showKeepsTheRules();
    void sameSeedSameShow();
    void faultsAreFound_data();
    void faultsAreFound();
};

void TestShowGenerator::showKeepsTheRules()
{
    GeneratedShow show(500, 7);
    QVERIFY(show.isValid());
    QCOMPARE(tools::showProblems(show.db()), QStringList());
    Database &db = show.db();
    // These are the counts expected from ShowSize::forDogs(500) with seed 7, among them 200
    // owners, 600 payments and 25 rings.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")), 500);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Majitele")), 200);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Uhrady")), 600);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM PsiOceneni")), 400);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Vazby_Souteze")), 150);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Pouzivat <> 0")), 300);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Pouzivat <> 0 AND ID = 949")), 1);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy")), 25);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Souteze WHERE Parova <> 0")), 2);
    // Payments use exactly three different currencies.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(DISTINCT Mena) FROM Uhrady")), 3);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE MajitelID = ?"), {tools::BusyOwnerID}),
             tools::BusyOwnerDogs);
    // At least one owner name carries a Czech accented letter.
    QVERIFY(db.count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE Jmeno GLOB '*[ěščřžýáíéůú]*'")) > 0);
}

void TestShowGenerator::sameSeedSameShow()
{
    // Three separate copies: the same seed twice must give equal digests, and seed 4 must differ
    // from seed 3.
    GeneratedShow first(200, 3);
    GeneratedShow again(200, 3);
    GeneratedShow other(200, 4);
    QCOMPARE(first.digest(), again.digest());
    QVERIFY(first.digest() != other.digest());
}

void TestShowGenerator::faultsAreFound_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("problem");
    // Each row pairs SQL that plants one fault with text that must appear in one of the checker's
    // messages. filter() matches substrings, so a message may carry more, such as its "1 ×" count.
    QTest::newRow("closed class") << "UPDATE Psi SET Trida = 1, DatumNar = '2010-01-01' WHERE ID = 5"
                                  << "1 × dog in a class not open to it on the show day";
    QTest::newRow("owner's surname") << "UPDATE Majitele SET Prijmeni = 'Novák' WHERE ID = 3"
                                     << "1 × owner with a surname of its own, which the program never stores";
    QTest::newRow("second first dog") << "UPDATE Psi SET PrvniPes = 1 WHERE MajitelID = 1"
                                      << "1 × owner without exactly one first dog";
    QTest::newRow("some numbered") << "UPDATE Psi SET Cislo = ID WHERE ID < 10"
                                   << "catalogue numbers not given to all dogs as 1 to 200";
    QTest::newRow("wrong conversion") << "UPDATE Uhrady SET Kc = Kc + 1 WHERE ID = 1"
                                      << "1 × payment whose main-currency amount is not the amount times the rate";
    QTest::newRow("unused breed")
        << "UPDATE Plemena SET Pouzivat = 0 WHERE ID = (SELECT PlemenoID FROM Psi WHERE ID = 1)"
        << "dog of a breed that does not exist or is not used";
}

// The checker is what vouches for the generator, so it must see each kind of fault.
void TestShowGenerator::faultsAreFound()
{
    QFETCH(QString, fault);
    QFETCH(QString, problem);
    // A fresh 200-dog show for each row, which is why the numbering fault's message speaks of 1 to
    // 200.
    GeneratedShow show(200, 9);
    show.db().exec(fault);
    const QStringList problems = tools::showProblems(show.db());
    // On failure, all problems found are printed, one per line.
    QVERIFY2(!problems.filter(problem).isEmpty(), qPrintable(problems.join(u'\n')));
}

TAMLO_TEST_MAIN(TestShowGenerator)
#include "tst_showgen.moc"
