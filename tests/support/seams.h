#pragma once

#include "dialogs.h"
#include "messages.h"
#include "popupmenu.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace tamlo::test {

// Stands in for the user at every seam while it lives: records each message
// box, menu, dialog and shell call, and answers from queues.
class SeamRecorder
{
public:
    SeamRecorder();
    ~SeamRecorder();
    SeamRecorder(const SeamRecorder &) = delete;
    SeamRecorder &operator=(const SeamRecorder &) = delete;

    // Message boxes: answered from `answers`, else with the default button
    // (or OK, or the first button offered).
    QList<ui::MessageRequest> messages;
    QList<QPointer<QWidget>> messageParents; // the window each box was shown over
    QList<QMessageBox::StandardButton> answers;
    // On: each box is also shown for a moment and takes the focus, as a real
    // one would, so that what it does to the window behind it is tested too.
    bool showBoxes = false;

    // Popup menus: answered from `menuChoices`, else dismissed (0). As on
    // the screen, choosing a disabled item or a separator gives 0.
    QList<QList<ui::MenuItem>> menus;
    QList<int> menuChoices;

    // Dialogs: the names opened; a script may act on the dialog and returns
    // its result; without one the dialog is rejected.
    QStringList dialogs;
    QHash<QString, std::function<int(QDialog *)>> dialogScripts;

    // Registers plain dialogs under the names of windows not built yet, for
    // as long as the recorder lives, so that what opens them can be tested.
    void standIn(const QStringList &names);

    QList<QUrl> openedUrls;
    bool shellOpens = true; // false: the desktop has nothing to open a file with
    // Off: files and URLs go to the desktop's real opener, unrecorded.
    void recordShell(bool on);
    void setNow(const QDateTime &now);

private:
    QStringList m_standIns;
};

} // namespace tamlo::test
