#include "seams.h"

#include "clock.h"
#include "shell.h"

#include <QDialog>

namespace tamlo::test {

namespace {
QMessageBox::StandardButton fallbackAnswer(const ui::MessageRequest &request)
{
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    if (request.buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (request.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::NoButton;
}
} // namespace

SeamRecorder::SeamRecorder()
{
    ui::Messages::setHandler([this](const ui::MessageRequest &request) {
        messages.append(request);
        return answers.isEmpty() ? fallbackAnswer(request) : answers.takeFirst();
    });
    ui::PopupMenus::setHandler([this](const QList<ui::MenuItem> &items) {
        menus.append(items);
        return menuChoices.isEmpty() ? 0 : menuChoices.takeFirst();
    });
    ui::Dialogs::setHandler([this](const QString &name, QDialog *dialog) {
        dialogs.append(name);
        const auto script = dialogScripts.constFind(name);
        return script == dialogScripts.cend() ? int(QDialog::Rejected) : (*script)(dialog);
    });
    ui::Shell::setHandler([this](const QUrl &url) {
        openedUrls.append(url);
        return true;
    });
}

SeamRecorder::~SeamRecorder()
{
    ui::Messages::reset();
    ui::PopupMenus::reset();
    ui::Dialogs::reset();
    ui::Shell::reset();
    Clock::reset();
}

void SeamRecorder::setNow(const QDateTime &now)
{
    Clock::setSource([now] { return now; });
}

} // namespace tamlo::test
