/*
 * Edits the judge name of one ring. The name is read from the Kruhy table when the dialog is built
 * and written back only when OK is pressed. Cancel, or closing the dialog, leaves the record as it
 * was.
 */
#include "frmjmenorozhodciho.h"

#include "errorguard.h"

#include "database.h"
#include "dialoglayout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmJmenoRozhodciho::frmJmenoRozhodciho(tamlo::Database &db, int ringId, QWidget *parent)
    : QDialog(parent), m_db(db), m_ringId(ringId)
{
    setObjectName(QStringLiteral("frmJmenoRozhodciho"));
    setWindowTitle(QStringLiteral("Jméno rozhodčího"));

    auto *frame = new QGroupBox(QStringLiteral("Jméno rozhodčího"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    m_judge = new QLineEdit(frame);
    m_judge->setObjectName(QStringLiteral("txtRozhodci"));
    frameLayout->addWidget(m_judge);

    const tamlo::ui::OkCancelRow buttons = tamlo::ui::okCancelRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch(1);
    layout->addLayout(buttons.layout);
    // Tab goes from Cancel to OK and on to the name box. Cancel holds the focus at the start.
    setTabOrder(buttons.cancel, buttons.ok);
    setTabOrder(buttons.ok, m_judge);

    tamlo::ui::connectGuarded(buttons.ok, &QPushButton::clicked, this, [this] { save(); });

    tamlo::ui::setFixedClientSize(this, 4095, 2580);
    // When no ring has this ID, the box starts empty.
    if (const auto ring = m_db.selectFirst(QStringLiteral("SELECT JmenoRozhodciho FROM Kruhy WHERE ID = ?"), {ringId}))
        m_judge->setText(ring->text("JmenoRozhodciho"));
    buttons.cancel->setFocus();
}

void frmJmenoRozhodciho::save()
{
    // An empty box stores empty text, not Null.
    QString judge = m_judge->text();
    if (judge.isNull())
        judge = QStringLiteral("");
    // Only the JmenoRozhodciho column of this ring is written.
    m_db.update(QStringLiteral("Kruhy"), m_ringId, {{"JmenoRozhodciho", judge}});
    // Accepting happens after the update, so a failing update leaves the dialog open.
    accept();
}
