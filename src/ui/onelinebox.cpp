#include "onelinebox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace tamlo::ui {

namespace {

bool hasBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Each break becomes one space; the caret keeps its place in the text.
void joinLines(QString &text, int &caret)
{
    QString joined;
    joined.reserve(text.size());
    int newCaret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            if (i + 1 < caret)
                --newCaret;
            ++i;
        }
        joined += (c == u'\r' || c == u'\n') ? QChar(u' ') : c;
    }
    text = joined;
    caret = newCaret;
}

// Sits in front of the box's own validator, if any. Qt validates every
// change of the text before anyone hears of it, so no slot ever sees a break
// the user put in. The undo history tells an edit from the program's
// setText(), which clears it.
class OneLineValidator : public QValidator
{
public:
    explicit OneLineValidator(QLineEdit *box) : QValidator(box), m_box(box), m_inner(box->validator())
    {
        // Qt takes a validator's change for a new text and forgets the edit.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (m_joined)
                m_box->setModified(true);
            m_joined = false;
        });
    }

    State validate(QString &input, int &pos) const override
    {
        if (m_box->isUndoAvailable() && hasBreak(input)) {
            joinLines(input, pos);
            m_joined = true;
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QLineEdit *m_box;
    QPointer<const QValidator> m_inner;
    mutable bool m_joined = false;
};

bool isOwnBox(const QLineEdit *box)
{
    return !qobject_cast<const QAbstractSpinBox *>(box->parentWidget());
}

// Fits the validator to every box the user can reach: once it is polished,
// and again when it takes the focus, in case a validator of its own came later.
class OneLineBoxes : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::FocusIn) {
            auto *box = qobject_cast<QLineEdit *>(watched);
            if (box && isOwnBox(box) && !dynamic_cast<const OneLineValidator *>(box->validator()))
                box->setValidator(new OneLineValidator(box));
        }
        return false;
    }
};

} // namespace

void keepBoxesOneLine(QApplication &app)
{
    app.installEventFilter(new OneLineBoxes(&app));
}

} // namespace tamlo::ui
