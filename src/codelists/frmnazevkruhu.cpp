/*
 * Renames one ring. The name is stored in Kruhy and, when a tree node was passed, copied onto
 * column 0 of that node. OK stays disabled while the box is empty, and save() checks this again.
 * The size and place are restored from the saved settings and saved again on every close.
 */
#include "frmnazevkruhu.h"

#include "errorguard.h"

#include "database.h"
#include "dialoglayout.h"
#include "formsettings.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

frmNazevKruhu::frmNazevKruhu(tamlo::Database &db, QTreeWidgetItem *ringNode, int ringId, QWidget *parent)
    : QDialog(parent), m_db(db), m_node(ringNode), m_ringId(ringId)
{
    setObjectName(QStringLiteral("frmNazevKruhu"));
    setWindowTitle(QStringLiteral("Název kruhu"));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("Název kruhu"), frame));
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("txtName"));
    frameLayout->addWidget(m_name);
    frameLayout->addStretch(1);

    const tamlo::ui::OkCancelColumn buttons = tamlo::ui::okCancelColumn(this);
    m_ok = buttons.ok;
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons.layout);

    // Keeps OK in step with every edit, so an empty name cannot be confirmed.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    tamlo::ui::connectGuarded(m_ok, &QPushButton::clicked, this, [this] { save(); });

    tamlo::ui::setFixedClientSize(this, 6105, 2025);
    tamlo::ui::LoadFormSettings(this);
    // A null node is allowed: the box then starts empty and only the database is updated.
    if (m_node)
        m_name->setText(m_node->text(0));
    // Needed once by hand, as setText on an unchanged empty box sends no textChanged.
    m_ok->setEnabled(!m_name->text().isEmpty());
    m_name->setFocus();
}

void frmNazevKruhu::save()
{
    const QString name = m_name->text();
    // A second check in case save() runs while the text is empty.
    if (name.isEmpty())
        return;
    m_db.update(QStringLiteral("Kruhy"), m_ringId, {{"Nazev", name}});
    // The node is updated only after the database write has succeeded.
    if (m_node)
        m_node->setText(0, name);
    accept();
}

void frmNazevKruhu::done(int result)
{
    tamlo::ui::SaveFormSettings(this);
    QDialog::done(result);
}
