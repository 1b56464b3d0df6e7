/*
 * Replaces the program's message-box, desktop and dialog handlers with automatic answers, and
 * gathers every sign of failure in a file-level list. installSeams swaps in answer, a desktop
 * handler that records the path instead of opening it, a dialog handler that rejects, and the Qt
 * message filter logged. seamFailures and takeOpenedFile then read that shared state.
 */
#include "benchseams.h"

#include "dialogs.h"
#include "messages.h"
#include "shell.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace tamlo::bench {

namespace {

QStringList failures;
QString openedFile;
QtMessageHandler qtHandler = nullptr;

void fail(const QString &text)
{
    failures << text;
    std::fprintf(stderr, "tamlo-bench: %s\n", qPrintable(text));
}

QMessageBox::StandardButton answer(QWidget *, const ui::MessageRequest &request)
{
    if (request.icon == QMessageBox::Critical)
        fail(QStringLiteral("error box: ") + request.text);
    // A box with a default button gets that button; otherwise Yes wins over Ok, and a box offering
    // neither gets NoButton.
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::Ok})
        if (request.buttons.testFlag(button))
            return button;
    return QMessageBox::NoButton;
}

// A step the program skips after a database error only logs it: here it counts as a failure.
void logged(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QStringLiteral("Skipped after a database error")))
        failures << text;
    // The offscreen platform says so at every window shown; it tells nothing about the program.
    if (text == QStringLiteral("This plugin does not support propagateSizeHints()"))
        return;
    if (qtHandler)
        qtHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

void installSeams()
{
    ui::Messages::setHandler(answer);
    ui::Shell::setHandler([](const QUrl &url) {
        openedFile = url.toLocalFile();
        return true;
    });
    ui::Dialogs::setHandler([](const QString &name, QDialog *) {
        std::fprintf(stderr, "tamlo-bench: declined the dialog %s\n", qPrintable(name));
        return int(QDialog::Rejected);
    });
    // The previous handler is kept, so that every message except the offscreen notice still
    // reaches it.
    qtHandler = qInstallMessageHandler(logged);
}

QString seamFailures()
{
    return failures.join(u'\n');
}

QString takeOpenedFile()
{
    // The path is cleared as it is returned, so an empty result means nothing new was handed over
    // since the last take.
    return std::exchange(openedFile, QString());
}

} // namespace tamlo::bench
