/*
 * Renames a breed record: its Czech name and its original name. The record ID is taken from the
 * shared EditBreedID when the dialog is built, so the caller must set it first. On OK the Czech
 * name is checked and both names are written, and the main tree is flagged for a rebuild. A
 * refused name keeps the dialog open with the focus on the name box.
 */
#include "frmnoveplemeno.h"

#include "breednames.h"
#include "database.h"
#include "dialoglayout.h"
#include "errorguard.h"
#include "formsettings.h"
#include "messages.h"
#include "sharedstate.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tamlo;

frmNovePlemeno::frmNovePlemeno(Database &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_breedId(sharedState().EditBreedID)
{
    setObjectName(QStringLiteral("frmNovePlemeno"));
    setWindowTitle(QStringLiteral("Přejmenovat plemeno"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtPlemenoName"));
    m_originalName = new QLineEdit(this);
    m_originalName->setObjectName(QStringLiteral("txtPlemenoNameOrig"));
    auto *names = new QVBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("Český název"), this));
    names->addWidget(m_name);
    names->addSpacing(12);
    names->addWidget(new QLabel(QStringLiteral("Originální název"), this));
    names->addWidget(m_originalName);
    names->addStretch(1);

    const ui::OkCancelColumn buttons = ui::okCancelColumn(this);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(names, 1);
    layout->addLayout(buttons.layout);
    ui::connectGuarded(buttons.ok, &QPushButton::clicked, this, [this] { save(); });
    // Tab goes Czech name, Cancel, OK, then the original name.
    setTabOrder(m_name, buttons.cancel);
    setTabOrder(buttons.cancel, buttons.ok);
    setTabOrder(buttons.ok, m_originalName);

    ui::setFixedClientSize(this, 5250, 2235);
    // The layout is restored but never saved: the dialog always opens where it was first put.
    ui::LoadFormSettings(this);
    // When the ID matches no record, both boxes start empty.
    if (const auto breed = m_db.selectFirst(QStringLiteral("SELECT Nazev, NazevOrig FROM Plemena WHERE ID = ?"),
                                            {m_breedId})) {
        m_name->setText(breed->text("Nazev"));
        m_originalName->setText(breed->text("NazevOrig"));
    }
    m_name->setFocus();
}

void frmNovePlemeno::refuse(const QString &text)
{
    // Uses the dialog's own title as the caption of the error box.
    ui::Messages::error(this, windowTitle(), text);
}

// Both names are stored trimmed; the Czech one must be there and be no other breed's.
void frmNovePlemeno::save()
{
    const QString name = m_name->text().trimmed();
    // Any non-empty text returned is the refusal. The record's own ID is passed in so the check
    // can leave the record out of its comparison.
    if (const QString refusal = breedNameRefusal(m_db, name, m_breedId); !refusal.isEmpty()) {
        refuse(refusal);
        m_name->setFocus();
        return;
    }
    m_db.update(QStringLiteral("Plemena"), m_breedId,
                {{"Nazev", name}, {"NazevOrig", m_originalName->text().trimmed()}});
    // Set only after a successful write, so a refused or failed save does not ask the main window
    // to rebuild.
    sharedState().RefreshMainTree = true;
    accept();
}
