// What the program remembers outside the database: the per-user settings
// store and the INI file beside the program.
#include "inifile.h"
#include "settingsini.h"
#include "settingssandbox.h"
#include "settingsstore.h"
#include "wholefile.h"

#include <QSettings>
#include <QtTest>

using namespace tamlo;

namespace {

// Zidurivu.ini in the folder with the given bytes; its path.
QString iniFile(const QTemporaryDir &dir, const QByteArray &content)
{
    // Writes the given bytes to Zidurivu.ini in dir; the path is returned even if the file could
    // not be opened.
    const QString path = dir.filePath(QStringLiteral("Zidurivu.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingValuesReadEmpty();
    void valuesReadBackInANewRun();
    void writtenFileIsPlainText();
    void numbers_data();
    void numbers();
    void foreignValuesReadAsNothing();
    void unwritableFileDoesNotStopTheProgram();
    void iniTextReadsBackInQSettings_data();
    void iniTextReadsBackInQSettings();
    void fullDiskKeepsSettingsFile();
    void flushKeepsWhatAnotherCopyStored();
    void iniRead_data();
    void iniRead();
    void iniWriteKeepsOtherLinesAndTheLiteralKey();
    void iniWriteCreatesFileAndSection();
    void iniWriteKeepsEveryOtherByte_data();
    void iniWriteKeepsEveryOtherByte();
    void iniUnwritable();
    void iniFullDiskKeepsFile();
};

void TestSettings::initTestCase()
{
    // Sets the Czech locale for the whole run, so numbers are written and read with a decimal
    // comma.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

void TestSettings::missingValuesReadEmpty()
{
    // Each SettingsSandbox gives the test its own settings file; absent keys read as an empty
    // string, as false and as no number.
    test::SettingsSandbox sandbox;
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), QString());
    QVERIFY(!ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses")));
    QVERIFY(!ReadRegistryNumber(QStringLiteral("Form Positions\\fm_main"), QStringLiteral("Top")));
}

void TestSettings::valuesReadBackInANewRun()
{
    test::SettingsSandbox sandbox;
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), true);
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems"), QStringLiteral("K0|R949|K1"));
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QStringLiteral("P12"));
    WriteRegistryValue(QStringLiteral("ColWidths\\fm_DogsList\\lvwDogs"), QStringLiteral("ColWidth 1"),
                       QStringLiteral("1234,5"));
    // restart reads the file again as a new run would, so the reads below prove that the values
    // reached the file and did not only sit in memory.
    sandbox.restart();
    QVERIFY(ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses")));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems")), QStringLiteral("K0|R949|K1"));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree")), QStringLiteral("P12"));
    // "1234,5" rounds half to even, down to 1234.
    QCOMPARE(ReadRegistryNumber(QStringLiteral("ColWidths\\fm_DogsList\\lvwDogs"), QStringLiteral("ColWidth 1")),
             std::optional<int>(1234));
}

void TestSettings::writtenFileIsPlainText()
{
    test::SettingsSandbox sandbox;
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ExpandedItems"), QStringLiteral("K0|R1"));
    // A double written as a number must land in the file as Czech text, 9876,5.
    WriteRegistryNumber(QStringLiteral("Form Positions\\fm_main"), QStringLiteral("Width"), 9876.5);
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("Note"), QStringLiteral("a, b; c"));
    settings::flush();

    // A copy is not in this process's settings cache: it is parsed as a new run would parse it.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QVERIFY(QFile::copy(sandbox.file(), copy));
    // QSettings reads an unquoted value that contains commas as a string list, so both width and
    // note are checked to come back as a QString.
    QSettings fresh(copy, QSettings::IniFormat);
    const QVariant width = fresh.value(QStringLiteral("Form Positions/fm_main/Width"));
    QCOMPARE(width.typeId(), int(QMetaType::QString));
    QCOMPARE(width.toString(), QStringLiteral("9876,5"));
    QCOMPARE(fresh.value(QStringLiteral("Sys/ExpandedItems")).toString(), QStringLiteral("K0|R1"));
    QCOMPARE(fresh.value(QStringLiteral("Sys/Note")).typeId(), int(QMetaType::QString));
    QCOMPARE(fresh.value(QStringLiteral("Sys/Note")).toString(), QStringLiteral("a, b; c"));
}

void TestSettings::numbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<int>>("number");
    QTest::newRow("whole") << "1440" << std::optional<int>(1440);
    QTest::newRow("fraction rounds") << "1234,6" << std::optional<int>(1235);
    // Halves round to even: 1234,5 goes down to 1234 and 1235,5 up to 1236, while other fractions
    // round to the nearest, so 1234,6 gives 1235.
    QTest::newRow("half to even down") << "1234,5" << std::optional<int>(1234);
    QTest::newRow("half to even up") << "1235,5" << std::optional<int>(1236);
    QTest::newRow("negative") << "-15" << std::optional<int>(-15);
    // Only the Czech decimal comma is accepted, and "1e30", beyond int's range, also reads as no
    // number.
    QTest::newRow("point is not Czech") << "12.5" << std::optional<int>();
    QTest::newRow("letters") << "abc" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
    QTest::newRow("huge") << "1e30" << std::optional<int>();
}

void TestSettings::numbers()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<int>, number);
    test::SettingsSandbox sandbox;
    // The number is written as text and read back as a number, so each row tests only the reading
    // rule.
    WriteRegistryValue(QStringLiteral("Splitters\\fm_main"), QStringLiteral("Left"), stored);
    QCOMPARE(ReadRegistryNumber(QStringLiteral("Splitters\\fm_main"), QStringLiteral("Left")), number);
}

void TestSettings::foreignValuesReadAsNothing()
{
    test::SettingsSandbox sandbox;
    QFile file(sandbox.file());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Values that QSettings would read as a list, a @Variant or a @ByteArray all read as nothing,
    // while the plain RememberTree beside them still reads; "Form%20Positions" is QSettings's
    // percent-encoded form of a section name with a blank.
    file.write("[Sys]\nShowGrid=1, 2\nShowClasses=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\nRememberTree=P3\n"
               "[Form%20Positions]\nfm_main\\Top=@ByteArray(x)\n");
    file.close();
    sandbox.restart();
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), QString());
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowClasses")), QString());
    QVERIFY(!ReadRegistryNumber(QStringLiteral("Form Positions\\fm_main"), QStringLiteral("Top")));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree")), QStringLiteral("P3"));
}

void TestSettings::unwritableFileDoesNotStopTheProgram()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings "folder" is a plain file: nothing can be written below it.
    settings::useFile(dir.filePath(QStringLiteral("file/Tamlo.ini")));
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), QStringLiteral("1"));
    // The flush can't create the file, yet the write and the flush must both return so that the
    // test goes on.
    settings::flush();
    // Choosing the same file again reads it afresh; nothing reached the disk, so the value is
    // gone.
    settings::useFile(dir.filePath(QStringLiteral("file/Tamlo.ini")));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid")), QString());
    settings::useFile(QString());
}

// The settings file is written by the program itself: QSettings must read
// back every key and value exactly, as text.
void TestSettings::iniTextReadsBackInQSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "Sys/ShowGrid" << "1";
    QTest::newRow("section with a blank, key with a path") << "Form Positions/fm_main/Top" << "1234,5";
    QTest::newRow("list separators") << "ColWidths/fm_DogsList/lvwDogs/ColWidth 1" << "a, b; c=d";
    QTest::newRow("blanks at the ends") << "Sys/Note" << "  x  ";
    QTest::newRow("quotes and backslashes") << "Sys/Note" << "\"C:\\Temp\\\" \\";
    QTest::newRow("controls") << "Sys/Note" << QStringLiteral("a\tb\nc\rd\x01" "e\x7f\a\b\f\v");
    QTest::newRow("NUL before a hex digit") << "Sys/Note" << QString::fromUtf16(u"a\0" "1b\x1f" "F", 6);
    QTest::newRow("leading at signs") << "Sys/Note" << "@Variant(\\0\\0\\0\\x2)";
    QTest::newRow("byte array look") << "Sys/Note" << "@ByteArray(x)";
    QTest::newRow("Czech and beyond the BMP") << QStringLiteral("Řady/Žluťoučký kůň/Klíč") << QStringLiteral("Šíp 😀 ď");
    QTest::newRow("percent and odd key characters") << "Sys/a%b=c;d e#f[g]" << "%20";
    QTest::newRow("empty value") << "Sys/RememberTree" << "";
    QTest::newRow("outside any section") << "Loose" << "v";
    QTest::newRow("a section named General") << "General/Key" << "g";
    QTest::newRow("tree keys") << "Sys/ExpandedItems" << "K0|R949|K1|P12";
}

void TestSettings::iniTextReadsBackInQSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tamlo.ini"));
    // Among neighbours in other sections and outside any, which must not disturb it.
    const QMap<QString, QString> values = {{key, value},
                                           {QStringLiteral("Top"), QStringLiteral("t")},
                                           {QStringLiteral("Sys/ShowClasses"), QStringLiteral("1")},
                                           {QStringLiteral("Zzz/Last"), QStringLiteral("z")}};
    QString error;
    // settingsIniText renders the map as INI text and writeWholeFile stores it, filling error on
    // failure.
    QVERIFY(writeWholeFile(path, settingsIniText(values), &error));
    const QSettings read(path, QSettings::IniFormat);
    QCOMPARE(read.status(), QSettings::NoError);
    // Equal key counts prove that no value was split into extra keys and none merged with a
    // neighbour.
    QCOMPARE(read.allKeys().size(), values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant stored = read.value(it.key());
        // Each value must come back unchanged and as a QString, not as a list, a variant or a byte
        // array.
        QCOMPARE(stored.typeId(), int(QMetaType::QString));
        QCOMPARE(stored.toString(), it.value());
    }
}

// A full disk leaves the file as it was; the values stay and reach it later.
void TestSettings::fullDiskKeepsSettingsFile()
{
    test::SettingsSandbox sandbox;
    // 700 values make the file larger than 16384 bytes, as checked below, so the room allowed
    // later is too small for it.
    for (int i = 0; i < 700; ++i)
        WriteRegistryValue(QStringLiteral("ColWidths\\fm_DogsList\\lvwDogs"), QStringLiteral("ColWidth %1").arg(i),
                           QString::number(i * 37));
    QVERIFY(settings::flush());
    QFile file(sandbox.file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray previous = file.readAll();
    file.close();
    QVERIFY(previous.size() > 16384);

    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), QStringLiteral("1"));
    // Limits the room that writes may use to 16384 bytes, less than the file needs; -1 lifts the
    // limit straight after the flush.
    wholefile::setRoomForTests(16384);
    QString error;
    QVERIFY(!settings::flush(&error));
    wholefile::setRoomForTests(-1);
    // The error names the file and says the disk lacks room.
    QCOMPARE(error, QStringLiteral("Soubor „%1“ nelze uložit.\nNa disku není dost místa.").arg(sandbox.file()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    file.close();
    // Only Tamlo.ini remains in the folder, hidden files included, so no partial or temporary file
    // is left behind.
    QCOMPARE(QDir(QFileInfo(sandbox.file()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Tamlo.ini")});
    // The unsaved value stays in memory after the failed flush, and the next flush, with room
    // again, writes it together with the earlier values.
    QVERIFY(ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid")));

    QVERIFY(settings::flush(&error));
    sandbox.restart();
    QVERIFY(ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid")));
    QCOMPARE(ReadRegistryValue(QStringLiteral("ColWidths\\fm_DogsList\\lvwDogs"), QStringLiteral("ColWidth 699")),
             QString::number(699 * 37));
}

// As QSettings did: a value another copy of the program stored stays, unless this run changed it.
void TestSettings::flushKeepsWhatAnotherCopyStored()
{
    test::SettingsSandbox sandbox;
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("ShowGrid"), QStringLiteral("1"));
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QStringLiteral("P1"));
    QVERIFY(settings::flush());
    {
        // A second QSettings stands for another copy of the program and writes the file when it is
        // destroyed at the end of the block.
        QSettings other(sandbox.file(), QSettings::IniFormat);
        other.setValue(QStringLiteral("Sys/ShowClasses"), QStringLiteral("1"));
        other.setValue(QStringLiteral("Sys/RememberTree"), QStringLiteral("P2"));
    }
    // Keeps the time of the other copy's write, to be put back on the file later.
    const QDateTime otherCopysWrite = QFileInfo(sandbox.file()).lastModified();
    WriteRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree"), QStringLiteral("P3"));
    // This run changed only RememberTree, so the flush must keep ShowClasses from the other copy
    // and write P3 over its P2.
    QVERIFY(settings::flush());
    // Written within one tick of the file system's clock: same size, same time.
    QFile written(sandbox.file());
    QVERIFY(written.open(QIODevice::ReadWrite));
    // P3 is as long as P2, so the file now matches the other copy's write in both size and time,
    // yet after restart the new content must still be read.
    QVERIFY(written.setFileTime(otherCopysWrite, QFileDevice::FileModificationTime));
    written.close();
    sandbox.restart();
    QVERIFY(ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid")));
    QVERIFY(ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses")));
    QCOMPARE(ReadRegistryValue(QStringLiteral("Sys"), QStringLiteral("RememberTree")), QStringLiteral("P3"));
}

void TestSettings::iniRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    // ReadIni matches section and key without regard to case, ignores blanks around them and
    // around the value, and drops enclosing quotes.
    QTest::newRow("plain") << QByteArray("[Main]\nIgnorovat tridy=1\n") << "1";
    QTest::newRow("crlf") << QByteArray("[Main]\r\nIgnorovat tridy=0\r\n") << "0";
    QTest::newRow("any case, blanks") << QByteArray("[ main ]\n  ignorovat TRIDY = 1 \n") << "1";
    // The key counts only inside Main: the same key in another section, whether before Main or
    // with no Main at all, is passed over.
    QTest::newRow("other section first") << QByteArray("[Other]\nIgnorovat tridy=7\n[Main]\nIgnorovat tridy=1\n") << "1";
    QTest::newRow("key in other section") << QByteArray("[Other]\nIgnorovat tridy=1\n") << "";
    QTest::newRow("no key") << QByteArray("[Main]\nNeco=1\n") << "";
    QTest::newRow("quoted") << QByteArray("[Main]\nIgnorovat tridy=\"1\"\n") << "1";
    // A value is cut to 254 characters.
    QTest::newRow("long value cut") << QByteArray("[Main]\nIgnorovat tridy=" + QByteArray(400, 'x') + "\n")
                                    << QString(254, u'x');
    // An emoji across the limit is left out whole, never half of its pair.
    QTest::newRow("cut before a whole character")
        << QByteArray("[Main]\nIgnorovat tridy=" + QByteArray(253, 'x') + "\xF0\x9F\x90\xB6\n") << QString(253, u'x');
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestSettings::iniRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = iniFile(dir, content);
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), path), value);
    // A file that does not exist reads as an empty string.
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), dir.filePath(QStringLiteral("none.ini"))),
             QString());
}

void TestSettings::iniWriteKeepsOtherLinesAndTheLiteralKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zidurivu.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The key's line is in a different letter case than the key asked for below.
    file.write("; poznámka\r\n[Main]\r\nJine=5\r\nignorovat tridy=0\r\n\r\n[Dalsi]\r\nX=1\r\n");
    file.close();

    // The existing line is matched without regard to case and rewritten with the key as given,
    // keeping its CRLF; every other byte stays.
    QVERIFY(WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"), path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("; poznámka\r\n[Main]\r\nJine=5\r\nIgnorovat tridy=1\r\n\r\n[Dalsi]\r\nX=1\r\n"));
    file.close();

    // A key not yet in the section is added to it, and the keys in other sections still read.
    QVERIFY(WriteIni(QStringLiteral("Main"), QStringLiteral("Novy"), QStringLiteral("a b"), path));
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Novy"), path), QStringLiteral("a b"));
    QCOMPARE(ReadIni(QStringLiteral("Dalsi"), QStringLiteral("X"), path), QStringLiteral("1"));
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), path), QStringLiteral("1"));
}

void TestSettings::iniWriteCreatesFileAndSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zidurivu.ini"));
    QVERIFY(WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"), path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A new file gets its section and key with CRLF line ends.
    QCOMPARE(file.readAll(), QByteArray("[Main]\r\nIgnorovat tridy=1\r\n"));
}

// Sections an organiser wrote in the Windows code page (here Windows-1250),
// line ends of either kind, a last line without one and a byte order mark all
// come back as they were; only the key's own line changes or is added.
void TestSettings::iniWriteKeepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("key changed among Windows-1250 lines")
        << QByteArray("; Pozn\xE1mky organiz\xE1tora\r\n[Pozn\xE1mky]\r\nRozhod\xE8\xED=Ji\xF8\xED \x8A" "ediv\xFD\r\n"
                      "[Main]\nIgnorovat tridy=0\nPozn\xE1mka=\x9Alechta\r\n")
        << QByteArray("; Pozn\xE1mky organiz\xE1tora\r\n[Pozn\xE1mky]\r\nRozhod\xE8\xED=Ji\xF8\xED \x8A" "ediv\xFD\r\n"
                      "[Main]\nIgnorovat tridy=1\nPozn\xE1mka=\x9Alechta\r\n");
    // The last line first gets an end, then the key is added; both use the CRLF of the file's
    // other lines.
    QTest::newRow("key added after a last line without its end")
        << QByteArray("[Main]\r\nJin\xE9=\xE8\xED") << QByteArray("[Main]\r\nJin\xE9=\xE8\xED\r\nIgnorovat tridy=1\r\n");
    // A missing section is appended with the file's own LF line ends.
    QTest::newRow("section added to a file with Unix line ends")
        << QByteArray("[Jin\xE1]\nA=\xE8\n") << QByteArray("[Jin\xE1]\nA=\xE8\n[Main]\nIgnorovat tridy=1\n");
    // The byte order mark before the first section stays, and the section behind it is still
    // found.
    QTest::newRow("a byte order mark before the section")
        << QByteArray("\xEF\xBB\xBF[Main]\r\nIgnorovat tridy=0\r\n")
        << QByteArray("\xEF\xBB\xBF[Main]\r\nIgnorovat tridy=1\r\n");
}

void TestSettings::iniWriteKeepsEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    // before is written as raw bytes; after the write, the file must equal after byte for byte,
    // and the new value must read back.
    const QString path = iniFile(dir, before);
    QFile file(path);
    QVERIFY(WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"), path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
    QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), path), QStringLiteral("1"));
}

void TestSettings::iniUnwritable()
{
    QTemporaryDir dir;
    // WriteIni does not create a missing folder; it returns false.
    QVERIFY(!WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"),
                      dir.filePath(QStringLiteral("missing-folder/Zidurivu.ini"))));
}

// The organiser's file of 700 lines is not cut to what fits on the disk.
void TestSettings::iniFullDiskKeepsFile()
{
    // In Windows-1250, 700 lines, about 27 KB.
    QByteArray before = "[Main]\r\nIgnorovat tridy=0\r\n[Pozn\xE1mky]\r\n";
    // With the three lines above, 3 + 697 = 700 lines.
    for (int i = 0; i < 697; ++i)
        before += "Radek" + QByteArray::number(i) + "=hodnota organiz\xE1tora " + QByteArray::number(i) + "\r\n";
    QTemporaryDir dir;
    const QString path = iniFile(dir, before);
    // 16384 bytes of room is less than the file needs, so the write can't finish.
    wholefile::setRoomForTests(16384);
    QString error;
    const bool written = WriteIni(QStringLiteral("Main"), QStringLiteral("Ignorovat tridy"), QStringLiteral("1"), path,
                                  &error);
    wholefile::setRoomForTests(-1);
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("Soubor „%1“ nelze uložit.\nNa disku není dost místa.").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is unchanged, and no other file is left beside it.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zidurivu.ini")});
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
