/*
 * Edits one owner's name, address, phone, e-mail and country. The constructor builds the boxes,
 * LoadOwner fills them from the Majitele row of the ID taken at construction, and OK runs
 * SaveOwner, which writes them back and closes. m_loaded is set only by a successful load; it
 * gates saving, so a window without an owner writes nothing.
 */
#include "frmeditman.h"

#include "database.h"
#include "dialoglayout.h"
#include "errorguard.h"
#include "formsettings.h"
#include "messages.h"
#include "postalcode.h"
#include "sharedstate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace tamlo;

namespace {

// Indexes into m_items and numbers the boxes' object names; the form shows Country right after
// PostalCode whatever its index.
enum Item { Name = 0, Street = 1, Town = 2, PostalCode = 3, Phone = 4, Email = 5, Country = 6 };

// Shown for an owner with no stored e-mail, and saved back as an empty value.
const QString NoEmail = QStringLiteral("@");

} // namespace

// The owner ID is read from the shared state once, so a later change there does not move this
// window to another owner.
frmEditMan::frmEditMan(Database &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_ownerId(sharedState().CurrentOwnerID)
{
    setObjectName(QStringLiteral("frmEditMan"));
    setWindowTitle(QStringLiteral("Majitel"));
    auto *form = new QFormLayout;
    const QList<std::pair<Item, const char *>> rows = {{Name, "Jméno"},       {Street, "Ulice"},  {Town, "Město"},
                                                       {PostalCode, "PSČ"},   {Country, "Stát"},  {Phone, "Telefon"},
                                                       {Email, "E-mail"}};
    for (const auto &[item, caption] : rows) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtItem%1").arg(int(item)));
        m_items[item] = box;
        form->addRow(QString::fromUtf8(caption), box);
    }
    m_items[PostalCode]->setMaximumWidth(80);
    const ui::OkCancelColumn buttons = ui::okCancelColumn(this);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons.layout);
    ui::connectGuarded(buttons.ok, &QPushButton::clicked, this, [this] { SaveOwner(); });
    ui::setFixedClientSize(this, 6000, 3300);
    ui::guarded(this, [this] { LoadOwner(); });
    // A window whose owner could not be read closes without writing anything.
    if (!m_loaded) {
        buttons.ok->setEnabled(false);
        // Queued, so the reject runs once the event loop turns, after the constructor has
        // returned.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void frmEditMan::LoadOwner()
{
    ui::LoadFormSettings(this);
    const std::optional<DbRow> owner = m_db.selectFirst(
        QStringLiteral("SELECT Jmeno, Ulice, Mesto, PSC, Stat, Telefon, Email FROM Majitele WHERE ID = ?"), {m_ownerId});
    if (!owner) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Majitel nebyl nalezen."));
        return;
    }
    m_items[Name]->setText(owner->text("Jmeno"));
    m_items[Street]->setText(owner->text("Ulice"));
    m_items[Town]->setText(owner->text("Mesto"));
    // A null postal code leaves the box empty rather than formatting a number.
    m_items[PostalCode]->setText(owner->isNull("PSC") ? QString() : formatPostalCode(owner->integer("PSC")));
    m_items[Country]->setText(owner->text("Stat"));
    m_items[Phone]->setText(owner->text("Telefon"));
    m_items[Email]->setText(owner->text("Email").isEmpty() ? NoEmail : owner->text("Email"));
    m_loaded = true;
}

void frmEditMan::SaveOwner()
{
    if (!m_loaded)
        return;
    QString typedCode;
    // The parsed code's text is written back even when parsing fails; the dialog then stays open
    // with the error.
    const std::optional<int> postalCode = parsePostalCode(m_items[PostalCode]->text(), &typedCode);
    m_items[PostalCode]->setText(typedCode);
    if (!postalCode) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Chyba v zadání PSČ"));
        return;
    }
    // Trimmed before the comparison, so " @ " also counts as no address.
    const QString email = m_items[Email]->text().trimmed();
    const int stored = m_db.update(QStringLiteral("Majitele"), m_ownerId,
                {{"Jmeno", m_items[Name]->text().trimmed()},
                 {"Ulice", m_items[Street]->text().trimmed()},
                 {"Mesto", m_items[Town]->text().trimmed()},
                 {"PSC", *postalCode},
                 {"Telefon", m_items[Phone]->text().trimmed()},
                 {"Email", email == NoEmail ? QString() : email},
                 {"Stat", m_items[Country]->text().trimmed()}});
    // No row updated means the owner is gone; the dialog stays open.
    if (stored == 0) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Majitel nebyl nalezen."));
        return;
    }
    accept();
}

void frmEditMan::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
