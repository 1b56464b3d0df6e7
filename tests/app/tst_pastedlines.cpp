// Text pasted with line breaks and tabs into the one-line boxes of the
// program's windows, as a user pastes it: what reaches the database is exactly
// the one line the box shows.
#include "codelisteditor.h"
#include "dialogs.h"
#include "showtree.h"
#include "testmain.h"
#include "windowbed.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tamlo;

namespace {

// Bella (dog 2) in a class she may enter, so that her dialog saves.
const char *const Rows = R"sql(
INSERT INTO Barvy (ID, Nazev) VALUES (1, 'Černá');
UPDATE Psi SET Trida = 5 WHERE ID = 2;
INSERT INTO Souteze (ID, Nazev, NazevPar1, NazevPar2, Parova, Cena) VALUES (1, 'Agility', '', '', 0, 100);
)sql";

enum class Keys {
    PasteOverAll,      // a click into the box, Ctrl+A, Ctrl+V
    PasteIntoSelection // over part of a text typed before, then typing on
};

QPushButton *button(QDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The keys a user presses to paste the clipboard's `clip` into `box`.
void pasteAsUser(QLineEdit *box, Keys keys, const QString &clip)
{
    QGuiApplication::clipboard()->setText(clip);
    box->setFocus();
    // The click gives the box focus, and Ctrl+A then selects everything already in it, such as a
    // stored name, so that nothing typed or stored before survives.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (keys == Keys::PasteOverAll) {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    // Worked example: Ctrl+A selects the old text and "<ab>" replaces it; Left puts the cursor
    // before ">", two Shift+Left select "ab", Ctrl+V puts the clip there, and "!" follows it. A
    // clip of "Rex\tII" should end as "<Rex II!>".
    QTest::keyClicks(box, "<ab>");
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(box, "!");
}

} // namespace

// Each data row names one box and one paste. `oneLineStored` drives that box through
// `storeThrough` and compares both the box's text before confirming and the value read back from
// the database with the expected single line.
class TestPastedLines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneLineStored_data();
    void oneLineStored();

private:
    // Opens the window of `box` as the program does, lets `act` work on the
    // box, confirms with the window's own button or Enter and returns what
    // was stored.
    QString storeThrough(const QString &box, const std::function<void(QLineEdit *)> &act);
    // Registers a script under the dialog `name` in the seams, then calls `open`, which must make
    // the program run that dialog. Returns an empty string when the dialog closed, and otherwise a
    // marker that the caller reports in place of the stored value.
    QString runDialog(const QString &name, const char *boxName, const char *ok,
                      const std::function<void(QLineEdit *)> &act, const std::function<void()> &open);
    // Renames the first row of the colour list in place, with F2 and Return, rather than through a
    // dialog.
    QString inPlaceRename(const std::function<void(QLineEdit *)> &act);
    Database &db() { return m_bed.fixture().db(); }

    test::WindowBed m_bed;
};

void TestPastedLines::init()
{
    m_bed.start(Rows);
}

void TestPastedLines::cleanup()
{
    m_bed.stop();
}

QString TestPastedLines::runDialog(const QString &name, const char *boxName, const char *ok,
                                   const std::function<void(QLineEdit *)> &act, const std::function<void()> &open)
{
    // Captured by reference and set inside the script, which runs within `open()`; if the dialog
    // never runs, it stays false and a marker is returned.
    bool closed = false;
    m_bed.seams().dialogScripts.insert(name, [&](QDialog *dialog) {
        if (!dialog)
            return 0;
        dialog->show();
        QLineEdit *box = dialog->findChild<QLineEdit *>(QString::fromLatin1(boxName));
        if (!box) // an editable combo box
            box = dialog->findChild<QComboBox *>(QString::fromLatin1(boxName))->lineEdit();
        act(box);
        // A dialog that is still visible after OK refused to save. The marker then carries the
        // last recorded message text, so the failure shows why.
        QTest::mouseClick(button(dialog, ok), Qt::LeftButton);
        closed = !dialog->isVisible();
        return dialog->result();
    });
    open();
    if (!closed)
        return QStringLiteral("(the window stayed open: %1)")
            .arg(m_bed.seams().messages.isEmpty() ? QString() : m_bed.seams().messages.last().text);
    return {};
}

QString TestPastedLines::inPlaceRename(const std::function<void(QLineEdit *)> &act)
{
    CodeListEditor colours(db(), CodeListKind::colours());
    colours.show();
    auto *list = colours.findChild<QTreeWidget *>();
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    // F2 starts editing the current item; if no line edit appears, editing never began.
    QTest::keyClick(list, Qt::Key_F2);
    auto *editor = list->findChild<QLineEdit *>();
    if (!editor)
        return QStringLiteral("(no editor)");
    act(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits the edit. The wait ends once the editor is gone or hidden, and
    // `processEvents` then lets the commit's handlers run before the database is read.
    QTest::qWaitFor([list] {
        auto *open = list->findChild<QLineEdit *>();
        return !open || !open->isVisible();
    });
    QCoreApplication::processEvents();
    return {};
}

QString TestPastedLines::storeThrough(const QString &box, const std::function<void(QLineEdit *)> &act)
{
    fm_main &window = m_bed.window();
    QString failure;
    // Prefers the failure marker over the database value, so a window that stayed open or an
    // editor that never opened fails the comparison with a readable reason.
    const auto stored = [&](const char *sql) {
        return failure.isEmpty() ? db().scalar(QString::fromLatin1(sql)).toString() : failure;
    };
    // Both boxes are in the dog dialog for dog 2, opened by double-clicking tree node "P2"; `Rows`
    // put dog 2 in class 5 so that this dialog saves.
    if (box == u"dog name" || box == u"kennel") {
        failure = runDialog(QStringLiteral("fm_Dog"), box == u"kennel" ? "icStanice" : "txtbox0", "cmd_OK", act, [&] {
            QTreeWidgetItem *node = window.tree()->nodeByKey(QStringLiteral("P2"));
            window.tree()->selectNode(node);
            emit window.tree()->itemDoubleClicked(node, 0);
        });
        return stored(box == u"kennel" ? "SELECT ChovnaStanice FROM Psi WHERE ID = 2"
                                       : "SELECT Jmeno FROM Psi WHERE ID = 2");
    }
    if (box == u"owner street") {
        sharedState().CurrentOwnerID = 2;
        failure = runDialog(QStringLiteral("frmEditMan"), "txtItem1", "cmdOK", act,
                            [&] { window.runDialog(QStringLiteral("frmEditMan")); });
        return stored("SELECT Ulice FROM Majitele WHERE ID = 2");
    }
    if (box == u"payment account") {
        sharedState().CurrentDogID = 1;
        // Types an amount into "txtCastka" before `act` runs, so the payment has an amount as well
        // as the pasted account.
        const auto withAmount = [&](QLineEdit *account) {
            QTest::keyClicks(account->window()->findChild<QLineEdit *>(QStringLiteral("txtCastka")), "10");
            act(account);
        };
        failure = runDialog(QStringLiteral("frmPlatba"), "acUcet", "cmdOK", withAmount,
                            [&] { ui::Dialogs::run(QStringLiteral("frmPlatba"), &window); });
        return stored("SELECT Ucet FROM Uhrady");
    }
    if (box == u"show name") {
        sharedState().EditShowID = 1;
        failure = runDialog(QStringLiteral("frmVystava"), "txtName", "cmdOK", act,
                            [&] { ui::Dialogs::run(QStringLiteral("frmVystava"), &window); });
        return stored("SELECT Nazev FROM Vystavy WHERE ID = 1");
    }
    if (box == u"competition name") {
        sharedState().EditCompetitionID = 1;
        failure = runDialog(QStringLiteral("frmSoutez"), "txtNazev0", "cmdOK", act,
                            [&] { ui::Dialogs::run(QStringLiteral("frmSoutez"), &window); });
        return stored("SELECT Nazev FROM Souteze WHERE ID = 1");
    }
    if (box == u"ring name" || box == u"judge name") {
        // Selecting node "K1" makes both dialogs work on ring 1, which the queries below read
        // back.
        window.tree()->selectNode(window.tree()->nodeByKey(QStringLiteral("K1")));
        const QString name =
            box == u"ring name" ? QStringLiteral("frmNazevKruhu") : QStringLiteral("frmJmenoRozhodciho");
        failure = runDialog(name, box == u"ring name" ? "txtName" : "txtRozhodci", "cmdOK", act,
                            [&] { window.runDialog(name); });
        return stored(box == u"ring name" ? "SELECT Nazev FROM Kruhy WHERE ID = 1"
                                          : "SELECT JmenoRozhodciho FROM Kruhy WHERE ID = 1");
    }
    if (box == u"colour, renamed in place") {
        failure = inPlaceRename(act);
        return stored("SELECT Nazev FROM Barvy WHERE ID = 1");
    }
    return QStringLiteral("(unknown box)");
}

void TestPastedLines::oneLineStored_data()
{
    QTest::addColumn<QString>("box");
    // Kept as int because `Keys` has no metatype declaration here; it is cast back to `Keys` in
    // `oneLineStored`.
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Each pair is what is pasted and the single line the box should show. Every break, with CR LF
    // counted as one, becomes a space; breaks at either end are dropped, and a tab becomes a
    // space. For example, "a\n\nb\r\n\r\nc\r\nd" gives "a  b  c d", with two spaces wherever two
    // breaks met.
    const QList<std::pair<const char *, std::pair<QString, QString>>> texts = {
        {"LF", {"Alík\nDruhý řádek", "Alík Druhý řádek"}},
        {"CR LF", {"123456\r\n789/0800", "123456 789/0800"}},
        {"CR", {"Lesní 5\rbyt 2", "Lesní 5 byt 2"}},
        {"several breaks", {"a\n\nb\r\n\r\nc\r\nd", "a  b  c d"}},
        {"break at the start", {"\r\nKarel", "Karel"}},
        {"break at the end", {"Karel\n", "Karel"}},
        {"one line", {"Karel IV.", "Karel IV."}},
        {"a tab", {"Rex\tII", "Rex II"}},
        {"a tab, CR LF at the end", {"Rex\tII\r\n", "Rex II"}},
        {"a copied line", {"19-123456789/0800\r\n", "19-123456789/0800"}},
        {"breaks around lines", {"\n\r\nLesní 5\r\nbyt 2\n\n", "Lesní 5 byt 2"}},
    };
    const QStringList boxes = {"dog name",         "kennel",    "owner street", "payment account",         "show name",
                               "competition name", "ring name", "judge name",   "colour, renamed in place"};
    // Every box is paired with every text in both key styles: 9 boxes × 11 texts × 2 gives 198
    // rows. The selection rows expect "<", the text and "!>".
    for (const QString &box : boxes)
        for (const auto &[name, text] : texts) {
            QTest::addRow("%s, %s, Ctrl+A Ctrl+V", qPrintable(box), name)
                << box << int(Keys::PasteOverAll) << text.first << text.second;
            QTest::addRow("%s, %s, over a selection, typing on", qPrintable(box), name)
                << box << int(Keys::PasteIntoSelection) << text.first << u'<' + text.second + QStringLiteral("!>");
        }
}

void TestPastedLines::oneLineStored()
{
    QFETCH(QString, box);
    QFETCH(int, keys);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QString beforeOk;
    // `beforeOk` is taken inside `act`, after the paste but before OK or Return, so the first
    // comparison checks what the user sees and the second checks what was stored.
    const QString stored = storeThrough(box, [&](QLineEdit *line) {
        pasteAsUser(line, Keys(keys), pasted);
        beforeOk = line->text();
    });
    QCOMPARE(beforeOk, shown);
    QCOMPARE(stored, shown);
}

TAMLO_TEST_MAIN(TestPastedLines)

#include "tst_pastedlines.moc"
