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

    auto *cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setTabOrder(cancel, ok);
    setTabOrder(ok, m_judge);

    tamlo::ui::connectGuarded(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    tamlo::ui::setFixedClientSize(this, 4095, 2580);
    if (const auto ring = m_db.selectFirst(QStringLiteral("SELECT JmenoRozhodciho FROM Kruhy WHERE ID = ?"), {ringId}))
        m_judge->setText(ring->text("JmenoRozhodciho"));
    cancel->setFocus();
}

void frmJmenoRozhodciho::save()
{
    // An empty box stores empty text, not Null.
    QString judge = m_judge->text();
    if (judge.isNull())
        judge = QStringLiteral("");
    m_db.update(QStringLiteral("Kruhy"), m_ringId, {{"JmenoRozhodciho", judge}});
    accept();
}
