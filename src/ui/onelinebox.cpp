#include "onelinebox.h"

#include "helpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace tamlo::ui {

namespace {

const char LengthLimit[] = "tamloLengthLimit";
const char OwnPaste[] = "tamloOwnPaste";

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// A part of a box's text with the caret in it, or -1 when the caret is elsewhere.
struct Piece
{
    QString text;
    qsizetype caret = -1;
};

// Each break (CR LF counts as one) and each tab becomes one space.
void flatten(Piece &piece)
{
    QString flat;
    flat.reserve(piece.text.size());
    qsizetype caret = piece.caret;
    for (qsizetype i = 0; i < piece.text.size(); ++i) {
        const QChar c = piece.text.at(i);
        if (c == u'\r' && i + 1 < piece.text.size() && piece.text.at(i + 1) == u'\n') {
            if (i + 1 < piece.caret)
                --caret;
            ++i;
        }
        flat += isBreak(c) || c == u'\t' ? QChar(u' ') : c;
    }
    piece.text = flat;
    piece.caret = caret;
}

// The breaks that end a copied line, or start it, stand for no text.
void dropOuterBreaks(Piece &piece)
{
    qsizetype start = 0;
    while (start < piece.text.size() && isBreak(piece.text.at(start)))
        ++start;
    qsizetype end = piece.text.size();
    while (end > start && isBreak(piece.text.at(end - 1)))
        --end;
    piece.text = piece.text.mid(start, end - start);
    if (piece.caret >= 0)
        piece.caret = std::clamp(piece.caret - start, qsizetype(0), piece.text.size());
}

// In whole characters, by the rule a stored text is cut by.
void cutTo(Piece &piece, qsizetype room)
{
    piece.text = room > 0 ? cutToLength(piece.text, room) : QString();
    if (piece.caret >= 0)
        piece.caret = std::min(piece.caret, piece.text.size());
}

// What comes in is one line, cut to the room the box has left (negative: no limit).
void makeInsertable(Piece &inserted, qsizetype room)
{
    dropOuterBreaks(inserted);
    flatten(inserted);
    if (room >= 0)
        cutTo(inserted, room);
}

// The selected part of the box's text, or the caret as an empty part.
std::pair<qsizetype, qsizetype> selectedPart(const QLineEdit *box)
{
    const qsizetype from = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    return {from, from + box->selectionLength()};
}

qsizetype lengthLimit(const QLineEdit *box)
{
    return box->property(LengthLimit).toInt();
}

// What an edit put in, between the text before and after it that it left.
struct Edit
{
    Piece before;
    Piece inserted;
    Piece after;
};

Edit splitAt(const QString &now, qsizetype insertedStart, qsizetype insertedEnd, qsizetype caret)
{
    Edit edit{{now.left(insertedStart)}, {now.mid(insertedStart, insertedEnd - insertedStart)}, {now.mid(insertedEnd)}};
    if (caret <= insertedStart)
        edit.before.caret = caret;
    else if (caret <= insertedEnd)
        edit.inserted.caret = caret - insertedStart;
    else
        edit.after.caret = caret - insertedEnd;
    return edit;
}

// `before` had the selection (or the caret) at [from, to): what the edit put
// there, when it left the text around it; else the part of `now` that differs
// from `before`, ending at the caret where the rest is the same.
Edit editBetween(const QString &before, qsizetype from, qsizetype to, const QString &now, qsizetype caret)
{
    const qsizetype kept = from + before.size() - to;
    if (to <= before.size() && now.size() >= kept && QStringView(now).left(from) == QStringView(before).left(from) &&
        QStringView(now).right(before.size() - to) == QStringView(before).mid(to))
        return splitAt(now, from, now.size() - (before.size() - to), caret);
    const qsizetype shorter = std::min(before.size(), now.size());
    qsizetype suffix = 0;
    while (suffix < shorter && suffix < now.size() - caret &&
           before.at(before.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
        ++suffix;
    qsizetype prefix = 0;
    while (prefix < shorter - suffix && before.at(prefix) == now.at(prefix))
        ++prefix;
    return splitAt(now, prefix, now.size() - suffix, caret);
}

// Sits in front of the box's own validator, if any. Qt validates every
// change of the text before anyone hears of it, so no slot ever sees a break
// or a tab the user put in, nor more than the box may hold. The undo history
// tells an edit from the program's setText(), which clears it.
class OneLineValidator : public QValidator
{
public:
    explicit OneLineValidator(QLineEdit *box)
        : QValidator(box), m_box(box), m_inner(box->validator()), m_shown(box->text())
    {
        // Qt takes a validator's change for a new text and forgets the edit.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (m_rewritten)
                m_box->setModified(true);
            m_rewritten = false;
        });
        // Also a text the inner validator refused may stand: Qt reverts only a valid one.
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
        // Qt tells of the selection and the caret after it validated a change:
        // here they are as the user left them before it.
        connect(box, &QLineEdit::selectionChanged, this, &OneLineValidator::noteSelection);
        connect(box, &QLineEdit::cursorPositionChanged, this, &OneLineValidator::noteSelection);
        noteSelection();
    }

    State validate(QString &input, int &pos) const override
    {
        const QString given = input;
        // An unchanged text is Qt asking whether it is acceptable as it stands.
        if (input != m_shown && !fit(input, pos))
            return Invalid;
        // Signals may be blocked while the program sets a text: what passes is known here.
        const State state = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (state != Invalid) {
            m_shown = input;
            m_rewritten = m_rewritten || (input != given && m_box->isUndoAvailable());
        }
        return state;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    // False when the user's edit brings in nothing that fits.
    bool fit(QString &input, int &pos) const
    {
        const qsizetype limit = lengthLimit(m_box);
        if (m_box->isUndoAvailable())
            return takeEdit(input, pos, limit);
        if (limit > 0 && input.size() > limit) {
            input = cutToLength(input, limit);
            pos = std::min(pos, int(input.size()));
        }
        return true;
    }

    // The user's edit made one line and cut to the room the box has left;
    // false when nothing of what came in fits.
    bool takeEdit(QString &input, int &pos, qsizetype limit) const
    {
        Edit edit = editBetween(m_shown, m_selected.first, m_selected.second, input, pos);
        const bool added = !edit.inserted.text.isEmpty();
        flatten(edit.before);
        flatten(edit.after);
        const qsizetype kept = edit.before.text.size() + edit.after.text.size();
        makeInsertable(edit.inserted, limit > 0 ? limit - kept : -1);
        if (limit > 0 && added && edit.inserted.text.isEmpty() && kept >= limit)
            return false;
        input = edit.before.text + edit.inserted.text + edit.after.text;
        pos = int(edit.before.caret >= 0     ? edit.before.caret
                  : edit.inserted.caret >= 0 ? edit.before.text.size() + edit.inserted.caret
                                             : edit.before.text.size() + edit.inserted.text.size() + edit.after.caret);
        return true;
    }

    void noteSelection()
    {
        // An input method moves the caret before Qt validates what it brought.
        if (m_box->text() != m_shown)
            return;
        m_selected = selectedPart(m_box);
    }

    QLineEdit *m_box;
    QPointer<const QValidator> m_inner;
    mutable QString m_shown;                    // the text before the change being validated
    std::pair<qsizetype, qsizetype> m_selected; // in m_shown, or the caret
    mutable bool m_rewritten = false;
};

bool isOwnBox(const QLineEdit *box)
{
    return !qobject_cast<const QAbstractSpinBox *>(box->parentWidget());
}

void keepOneLine(QLineEdit *box)
{
    if (isOwnBox(box) && !dynamic_cast<const OneLineValidator *>(box->validator()))
        box->setValidator(new OneLineValidator(box));
}

// The room a paste has in `box`: what the box holds less what the paste replaces.
qsizetype roomForPaste(const QLineEdit *box)
{
    const qsizetype limit = lengthLimit(box);
    if (limit <= 0)
        return -1;
    const QString text = box->text();
    const auto [from, to] = selectedPart(box);
    Piece rest{text.left(from) + text.mid(to)};
    flatten(rest);
    return std::max(limit - rest.text.size(), qsizetype(0));
}

bool isPasteKey(const QEvent *event)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->matches(QKeySequence::Paste);
}

// The box a key pressed on `watched` ends in. An editable combo box hands its
// keys to its line edit, and an open list of suggestions to the box it
// completes (its focus proxy), both past this filter.
QLineEdit *typedInto(QObject *watched)
{
    if (auto *combo = qobject_cast<QComboBox *>(watched))
        return combo->lineEdit();
    if (auto *list = qobject_cast<QAbstractItemView *>(watched); list && list->isWindow())
        return qobject_cast<QLineEdit *>(list->focusProxy());
    return qobject_cast<QLineEdit *>(watched);
}

// Fits the validator to every box the user can reach: once it is polished,
// and again when it takes the focus, in case a validator of its own came later.
class OneLineBoxes : public QObject
{
public:
    using QObject::QObject;

    // It sees every event of the application: the cheap test of the type comes first.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::FocusIn && !isPasteKey(event))
            return false;
        QLineEdit *box = type == QEvent::KeyPress ? typedInto(watched) : qobject_cast<QLineEdit *>(watched);
        if (!box || !isOwnBox(box))
            return false;
        if (type != QEvent::KeyPress) {
            keepOneLine(box);
            return false;
        }
        return !box->property(OwnPaste).toBool() && pasteOneLine(box);
    }
};

} // namespace

bool pasteOneLine(QLineEdit *box)
{
    if (box->isReadOnly())
        return false;
    const QString clip = QGuiApplication::clipboard()->text();
    Piece line{clip};
    makeInsertable(line, roomForPaste(box));
    if (line.text == clip)
        return false;
    const bool onlyBreaks = std::all_of(clip.cbegin(), clip.cend(), isBreak);
    if (!line.text.isEmpty() || (onlyBreaks && box->hasSelectedText())) {
        endUndoStep(box);
        box->insert(line.text);
        endUndoStep(box);
    }
    return true;
}

// Moving the caret ends the step, as Qt's own paste does before and after
// its insert: Ctrl+Z then takes back the paste alone, neither the typing
// before it nor the typing after it.
void endUndoStep(QLineEdit *box)
{
    if (box->hasSelectedText() || box->text().isEmpty())
        return; // selecting moved the caret already
    const int caret = box->cursorPosition();
    box->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    box->setCursorPosition(caret);
}

void pasteOwnWay(QLineEdit *box)
{
    box->setProperty(OwnPaste, true);
}

void keepBoxesOneLine(QApplication &app)
{
    app.installEventFilter(new OneLineBoxes(&app));
}

void limitLength(QLineEdit *box, int limit)
{
    box->setProperty(LengthLimit, limit);
    keepOneLine(box);
    if (box->text().size() > limit)
        box->setText(cutToLength(box->text(), limit));
}

} // namespace tamlo::ui
