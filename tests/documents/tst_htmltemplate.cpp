// HTML templates: their sections, placeholders and files.
#include "htmltemplate.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamlo;

// Qt data-driven tests: each *_data slot fills a table whose rows the matching slot reads with
// QFETCH.
class TestHtmlTemplate : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseGrouped_data();
    void parseGrouped();
    void fill_data();
    void fill();
    void files();
};

void TestHtmlTemplate::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("sections"); // top, body, bottom
    // Text around and between the markers is dropped, and section contents, including placeholders
    // such as _a_, are kept verbatim.
    QTest::newRow("whole") << "<!-- markers explained -->x__top__<h1>T</h1>__top_end__y__body__<p>_a_</p>__body_end__"
                              "z__bottom__</html>__bottom_end__ after"
                           << "" << QStringList{"<h1>T</h1>", "<p>_a_</p>", "</html>"};
    // Markers may touch; each section is then the empty string rather than a failure.
    QTest::newRow("empty sections") << "__top____top_end____body____body_end____bottom____bottom_end__"
                                    << "" << QStringList{"", "", ""};
    // The last end marker is absent, so parse reports the missing-item message and returns
    // nothing.
    QTest::newRow("marker missing") << "__top__a__top_end____body__b__body_end____bottom__c"
                                    << "Šablona poškozena, položka nebyla nalezena." << QStringList{};
    // Markers match case-sensitively: __TOP__ counts as missing, not as misplaced.
    QTest::newRow("marker in other case") << "__TOP__a__top_end____body__b__body_end____bottom__c__bottom_end__"
                                          << "Šablona poškozena, položka nebyla nalezena." << QStringList{};
    // All markers are present but __bottom__ opens before __body_end__, which gives the ordering
    // message instead.
    QTest::newRow("bottom before body end") << "__top__a__top_end____body__b__bottom__c__body_end____bottom_end__"
                                            << "Šablona poškozena, nesouhlasí pořadí položek." << QStringList{};
}

void TestHtmlTemplate::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QStringList, sections);
    QString reason;
    // reason starts empty and is compared with an empty string on success, so a successful parse
    // must leave it empty.
    const std::optional<HtmlTemplate> parsed = HtmlTemplate::parse(text, &reason);
    QCOMPARE(reason, error);
    // A value is returned exactly when no error message is expected.
    QCOMPARE(parsed.has_value(), error.isEmpty());
    if (parsed)
        QCOMPARE(QStringList({parsed->top, parsed->body, parsed->bottom}), sections);
}

void TestHtmlTemplate::parseGrouped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("sections"); // top, group head, row, group foot, bottom
    // The group head lies between __loop1__ and __body__, and the group foot between __body_end__
    // and __loop1_end__.
    QTest::newRow("whole") << "x__top__H__top_end__y__loop1__<h2>_skupina_</h2>__body__<li>_radek_</li>__body_end__"
                              "<hr>__loop1_end__z__bottom__F__bottom_end__"
                           << "" << QStringList{"H", "<h2>_skupina_</h2>", "<li>_radek_</li>", "<hr>", "F"};
    // A plain template without __loop1__ fails as missing an item.
    QTest::newRow("no group section") << "__top__H__top_end____body__r__body_end____bottom__F__bottom_end__"
                                      << "Šablona poškozena, položka nebyla nalezena." << QStringList{};
    // The body must lie inside the loop1 section; placing it before gives the ordering message.
    QTest::newRow("rows outside the group")
        << "__top__H__top_end____body__r__body_end____loop1__g__loop1_end____bottom__F__bottom_end__"
        << "Šablona poškozena, nesouhlasí pořadí položek." << QStringList{};
}

void TestHtmlTemplate::parseGrouped()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QStringList, sections);
    QString reason;
    const std::optional<GroupedHtmlTemplate> parsed = GroupedHtmlTemplate::parse(text, &reason);
    QCOMPARE(reason, error);
    QCOMPARE(parsed.has_value(), error.isEmpty());
    if (parsed)
        QCOMPARE(QStringList({parsed->top, parsed->groupHead, parsed->row, parsed->groupFoot, parsed->bottom}),
                 sections);
}

void TestHtmlTemplate::fill_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("pairs"); // placeholder, value, placeholder, value...
    QTest::addColumn<QString>("filled");
    QTest::newRow("no placeholders") << "<p>pevný</p>" << QStringList{"_a_", "x"} << "<p>pevný</p>";
    QTest::newRow("every occurrence") << "_jmeno_ a _jmeno_" << QStringList{"_jmeno_", "Rex"} << "Rex a Rex";
    QTest::newRow("markup escaped") << "<td>_jmeno_</td>" << QStringList{"_jmeno_", "<b>A & B</b> \"x\""}
                                    << "<td>&lt;b&gt;A &amp; B&lt;/b&gt; &quot;x&quot;</td>";
    // Replacement is a single pass over the section: _a_ becomes the text "_b_", which is not
    // searched again, so only the original _b_ becomes B.
    QTest::newRow("a value is never searched") << "_a_|_b_" << QStringList{"_a_", "_b_", "_b_", "B"} << "_b_|B";
    // _jmeno_ is a prefix of _jmeno_majitele_; the longer one is taken even though the shorter
    // comes first in the list.
    QTest::newRow("longest placeholder wins")
        << "_jmeno_majitele_ _jmeno_" << QStringList{"_jmeno_", "Rex", "_jmeno_majitele_", "Jan"} << "Jan Rex";
    QTest::newRow("case matters") << "_Jmeno_" << QStringList{"_jmeno_", "Rex"} << "_Jmeno_";
    QTest::newRow("empty value") << "[_a_]" << QStringList{"_a_", ""} << "[]";
    // The apostrophe becomes &#39;, so a value cannot close a single-quoted attribute.
    QTest::newRow("apostrophe in an attribute")
        << "<a title='_a_'>" << QStringList{"_a_", "O'Neil"} << "<a title='O&#39;Neil'>";
}

void TestHtmlTemplate::fill()
{
    QFETCH(QString, section);
    QFETCH(QStringList, pairs);
    QFETCH(QString, filled);
    Placeholders values;
    // The list alternates placeholder and value; stepping by two while i + 1 is in range drops an
    // unpaired last placeholder.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        values.append({pairs[i], pairs[i + 1]});
    QCOMPARE(fillPlaceholders(section, values), filled);
}

// A refused write leaves the old output byte for byte; a template must be UTF-8.
void TestHtmlTemplate::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString templatePath = dir.filePath(QStringLiteral("Seznam psů.html"));
    QFile file(templatePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as UTF-8, so readTemplateFile must return the same text with its accented letters.
    file.write(QStringLiteral("Šablony Výstup").toUtf8());
    file.close();
    QString error;
    QCOMPARE(readTemplateFile(templatePath, &error), std::optional<QString>(QStringLiteral("Šablony Výstup")));

    QVERIFY(file.open(QIODevice::WriteOnly));
    // That byte cannot start a UTF-8 sequence, so the read fails and the error names the file's
    // path.
    file.write("\xa9ablony"); // a single-byte code page
    file.close();
    QVERIFY(!readTemplateFile(templatePath, &error));
    QVERIFY(error.contains(templatePath));
    // A missing file also fails, with its name in the error.
    QVERIFY(!readTemplateFile(dir.filePath(QStringLiteral("chybí.html")), &error));
    QVERIFY(error.contains(QStringLiteral("chybí.html")));

    const QString output = dir.filePath(QStringLiteral("Výstup.html"));
    QVERIFY(writeOutputFile(output, QStringLiteral("první"), &error));
    // Writing twice to one path leaves only the second text.
    QVERIFY(writeOutputFile(output, QStringLiteral("druhý"), &error));
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), QStringLiteral("druhý"));
    written.close();
    // The parent folder does not exist, so the write fails and the error names the target.
    QVERIFY(!writeOutputFile(dir.filePath(QStringLiteral("chybí/Výstup.html")), QStringLiteral("x"), &error));
    QVERIFY(error.contains(QStringLiteral("chybí/Výstup.html")));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestHtmlTemplate)

#include "tst_htmltemplate.moc"
