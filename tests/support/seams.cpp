#include "seams.h"

#include "clock.h"
#include "shell.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

namespace tamlo::test {

namespace {
// Default button first, then OK, then the lowest-valued button offered, found by walking the flags
// bit by bit; NoButton when none is offered.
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

// The id a click on item `id` gives: 0 when no enabled item carries it.
int clickableId(const QList<ui::MenuItem> &items, int id)
{
    for (const ui::MenuItem &item : items) {
        if (!item.enabled || item.separator)
            continue;
        // A submenu is searched for the id instead of its parent's own id; a disabled parent or a
        // separator hides everything under it.
        if (item.submenu.isEmpty() ? item.id == id : clickableId(item.submenu, id) == id)
            return id;
    }
    return 0;
}
} // namespace

SeamRecorder::SeamRecorder()
{
    ui::Messages::setHandler([this](QWidget *parent, const ui::MessageRequest &request) {
        messages.append(request);
        messageParents.append(parent);
        if (showBoxes) {
            // Built over the active window rather than the given parent; qWait lets it show and
            // take the focus before it closes.
            const auto box = ui::Messages::build(QApplication::activeWindow(), request);
            box->show();
            box->activateWindow();
            box->setFocus();
            QTest::qWait(50);
            box->close();
        }
        // Each box takes one queued answer, in order.
        return answers.isEmpty() ? fallbackAnswer(request) : answers.takeFirst();
    });
    ui::PopupMenus::setHandler([this](const QList<ui::MenuItem> &items) {
        menus.append(items);
        // Each menu takes one queued choice, even when that choice gives 0.
        return menuChoices.isEmpty() ? 0 : clickableId(items, menuChoices.takeFirst());
    });
    ui::Dialogs::setHandler([this](const QString &name, QDialog *dialog) {
        dialogs.append(name);
        const auto script = dialogScripts.constFind(name);
        // A dialog with no script is rejected without being shown.
        return script == dialogScripts.cend() ? int(QDialog::Rejected) : (*script)(dialog);
    });
    recordShell(true);
}

SeamRecorder::~SeamRecorder()
{
    ui::Messages::reset();
    ui::PopupMenus::reset();
    ui::Dialogs::reset();
    ui::Shell::reset();
    Clock::reset();
    for (const QString &name : m_standIns)
        ui::Dialogs::unregisterDialog(name);
}

void SeamRecorder::standIn(const QStringList &names)
{
    for (const QString &name : names) {
        // A name already registered is skipped, so a real dialog is neither replaced nor
        // unregistered later.
        if (ui::Dialogs::isAvailable(name))
            continue;
        ui::Dialogs::registerDialog(name, [](QWidget *parent) { return new QDialog(parent); });
        m_standIns << name;
    }
}

void SeamRecorder::recordShell(bool on)
{
    if (!on) {
        ui::Shell::reset();
        return;
    }
    ui::Shell::setHandler([this](const QUrl &url) {
        openedUrls.append(url);
        // shellOpens is what the program sees as the call's result.
        return shellOpens;
    });
}

void SeamRecorder::setNow(const QDateTime &now)
{
    // The moment is captured by value; the clock stays there until the destructor resets it.
    Clock::setSource([now] { return now; });
}

} // namespace tamlo::test
