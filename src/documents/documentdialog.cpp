/*
 * Builds the frame shared by the show-document dialogs and drives one run of a document. A click
 * on the start button sets a mark on cmdOK, copies the text boxes into ReportLines and calls the
 * HTML or word-processor producer inside an error guard under a wait cursor. Producers step
 * through records with forEachRecord or forEachPage, whose proceed call writes the percent into
 * the caption, lets queued events through and reports whether a second click set ExportCancelled.
 * While a producer runs, m_producerActive keeps a new run from starting and turns a reject into a
 * stop followed by closing; finishRun then restores the buttons and decides whether the dialog
 * closes.
 */
#include "documentdialog.h"

#include "apppaths.h"
#include "documentoutput.h"
#include "errorguard.h"
#include "formsettings.h"
#include "htmltemplate.h"
#include "messages.h"
#include "odtdocument.h"
#include "waitcursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace tamlo {

namespace {

// Stored as cmdOK's "tag" property; isRunning compares against it, and an empty property means no
// run is marked.
const QString RunningMark = QStringLiteral("jede");

// A function-local static, made on first use and shared by every dialog, so a hook set by one test
// stays until resetYieldHook clears it.
DocumentDialog::YieldHook &yieldHook()
{
    static DocumentDialog::YieldHook hook;
    return hook;
}

} // namespace

int progressPercent(qint64 n, qint64 total)
{
    // Integer division truncates: 2 of 3 gives 200 / 3 = 66. A total of zero or less gives 0
    // instead of dividing by it, and the product is taken in 64 bits.
    return total > 0 ? int(n * 100 / total) : 0;
}

void DocumentDialog::setYieldHook(YieldHook hook)
{
    yieldHook() = std::move(hook);
}

void DocumentDialog::resetYieldHook()
{
    yieldHook() = nullptr;
}

DocumentDialog::DocumentDialog(Database &db, const AppPaths &paths, DocumentDialogSetup setup, QWidget *parent)
    : QDialog(parent), m_db(db), m_paths(paths), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    m_openingCaption = m_setup.caption;
    // The list is filled with ReportLineCount empty texts so addTextLine and startRun can assign
    // slots 0 to 30 by index without growing it.
    for (int i = 0; i < ReportLineCount; ++i)
        ReportLines << QString();

    m_options = new QGroupBox(this);
    m_options->setObjectName(QStringLiteral("fraOptions"));
    chkHTML = new QCheckBox(QStringLiteral("HTML formát"), this);
    chkHTML->setObjectName(QStringLiteral("chkHTML"));
    chkHTML->setEnabled(m_setup.htmlOffered);

    m_content = new QVBoxLayout;
    m_content->addWidget(m_options);
    m_content->addWidget(chkHTML);
    m_content->addStretch(1);

    cmdOK = new QPushButton(m_setup.startCaption, this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(m_setup.closeCaption, this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(m_content, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { RunToggle(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    ui::LoadFormSettings(this);
}

void DocumentDialog::setNoOptions()
{
    auto *layout = new QVBoxLayout(m_options);
    layout->addWidget(new QLabel(QStringLiteral("(žádné volby)"), m_options));
}

void DocumentDialog::hideOptionFrame()
{
    m_options->hide();
}

void DocumentDialog::setDescription(QWidget *label)
{
    m_content->insertWidget(0, label);
}

// The text lines stand in a frame of their own below the options.
QLineEdit *DocumentDialog::addTextLine(int index, const QString &label, const QString &defaultText)
{
    if (!m_lines) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("fraLines"));
        m_lines = new QGridLayout(frame);
        // Inserted just above chkHTML, so the frame sits below the options and any description,
        // and above the HTML box.
        m_content->insertWidget(m_content->indexOf(chkHTML), frame);
    }
    auto *box = new QLineEdit(defaultText, this);
    box->setObjectName(QStringLiteral("txtLine_%1").arg(index));
    box->setMinimumWidth(360);
    box->setCursorPosition(0);
    // Each new box takes the row after those already in the grid, with its label in column 0 and
    // the box in column 1.
    const int row = m_lines->rowCount();
    m_lines->addWidget(new QLabel(label, this), row, 0);
    m_lines->addWidget(box, row, 1);
    // The default is stored at once, so ReportLines holds it even before any run copies the boxes.
    ReportLines[index] = defaultText;
    txtLine << box;
    m_lineIndexes << index;
    return box;
}

bool DocumentDialog::isRunning() const
{
    return cmdOK->property("tag").toString() == RunningMark;
}

// The mark flips first, so a click handled while a run yields is always a
// stop; once stopped, further clicks wait for the run to return.
void DocumentDialog::RunToggle()
{
    if (m_producerActive && !isRunning())
        return;
    const bool start = !isRunning();
    cmdOK->setProperty("tag", start ? RunningMark : QString());
    if (start)
        startRun();
    else
        stopRun();
}

void DocumentDialog::stopRun()
{
    cmdCancel->setEnabled(true);
    cmdOK->setText(QStringLiteral("Start"));
    // The producer sees the flag at its next proceed call and leaves its loop; the run itself
    // returns later through startRun and finishRun.
    ExportCancelled = true;
}

void DocumentDialog::startRun()
{
    cmdOK->setText(QStringLiteral("Přerušit"));
    cmdCancel->setEnabled(false);
    ExportCancelled = false;
    // The boxes are read once at the start, so edits made while a run yields do not reach the
    // document being made.
    for (int i = 0; i < txtLine.size(); ++i)
        ReportLines[m_lineIndexes.at(i)] = txtLine.at(i)->text();
    const bool html = chkHTML->isChecked();
    // Set before the producer runs and cleared only after the queued input is drained, so
    // RunToggle and reject treat that draining as part of the run too.
    m_producerActive = true;
    {
        ui::WaitCursor wait;
        // The producer runs synchronously on this call; the dialog reacts to clicks only where
        // proceed processes events.
        ui::guarded(this, [&] { html ? runHtml() : runWordProcessor(); });
        dropInputQueuedDuringRun();
    }
    m_producerActive = false;
    finishRun(html);
}

namespace {

// Eats the clicks and keys meant for one dialog while it lives.
class InputSwallower : public QObject
{
public:
    explicit InputSwallower(QWidget *dialog) : m_dialog(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputSwallower() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // Returning true eats the event: only presses and keys whose target belongs to this dialog are
    // dropped, and everything aimed at other windows passes.
    bool eventFilter(QObject *watched, QEvent *event) override { return startsAnAction(event) && isInDialog(watched); }

private:
    // Releases pass: a press delivered during the run must not leave a button held down.
    static bool startsAnAction(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

    bool isInDialog(QObject *watched) const
    {
        if (auto *widget = qobject_cast<QWidget *>(watched))
            return widget->window() == m_dialog;
        // Events also go to objects that are not widgets, such as the dialog's native window,
        // which is matched through windowHandle.
        return watched == m_dialog->windowHandle();
    }

    QWidget *m_dialog;
};

} // namespace

// Clicks and keys given while the run kept the dialog from handling them
// (a run that never yields, or the writing of the file at its end) were meant
// for the busy dialog: delivered now, a click on "Přerušit" would find "Start"
// again and begin a second run.
void DocumentDialog::dropInputQueuedDuringRun()
{
    // The filter is installed only for this single processEvents call and removed again when the
    // swallower is destroyed.
    const InputSwallower swallower(this);
    QCoreApplication::processEvents();
}

void DocumentDialog::finishRun(bool html)
{
    cmdOK->setText(QStringLiteral("Start"));
    // Cleared here as well, because a run that ends on its own has never had the mark cleared by a
    // stop.
    cmdOK->setProperty("tag", QString());
    ExportCancelled = false;
    cmdCancel->setEnabled(true);
    if (m_setup.restoreCaptionAfterRun)
        setWindowTitle(m_openingCaption);
    // With ClosesAfterHtml, an HTML run closes the dialog and a word-processor run leaves it open;
    // m_closeWhenRunEnds comes from a reject during the run.
    const bool closes = m_setup.afterRun == DocumentDialogSetup::AfterRun::Closes ||
                        (html && m_setup.afterRun == DocumentDialogSetup::AfterRun::ClosesAfterHtml);
    if (closes || m_closeWhenRunEnds)
        done(QDialog::Rejected);
}

bool DocumentDialog::proceed(qint64 n, qint64 total)
{
    const QString text = m_setup.progressText.isEmpty() ? m_openingCaption : m_setup.progressText;
    // With progressText "Katalog", the default separator and record 29 of 100, the caption reads
    // "Katalog - Generuji výpis - 29%".
    setWindowTitle(text + m_setup.progressSeparator + QString::number(progressPercent(n, total)) + u'%');
    yieldToUser(n);
    return !ExportCancelled;
}

void DocumentDialog::forEachRecord(qint64 total, const std::function<void(qint64)> &output)
{
    // proceed comes before each record with i + 1, so the caption shows record 1 before index 0 is
    // output. A stop ends the loop before the next record, and a total of 0 calls neither.
    for (qint64 i = 0; i < total && proceed(i + 1, total); ++i)
        output(i);
}

void DocumentDialog::forEachPage(OdtDocument &document, qint64 total, const std::function<void(qint64)> &typePage)
{
    forEachRecord(total, [&](qint64 i) {
        if (i > 0)
            document.insertPageBreak();
        typePage(i);
    });
}

qint64 DocumentDialog::exportHtmlRecords(const QString &templateName, const QString &outputPath,
                                         const QList<Placeholders> &records, const Placeholders &pageValues)
{
    const std::optional<QString> text = readTemplate(templateName);
    // readTemplate has already shown its message, so this returns 0 records quietly.
    if (!text)
        return 0;
    QString error;
    const std::optional<HtmlTemplate> page = HtmlTemplate::parse(*text, &error);
    if (!page) {
        reportTemplateError(error);
        return 0;
    }
    QString output = fillPlaceholders(page->top, pageValues);
    // Counts only the records whose body was added, so after a stop it is less than
    // records.size().
    qint64 done = 0;
    forEachRecord(records.size(), [&](qint64 i) {
        output += fillPlaceholders(page->body, records.at(i));
        ++done;
    });
    // The page is written even after a stop, holding the records done so far; a failed write
    // returns 0.
    return writeAndOpenHtml(outputPath, output + fillPlaceholders(page->bottom, pageValues)) ? done : 0;
}

void DocumentDialog::yieldToUser(qint64 n)
{
    // Processing events here is what lets a click on cmdOK reach RunToggle while the producer is
    // still inside its loop.
    QCoreApplication::processEvents();
    if (yieldHook())
        yieldHook()(*this, n);
}

// Esc and the close box during a run stop it; the dialog closes once the run has returned.
void DocumentDialog::reject()
{
    if (!m_producerActive) {
        QDialog::reject();
        return;
    }
    // If a stop was already requested, the mark is clear and only the flag is set; finishRun
    // closes the dialog once the producer returns.
    m_closeWhenRunEnds = true;
    if (isRunning())
        RunToggle();
}

void DocumentDialog::done(int result)
{
    closing();
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool DocumentDialog::saveAndOpen(const OdtDocument &document, const QString &documentName)
{
    return saveAndOpenDocument(this, m_paths, document, documentName);
}

std::optional<QString> DocumentDialog::readTemplate(const QString &fileName)
{
    QString error;
    std::optional<QString> text = readTemplateFile(m_paths.templatesDir() + u'/' + fileName, &error);
    if (!text)
        ui::Messages::error(this, {}, error);
    return text;
}

void DocumentDialog::reportTemplateError(const QString &text)
{
    ui::Messages::show(this, {QMessageBox::NoIcon, {}, text});
}

QString DocumentDialog::htmlOutputPath() const
{
    // A fixed name, so every HTML run that uses this path writes over the same file.
    return m_paths.templatesDir() + QStringLiteral("/Výstup.html");
}

bool DocumentDialog::writeAndOpenHtml(const QString &path, const QString &text)
{
    QString error;
    if (!writeOutputFile(path, text, &error)) {
        ui::Messages::error(this, {}, error);
        return false;
    }
    // Reached only after a successful write; openOrTell tells the user where the file lies when
    // the desktop opens nothing.
    openOrTell(this, path);
    return true;
}

} // namespace tamlo
