#pragma once

#include "htmltemplate.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tamlo {

class AppPaths;
class Database;
class OdtDocument;

// The whole percent of n records out of total, in integers (29 of 100 is 29).
int progressPercent(qint64 n, qint64 total);

// What differs from one document dialog to another.
struct DocumentDialogSetup
{
    enum class AfterRun { StaysOpen, Closes, ClosesAfterHtml };

    QString objectName;
    QString caption;
    QString startCaption = QStringLiteral("Start"); // before the first run
    QString closeCaption = QStringLiteral("Zavřít");
    bool htmlOffered = true;
    QString progressText; // empty: the caption the dialog opened with
    QString progressSeparator = QStringLiteral(" - Generuji výpis - ");
    AfterRun afterRun = AfterRun::StaysOpen;
    bool restoreCaptionAfterRun = false;
};

// A modal dialog that produces one show document: the start button starts a
// run and stops it while it goes, the run reports its progress in the
// caption, and the result is an .odt under "Dokumenty" or an HTML file made
// from the organiser's template, both opened on the desktop.
class DocumentDialog : public QDialog
{
public:
    // Test hook, called at every yield of a run with the record number; it may click cmdOK.
    using YieldHook = std::function<void(DocumentDialog &dialog, qint64 n)>;
    static void setYieldHook(YieldHook hook);
    static void resetYieldHook();

    static constexpr int ReportLineCount = 31;

    bool ExportCancelled = false;
    QStringList ReportLines; // the free text lines a document prints

    // A click on the start button: starts a run, or stops the one in progress.
    void RunToggle();
    bool isRunning() const;

protected:
    DocumentDialog(Database &db, const AppPaths &paths, DocumentDialogSetup setup, QWidget *parent);

    // The two producers; a dialog without one of the forms leaves it empty.
    virtual void runWordProcessor() {}
    virtual void runHtml() {}

    Database &db() const { return m_db; }
    const AppPaths &paths() const { return m_paths; }
    // The frame under which each dialog puts its options.
    QGroupBox *optionFrame() const { return m_options; }
    void setNoOptions();
    void hideOptionFrame();
    // A text above the options saying what the document is.
    void setDescription(QWidget *label);
    // A labelled box for ReportLines[index], filled with its default text.
    QLineEdit *addTextLine(int index, const QString &label, const QString &defaultText);

    // Before record n of total: the progress caption and one yield. False when
    // the user stopped the run.
    bool proceed(qint64 n, qint64 total);

    // Record after record, each after its progress and yield, until the user stops.
    void forEachRecord(qint64 total, const std::function<void(qint64 index)> &output);
    // A page per record the same way, with a page break between pages and none
    // after the last (it would print a blank page, on forms a wasted form).
    void forEachPage(OdtDocument &document, qint64 total, const std::function<void(qint64 index)> &typePage);
    // The template's top, its body once per record filled with that record's
    // values, its bottom; written and opened also after a stop. `pageValues`
    // fill the top and the bottom. Returns how many records were written.
    qint64 exportHtmlRecords(const QString &templateName, const QString &outputPath, const QList<Placeholders> &records,
                             const Placeholders &pageValues = {});

    // Writes the document as a new file under "Dokumenty" named after the
    // document and the time, and opens it.
    bool saveAndOpen(const OdtDocument &document, const QString &documentName);
    // The template's text from the template folder; nothing after a message.
    std::optional<QString> readTemplate(const QString &fileName);
    // Tells about a damaged template in the engine's own words.
    void reportTemplateError(const QString &text);
    // Writes the HTML output whole and opens it.
    bool writeAndOpenHtml(const QString &path, const QString &text);
    QString htmlOutputPath() const; // "Šablony/Výstup.html"

    // Called once as the dialog closes, before its layout is saved.
    virtual void closing() {}

    void reject() override;
    void done(int result) override;

    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QCheckBox *chkHTML;
    QList<QLineEdit *> txtLine;

private:
    void startRun();
    void stopRun();
    void finishRun(bool html);
    void yieldToUser(qint64 n);
    void dropInputQueuedDuringRun();

    Database &m_db;
    const AppPaths &m_paths;
    DocumentDialogSetup m_setup;
    QString m_openingCaption;
    QGroupBox *m_options;
    QGridLayout *m_lines = nullptr;
    QVBoxLayout *m_content;
    QList<int> m_lineIndexes;      // the ReportLines slot of each txtLine box
    bool m_producerActive = false; // from the start of a run until its producer returns
    bool m_closeWhenRunEnds = false;
};

} // namespace tamlo
