// Shared helpers, shared state and the class rule.
#include "classes.h"
#include "helpers.h"
#include "sharedstate.h"

#include <QtTest>

#include <cerrno>

using namespace tamlo;

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void email_data();
    void email();
    void likePatterns_data();
    void likePatterns();
    void localeStrings();
    void classTables();
    void classRule_data();
    void classRule();
    void classAge_data();
    void classAge();
    void sharedStateStartsEmptyAndResets();
    void paymentMethods();
    void countWords_data();
    void countWords();
    void dateTexts_data();
    void dateTexts();
    void cutToLength_data();
    void cutToLength();
    void fileFailureCauses_data();
    void fileFailureCauses();
};

// GetLocaleString and the expected Czech texts below assume the Czech locale as the default.
void TestHelpers::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

// A text passes when a dot comes after an @, whatever blanks or further @ signs it holds; a dot
// only before the @ is not enough.
void TestHelpers::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("address") << "jan.novak@example.cz" << true;
    QTest::newRow("only dot before at") << "jan.novak@example" << false;
    QTest::newRow("at then dot") << "@." << true;
    QTest::newRow("no dot") << "jan@example" << false;
    QTest::newRow("no at") << "jan.example.cz" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("second at is no matter") << "a@b@c.cz" << true;
    QTest::newRow("blanks are no matter") << "j n@ex ample.cz" << true;
}

void TestHelpers::email()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidEmail(text), valid);
}

// In these patterns * is any run, ? one character, # one digit, [..] a set or range and [!..] its
// negation. An unclosed bracket and regular-expression characters are literal, and the pattern
// must cover the whole text.
void TestHelpers::likePatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("anywhere") << "borex" << "*rex*" << true;
    QTest::newRow("one character") << "box" << "*b?x*" << true;
    QTest::newRow("one character, other") << "bux" << "*b?x*" << true;
    QTest::newRow("any run") << "bazar" << "*a*z*" << true;
    QTest::newRow("digit") << "12 ada" << "*#2 a*" << true;
    QTest::newRow("digit needs a digit") << "x2 ada" << "#2*" << false;
    QTest::newRow("list") << "bella" << "*b[ae]ll*" << true;
    QTest::newRow("negated list") << "bella" << "*b[!e]ll*" << false;
    QTest::newRow("range") << "c3" << "c[1-5]" << true;
    QTest::newRow("unclosed bracket is literal") << "a[b" << "*[b*" << true;
    QTest::newRow("regex characters are literal") << "a.b" << "a.b" << true;
    QTest::newRow("dot is not any") << "axb" << "a.b" << false;
    QTest::newRow("whole text") << "rex" << "re" << false;
    // Lower-case text does not match an upper-case pattern, so matching is case-sensitive even for
    // Czech letters.
    QTest::newRow("czech letters") << "čau-čau" << "*ČAU*" << false;
}

void TestHelpers::likePatterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(matchesLike(text, pattern), matches);
}

void TestHelpers::localeStrings()
{
    QCOMPARE(GetLocaleString(LocaleCurrencySymbol), QStringLiteral("Kč"));
    // An identifier the helper does not know gives an empty string rather than failing.
    QCOMPARE(GetLocaleString(12345), QString());
}

void TestHelpers::classTables()
{
    // Class names are indexed from 1. The common table has eight, so index 9 is empty, and class 5
    // has no upper age limit.
    const ClassTable &common = commonClassTable();
    QCOMPARE(common.names[1], QStringLiteral("štěňat od 3 do 6 měsíců"));
    QCOMPARE(common.names[8], QStringLiteral("veteránů"));
    QCOMPARE(common.names[9], QString());
    QCOMPARE(common.maxAge[5], NoUpperAgeLimit);
    const ClassTable &special = specialClassTable();
    QStringList names;
    // usedClassCount(true) must be exactly four, or the list would pick up an empty fifth name or
    // miss one.
    for (int i = 1; i <= usedClassCount(true); ++i)
        names << special.names[i];
    QCOMPARE(names, QStringList({"dorostu", "mladých", "dospívajících", "pracovní"}));
    QCOMPARE(special.names[5], QString());
}

// Ages are in months, and the rows sit on both sides of each boundary. Class 1 is open at 6 and
// class 2 at 7. Class 3 is alone at 15, and classes 4 to 7 join it at 16. Classes 3 and 4 are
// closed by 96, and class 8 opens at 97. The special table opens one class at a time at 7, 13, 19
// and 25, with class 4 still open at 200.
void TestHelpers::classRule_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("special");
    QTest::addColumn<QList<int>>("open");
    QTest::newRow("6 months") << 6 << false << QList<int>{1};
    QTest::newRow("7 months") << 7 << false << QList<int>{2};
    QTest::newRow("15 months") << 15 << false << QList<int>{3};
    QTest::newRow("16 months") << 16 << false << QList<int>{3, 4, 5, 6, 7};
    QTest::newRow("96 months") << 96 << false << QList<int>{5, 6, 7};
    QTest::newRow("97 months") << 97 << false << QList<int>{5, 6, 7, 8};
    QTest::newRow("3 months") << 3 << false << QList<int>{};
    QTest::newRow("negative") << -2 << false << QList<int>{};
    QTest::newRow("949 at 6") << 6 << true << QList<int>{};
    QTest::newRow("949 at 7") << 7 << true << QList<int>{1};
    QTest::newRow("949 at 13") << 13 << true << QList<int>{2};
    QTest::newRow("949 at 19") << 19 << true << QList<int>{3};
    QTest::newRow("949 at 25") << 25 << true << QList<int>{4};
    QTest::newRow("949 at 200") << 200 << true << QList<int>{4};
}

void TestHelpers::classRule()
{
    QFETCH(int, age);
    QFETCH(bool, special);
    QFETCH(QList<int>, open);
    QList<int> found;
    // Trying numbers 0 to 20 also checks that class 0 and numbers beyond either table never open.
    for (int classNumber = 0; classNumber <= 20; ++classNumber)
        if (isClassOpen(classNumber, age, special))
            found << classNumber;
    QCOMPARE(found, open);
}

// Ages count whole months, and a day past the monthly date starts the next one: from 15 January,
// 15 April gives 3 and 16 April gives 4. The special count starts each month a day earlier, so 15
// July gives 7 instead of 6.
void TestHelpers::classAge_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("show");
    QTest::addColumn<bool>("special");
    QTest::addColumn<int>("age");
    const QDate born(2020, 1, 15);
    QTest::newRow("day 3 months") << born << QDate(2020, 4, 15) << false << 3;
    QTest::newRow("day after 3 months") << born << QDate(2020, 4, 16) << false << 4;
    QTest::newRow("day 6 months") << born << QDate(2020, 7, 15) << false << 6;
    QTest::newRow("day after 6 months") << born << QDate(2020, 7, 16) << false << 7;
    QTest::newRow("949 day before 6 months") << born << QDate(2020, 7, 14) << true << 6;
    QTest::newRow("949 day 6 months") << born << QDate(2020, 7, 15) << true << 7;
    QTest::newRow("949 a year on") << born << QDate(2021, 1, 15) << true << 13;
    QTest::newRow("veteran day") << QDate(2012, 5, 10) << QDate(2020, 5, 10) << false << 96;
    QTest::newRow("veteran day after") << QDate(2012, 5, 10) << QDate(2020, 5, 11) << false << 97;
    QTest::newRow("first of month, 31st") << QDate(2021, 3, 1) << QDate(2021, 4, 1) << false << 2;
    // A birth after the show gives a negative age instead of an error, and an invalid show date
    // gives a fixed negative figure.
    QTest::newRow("born after the show") << QDate(2021, 6, 1) << QDate(2021, 3, 1) << false << -3;
    QTest::newRow("no show date") << born << QDate() << false << -1440;
}

void TestHelpers::classAge()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, show);
    QFETCH(bool, special);
    QFETCH(int, age);
    QCOMPARE(classAgeMonths(birth, show, special), age);
}

void TestHelpers::sharedStateStartsEmptyAndResets()
{
    // Resetting first lets the checks below see the starting state regardless of earlier tests.
    resetSharedState();
    SharedState &state = sharedState();
    QCOMPARE(state.CurrentDogID, 0);
    QCOMPARE(state.MainCurrencyAbbrev, QStringLiteral("Kč"));
    QCOMPARE(state.ClassNames[3], QStringLiteral("mladých"));
    QCOMPARE(state.SpecialClassNames[3], QStringLiteral("dospívajících"));
    state.PaymentsOwnerID = 7;
    state.ClassNames[3] = QStringLiteral("junior");
    // fillClassTables writes the class names back from the tables, overwriting the changed name.
    state.fillClassTables();
    QCOMPARE(state.ClassNames[3], QStringLiteral("mladých"));
    resetSharedState();
    QCOMPARE(state.PaymentsOwnerID, 0); // the same object, back to its start
}

void TestHelpers::paymentMethods()
{
    // Methods are numbered from 0 in the listed order, so 2 is the third name and 3, past the end,
    // gives an empty string.
    QCOMPARE(PaymentMethodNames(), QStringList({"převodem", "hotově", "složenkou"}));
    QCOMPARE(paymentMethodName(2), QStringLiteral("složenkou"));
    QCOMPARE(paymentMethodName(3), QString());
}

void TestHelpers::countWords_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("word");
    for (const auto &[count, word] : std::initializer_list<std::pair<qint64, const char *>>{
             {0, "psů"}, {1, "pes"}, {2, "psi"}, {4, "psi"}, {5, "psů"}, {11, "psů"}, {21, "psů"}, {22, "psů"}})
        QTest::addRow("%lld", count) << count << QString::fromUtf8(word);
}

// Only 1 and 2 to 4 have words of their own; 21 and 22 take the general one.
void TestHelpers::countWords()
{
    QFETCH(qint64, count);
    QFETCH(QString, word);
    QCOMPARE(countWord(count, QStringLiteral("pes"), QStringLiteral("psi"), QStringLiteral("psů")), word);
}

void TestHelpers::dateTexts_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    // Day, month and hour have no leading zero, minutes and seconds always have two digits and the
    // year four, so 812 prints as 0812. An unset value gives empty texts.
    QTest::newRow("single digits") << QDateTime(QDate(2021, 3, 5), QTime(9, 5, 7)) << "5.3.2021"
                                   << "5.3.2021 9:05:07";
    QTest::newRow("two digits") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "31.12.2026"
                                << "31.12.2026 23:59:59";
    QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << "1.1.2000"
                              << "1.1.2000 0:00:00";
    QTest::newRow("early year") << QDateTime(QDate(812, 7, 4), QTime(12, 0)) << "4.7.0812"
                                << "4.7.0812 12:00:00";
    QTest::newRow("unset") << QDateTime() << "" << "";
}

// By hand for speed, so checked against the locale's own formatter too.
void TestHelpers::dateTexts()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QCOMPARE(shortDateText(when.date()), date);
    QCOMPARE(shortDateTimeText(when), dateTime);
    if (when.isValid()) {
        QCOMPARE(date, when.date().toString(QStringLiteral("d.M.yyyy")));
        QCOMPARE(dateTime, when.toString(QStringLiteral("d.M.yyyy H:mm:ss")));
    }
}

void TestHelpers::cutToLength_data()
{
    const QString smile = QStringLiteral("\U0001F600");          // one character, two UTF-16 units
    const QString flag = QStringLiteral("\U0001F1E8\U0001F1FF"); // two regional indicators, four units
    const QString eAcute = QStringLiteral("e\u0301");            // a letter and its mark
    const QString rlo = QStringLiteral("\u202E"), pdf = QStringLiteral("\u202C");
    const QString rle = QStringLiteral("\u202B"), rli = QStringLiteral("\u2067"), pdi = QStringLiteral("\u2069");
    QTest::addColumn<QString>("text");
    // Limits count UTF-16 units, and 0 means no limit.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("cut");
    QTest::newRow("shorter stays") << "abc" + rlo << 10 << "abc" + rlo;
    QTest::newRow("exactly the limit stays") << "abcd" + smile << 6 << "abcd" + smile;
    QTest::newRow("no limit") << QString(300, u'x') << 0 << QString(300, u'x');
    QTest::newRow("plain letters") << "Žofie z Lesa" << 5 << "Žofie";
    // Four letters fill four units and the pair needs units 5 and 6, so a cut at 5 drops the whole
    // pair.
    QTest::newRow("pair at the boundary") << QString(4, u'a') + smile << 5 << "aaaa";
    QTest::newRow("pair just fits") << "aaa" + smile + "b" << 5 << "aaa" + smile;
    QTest::newRow("pair only") << smile << 1 << "";
    QTest::newRow("letter and its mark") << "abc" + eAcute << 4 << "abc";
    // The letter's three marks do not fit in two units, so the letter goes with them and the
    // result is empty.
    QTest::newRow("marks beyond a lone letter") << QStringLiteral("a\u0301\u0302\u0303") << 2 << "";
    QTest::newRow("a letter whose mark does not fit, after one that does")
        << QStringLiteral("a\u0301e\u0301") << 3 << QStringLiteral("a\u0301");
    // The first regional indicator alone would fit in four units, but the flag is one character,
    // so both are dropped.
    QTest::newRow("half a flag") << "ab" + flag << 4 << "ab";
    // The PDF that closes the override lies beyond three units, so the open RLO is dropped,
    // leaving "ab", shorter than the limit.
    QTest::newRow("override cut off its end") << rlo + "abc" + pdf << 3 << "ab";
    QTest::newRow("override closed before the cut") << rlo + "ab" + pdf + "cd" << 5 << rlo + "ab" + pdf + "c";
    QTest::newRow("isolate cut off its end") << "x" + rli + "abc" + pdi << 4 << "xab";
    QTest::newRow("closed embedding inside a cut isolate")
        << rli + "a" + rle + "b" + pdf + "c" + pdi << 6 << "a" + rle + "b" + pdf + "c";
    // The PDI closes both the isolate and the embedding opened inside it, so nothing is left open
    // and the text is cut plainly after c.
    QTest::newRow("embedding closed by its isolate's end")
        << rli + "a" + rle + "b" + pdi + "cd" << 6 << rli + "a" + rle + "b" + pdi + "c";
    // The first six units are RLE, a, RLI, b, PDF and c. The PDF inside the isolate does not close
    // the RLE, so both openers are dropped and the PDF stays.
    QTest::newRow("a PDF never closes across an isolate")
        << rle + "a" + rli + "b" + pdf + "c" + pdi + "d" << 6 << "ab" + pdf + "c";
    // The cut first loses the half pair at unit 5, and then the RLO, which no closer follows.
    QTest::newRow("control open before the cut and a pair at it") << rlo + "aaa" + smile << 5 << "aaa";
}

// A cut ends on a whole character and leaves no direction control open.
void TestHelpers::cutToLength()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, cut);
    const QString result = tamlo::cutToLength(text, limit);
    QCOMPARE(result, cut);
    // A lone surrogate left by a bad cut would fail the UTF-16 check and would not survive the
    // round trip through UTF-8.
    QVERIFY(result.isValidUtf16());
    QCOMPARE(QString::fromUtf8(result.toUtf8()), result);
}

// Each row passes the platform's own message for an errno, so the helper must tell the cause from
// that text and the error kind. A full disk at write comes as ResourceError with no text.
void TestHelpers::fileFailureCauses_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("cause");
    const auto open = int(QFileDevice::OpenError);
    const auto write = int(QFileDevice::WriteError);
    const QString denied = QStringLiteral("Přístup byl odepřen.");
    const QString full = QStringLiteral("Na disku není dost místa.");
    const QString missing = QStringLiteral("Složka neexistuje.");
    QTest::newRow("no permission to open") << open << qt_error_string(EACCES) << denied;
    QTest::newRow("operation not permitted") << write << qt_error_string(EPERM) << denied;
    QTest::newRow("read-only file system") << open << qt_error_string(EROFS) << QStringLiteral("Disk je jen pro čtení.");
    QTest::newRow("full disk at open") << open << qt_error_string(ENOSPC) << full;
    QTest::newRow("full disk at write") << int(QFileDevice::ResourceError) << QString() << full;
    QTest::newRow("quota exceeded") << write << qt_error_string(EDQUOT) << full;
    QTest::newRow("missing folder") << open << qt_error_string(ENOENT) << missing;
    QTest::newRow("a file where a folder should be") << open << qt_error_string(ENOTDIR) << missing;
    QTest::newRow("file too large") << write << qt_error_string(EFBIG) << QStringLiteral("Soubor je příliš velký.");
    QTest::newRow("failing disk") << write << qt_error_string(EIO)
                                  << QStringLiteral("Chyba čtení nebo zápisu na disku.");
    // A text with no known cause is returned unchanged.
    QTest::newRow("another cause keeps the system's text")
        << write << qt_error_string(ETXTBSY) << qt_error_string(ETXTBSY);
}

void TestHelpers::fileFailureCauses()
{
    QFETCH(int, error);
    QFETCH(QString, systemText);
    QFETCH(QString, cause);
    QCOMPARE(tamlo::fileFailureCause(QFileDevice::FileError(error), systemText), cause);
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
