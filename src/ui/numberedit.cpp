#include "numberedit.h"

#include "onelinebox.h"
#include "refusaltip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace tamlo::ui {

namespace {

constexpr int MostDigits = 9;
const char HasNumberRules[] = "tamloNumberRules";
const char MaxDigits[] = "tamloNumberDigits"; // as the validator has them, which others may wrap

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Spaces of every width, the no-break ones too, as separators of thousands.
QString withoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Separator_Space; });
    return text;
}

QString digitsCount(int count)
{
    const QString noun = count == 1                 ? QStringLiteral("číslici")
                         : count >= 2 && count <= 4 ? QStringLiteral("číslice")
                                                    : QStringLiteral("číslic");
    return QStringLiteral("%1 %2").arg(count).arg(noun);
}

const QString NotWholeNumber = QStringLiteral("Sem lze zadat jen celé číslo.");

// Why `text` cannot stand in a box of `maxDigits`; empty when it can.
QString refusalOf(QStringView text, int maxDigits)
{
    if (!allDigits(text))
        return NotWholeNumber;
    if (text.size() > maxDigits)
        return QStringLiteral("Sem lze zadat nejvýše %1.").arg(digitsCount(maxDigits));
    return {};
}

// Judges every text an edit leaves, however it came (typed, pasted, dropped,
// from an input method), and says why when it refuses one. A text the
// program puts in (the undo history is empty then) is judged without a word.
class WholeNumberValidator : public QValidator
{
public:
    WholeNumberValidator(QLineEdit *box, int maxDigits) : QValidator(box), m_box(box), m_maxDigits(maxDigits) {}

    State validate(QString &input, int &) const override
    {
        const QString why = refusalOf(input, m_maxDigits);
        if (why.isEmpty())
            return Acceptable;
        if (m_box->isUndoAvailable())
            showRefusal(m_box, why);
        return Invalid;
    }

private:
    QLineEdit *m_box;
    int m_maxDigits;
};

// A key that would type something other than digits, as Qt's box takes keys:
// Ctrl (with or without Shift) makes a shortcut, not text.
bool refusesKey(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty() || allDigits(text))
        return false;
    if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier)
        return false;
    return text.at(0).isPrint() || text.at(0).category() == QChar::Other_Format;
}

// What a pasted text becomes, however it is pasted: a copied cell ends in a
// break, and a number may be written "1 500".
QString pastedNumber(const QString &pasted)
{
    return withoutBlanks(pasted.trimmed());
}

// What is left goes in as one paste, its own step of the undo history, for
// the validator to judge. Blanks alone are no number. False when refused.
bool pasteNumber(QLineEdit *box, const QString &pasted)
{
    const QString number = pastedNumber(pasted);
    if (number.isEmpty() && !pasted.isEmpty()) {
        showRefusal(box, NotWholeNumber);
        return false;
    }
    if (number.isEmpty() && !box->hasSelectedText())
        return true; // as Qt's paste of nothing
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const QString taken = QString(box->text()).replace(start, box->selectedText().size(), number);
    endUndoStep(box);
    box->insert(number);
    endUndoStep(box);
    return box->text() == taken;
}

void pasteClipboard(QLineEdit *box, QClipboard::Mode mode = QClipboard::Clipboard)
{
    pasteNumber(box, QGuiApplication::clipboard()->text(mode));
}

// Qt's paste item in the box's menu: named so by later Qt, known by its
// text before.
QAction *qtPasteItem(const QMenu *menu)
{
    const QString paste = QLineEdit::tr("&Paste");
    const QList<QAction *> items = menu->actions();
    const auto found = std::find_if(items.cbegin(), items.cend(), [&](const QAction *item) {
        return item->objectName() == u"edit-paste" || item->text().section(u'\t', 0, 0) == paste;
    });
    return found == items.cend() ? nullptr : *found;
}

// Qt's own menu, with an item of the box's own in place of Qt's paste, which
// Qt connects as it pleases (by name in Qt 6.4, by function in later ones).
bool showMenu(QLineEdit *box, const QContextMenuEvent *event)
{
    if (box->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    QMenu *menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction *qtPaste = qtPasteItem(menu)) {
        auto *paste = new QAction(qtPaste->icon(), qtPaste->text(), menu);
        paste->setObjectName(qtPaste->objectName());
        paste->setEnabled(qtPaste->isEnabled());
        QObject::connect(paste, &QAction::triggered, box, [box] { pasteClipboard(box); });
        menu->insertAction(qtPaste, paste);
        menu->removeAction(qtPaste);
    }
    menu->popup(event->globalPos());
    return true;
}

// False for a key Qt's box handles as it does for any box.
bool takeKey(QLineEdit *box, const QKeyEvent *key)
{
    if (box->isReadOnly())
        return false;
    if (key->matches(QKeySequence::Paste))
        pasteClipboard(box);
    else if (refusesKey(key))
        showRefusal(box, NotWholeNumber);
    else
        return false;
    return true;
}

// A middle click pastes the X primary selection where the caret is, as Qt's box does.
bool takeMiddleClick(QLineEdit *box, const QMouseEvent *click)
{
    if (click->button() != Qt::MiddleButton || box->isReadOnly() || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    box->deselect();
    pasteClipboard(box, QClipboard::Selection);
    return true;
}

// Whether a text dragged over the box would go in wherever it were dropped.
bool wouldTakeDrop(const QLineEdit *box, const QString &dragged)
{
    const QString number = pastedNumber(dragged);
    if (number.isEmpty())
        return dragged.isEmpty();
    return refusalOf(box->text() + number, box->property(MaxDigits).toInt()).isEmpty();
}

// While a text from elsewhere is over the box, its source is told what a drop
// would do, and Qt's own source in another program goes by that answer alone:
// a text the box refuses could at most be copied, so that no source deletes
// it. A text the box takes Qt's box answers for, its caret where it would go.
bool takeDragMove(QLineEdit *box, QDragMoveEvent *move)
{
    const QString text = move->mimeData()->text();
    if (text.isNull() || box->isReadOnly() || move->source() == box || wouldTakeDrop(box, text))
        return false;
    if (move->possibleActions() & Qt::CopyAction) {
        move->setDropAction(Qt::CopyAction);
        move->accept();
    } else {
        move->ignore();
    }
    return true;
}

// A text dragged from elsewhere goes in where it is dropped, and its source
// learns whether it did: a text refused stays where it was, even if offered
// to move. One moved within the box holds its digits already: Qt's box moves it.
bool takeDrop(QLineEdit *box, QDropEvent *drop)
{
    const QString text = drop->mimeData()->text();
    if (text.isNull() || box->isReadOnly() || drop->source() == box)
        return false;
    box->setCursorPosition(box->cursorPositionAt(drop->position().toPoint()));
    if (pasteNumber(box, text)) {
        drop->acceptProposedAction();
    } else {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    }
    // Qt's box draws a caret where the drag is over it until the drag leaves
    // or drops there. Told straight, past the application, which would take
    // the drag for one that left before its drop.
    QDragLeaveEvent dragGone;
    static_cast<QObject *>(box)->event(&dragGone);
    return true;
}

class NumberBoxRules : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ContextMenu && type != QEvent::MouseButtonRelease &&
            type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return false;
        switch (type) {
        case QEvent::KeyPress:
            return takeKey(box, static_cast<const QKeyEvent *>(event));
        case QEvent::ContextMenu:
            return showMenu(box, static_cast<const QContextMenuEvent *>(event));
        case QEvent::MouseButtonRelease:
            return takeMiddleClick(box, static_cast<const QMouseEvent *>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return takeDragMove(box, static_cast<QDragMoveEvent *>(event));
        default:
            return takeDrop(box, static_cast<QDropEvent *>(event));
        }
    }
};

// A popup takes the focus while it is open and gives it back as it closes;
// the window may then be without it for a moment, before the window system
// gives it back: the box had the focus all along.
class SelectsWholeOnFocus : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            m_backFromPopup = false;
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
        const bool back = reason == Qt::PopupFocusReason || (reason == Qt::ActiveWindowFocusReason && m_backFromPopup);
        m_backFromPopup = reason == Qt::PopupFocusReason;
        // After the box's own handling, which would place the caret where a click fell.
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && !back)
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    }

private:
    bool m_backFromPopup = false;
};

} // namespace

void SetNumberStyle(QLineEdit *box, int maxDigits)
{
    if (!box)
        return;
    maxDigits = qBound(1, maxDigits, MostDigits);
    box->setValidator(new WholeNumberValidator(box, maxDigits));
    box->setProperty(MaxDigits, maxDigits);
    // Qt would cut a longer paste to the maximum length before anyone sees it:
    // back to its default, far beyond any number.
    box->setMaxLength(32767);
    pasteOwnWay(box); // the app-wide one-line rule leaves the paste to this box
    if (!box->property(HasNumberRules).toBool()) {
        box->installEventFilter(new NumberBoxRules(box));
        readyRefusal(box);
        QObject::connect(box, &QLineEdit::textEdited, box, [box] { endRefusal(box); });
        box->setProperty(HasNumberRules, true);
    }
}

void selectWholeOnFocus(QLineEdit *box)
{
    box->installEventFilter(new SelectsWholeOnFocus(box));
}

} // namespace tamlo::ui
