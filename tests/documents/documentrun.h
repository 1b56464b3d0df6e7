#pragma once

#include "apppaths.h"
#include "documentdialog.h"
#include "fixture.h"
#include "sharedstate.h"
#include "templates.h"
#include "seams.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QtTest>
#include <QPushButton>

#include <functional>
#include <memory>

namespace tamlo::test {

// A file's bytes, or "<none>" when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A file's text, or "<none>" when it cannot be read.
inline QString readText(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// Every file under the folder, so that a temporary file left behind shows.
inline QStringList filesUnder(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline void writeText(const QString &path, const QString &text)
{
    writeBytes(path, text.toUtf8());
}

// A template whose body shows the listed placeholders between bars, a record
// a line; `head` stands in the top and the bottom.
inline QString barTemplate(const QStringList &placeholders, const QString &head = QString())
{
    return QStringLiteral("__top__<t>") + head + QStringLiteral("\n__top_end__ __body__") + placeholders.join(u'|') +
           QStringLiteral("\n__body_end__ __bottom__</t>") + head + QStringLiteral("__bottom_end__");
}

// The lines between the top and the bottom of a bar template's output.
inline QStringList bodyLines(const QString &output)
{
    QStringList lines = output.split(u'\n');
    lines.removeFirst();
    lines.removeLast();
    return lines;
}

// A fresh program folder with the fixture's rows (and `extraSql`), the
// shipped templates installed, the clock at 13.6.2026 10:15:30 and the seams recording.
struct DocumentTestBed
{
    std::unique_ptr<Fixture> fixture;
    std::unique_ptr<SeamRecorder> seams;

    void start(const QString &extraSql = QString())
    {
        resetSharedState();
        seams.reset();
        fixture = std::make_unique<Fixture>(true, extraSql);
        QVERIFY2(fixture->isValid(), qPrintable(fixture->error()));
        seams = std::make_unique<SeamRecorder>();
        seams->setNow(QDateTime(QDate(2026, 6, 13), QTime(10, 15, 30)));
        installTemplates(fixture->paths());
    }

    void stop()
    {
        DocumentDialog::resetYieldHook();
        seams.reset();
        fixture.reset();
    }
};

// What one run of a document dialog showed and did.
struct DocumentRun
{
    QStringList captions; // at each yield
    bool closed = false;  // the dialog closed itself
    QStringList opened;   // the files handed to the desktop
};

// Starts a run as a user would, in the form chosen, and records the caption
// at every yield; `atYield` may act then (stop, close).
inline DocumentRun runDocument(DocumentDialog &dialog, bool html, const SeamRecorder &seams,
                               const std::function<void(DocumentDialog &, qint64)> &atYield = nullptr)
{
    DocumentRun run;
    DocumentDialog::setYieldHook([&](DocumentDialog &running, qint64 n) {
        run.captions << running.windowTitle();
        if (atYield)
            atYield(running, n);
    });
    dialog.show();
    auto *htmlBox = dialog.findChild<QCheckBox *>(QStringLiteral("chkHTML"));
    if (htmlBox->isEnabled() && htmlBox->isChecked() != html)
        htmlBox->click();
    const qsizetype openedBefore = seams.openedUrls.size();
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    DocumentDialog::resetYieldHook();
    run.closed = !dialog.isVisible();
    for (qsizetype i = openedBefore; i < seams.openedUrls.size(); ++i)
        run.opened << seams.openedUrls.at(i).toLocalFile();
    return run;
}

// Clicks the start button, which stops the run in progress.
inline void clickStop(DocumentDialog &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
}

} // namespace tamlo::test
