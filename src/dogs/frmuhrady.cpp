/*
 * Lists the payments of one dog or, when PaymentsOwnerID was nonzero at construction, of every dog
 * of that owner, with an extra dog column. Both IDs are read from the shared state once, in the
 * constructor. Each row keeps its payment ID under IdRole in column 0. DeletePayment removes the
 * picked payment from Uhrady and then its row. ReceivePayment points CurrentDogID at the chosen
 * dog, runs frmPlatba and reloads the whole list.
 */
#include "frmuhrady.h"

#include "commands.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "fees.h"
#include "formsettings.h"
#include "helpers.h"
#include "listsort.h"
#include "messages.h"
#include "popupmenu.h"
#include "reportlist.h"
#include "sharedstate.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

constexpr int IdRole = Qt::UserRole + 1;

// Ends with a space so that a WHERE clause can be appended. The LEFT JOIN keeps payments whose
// currency is gone, with a NULL Zkratka.
const QString PaymentColumns = QStringLiteral(
    "SELECT u.ID, u.Castka, u.Datum, u.Kc, u.Uhrada, u.Ucet, m.Zkratka, p.Jmeno AS Dog "
    "FROM Uhrady u JOIN Psi p ON p.ID = u.ID_Psa LEFT JOIN Meny m ON m.ID = u.Mena ");

} // namespace

frmUhrady::frmUhrady(Database &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_ownerId(sharedState().PaymentsOwnerID), m_dogId(sharedState().CurrentDogID)
{
    setObjectName(QStringLiteral("frmUhrady"));
    ui::makeSizable(this);
    QStringList headers = {QStringLiteral("Částka"), QStringLiteral("Datum"),
                           QStringLiteral("Částka v ") + sharedState().MainCurrencyAbbrev,
                           QStringLiteral("Způsob úhrady"), QStringLiteral("Číslo účtu")};
    if (m_ownerId != 0)
        headers.insert(1, QStringLiteral("Pes"));
    m_list = ui::reportList(this, QStringLiteral("lvwUhrady"), headers);
    // The exhibitor's list has a column more: its widths are its own.
    if (m_ownerId != 0)
        ui::setLayoutName(m_list, QStringLiteral("lvwUhradyVystavovatele"));
    m_list->installEventFilter(this);

    auto *remove = new QPushButton(QStringLiteral("Smazat"), this);
    remove->setObjectName(QStringLiteral("cmdDelete"));
    auto *receive = new QPushButton(QStringLiteral("Příjem platby"), this);
    receive->setObjectName(QStringLiteral("cmdPlatba"));
    // Stays disabled when frmPlatba is not available.
    receive->setEnabled(ui::Dialogs::isAvailable(QStringLiteral("frmPlatba")));
    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(receive);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    ui::connectGuarded(remove, &QPushButton::clicked, this, [this] { DeletePayment(); });
    ui::connectGuarded(receive, &QPushButton::clicked, this, [this] { ReceivePayment(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(640, 360);
    ui::LoadFormSettings(this);
    // The converted amount's column: 3 with the dog column, 2 without.
    m_list->headerItem()->setTextAlignment(m_ownerId != 0 ? 3 : 2, Qt::AlignRight | Qt::AlignVCenter);
    ui::guarded(this, [this] { LoadPayments(); });
}

// By dog in stored order, each dog's payments oldest first.
void frmUhrady::LoadPayments()
{
    m_list->clear();
    if (m_ownerId != 0) {
        // A missing owner gives a title without a name, but its payments are still listed.
        const auto owner = m_db.selectFirst(QStringLiteral("SELECT Jmeno FROM Majitele WHERE ID = ?"), {m_ownerId});
        setWindowTitle(QStringLiteral("Seznam plateb vystavovatele ") + (owner ? owner->text("Jmeno") : QString()));
        // Ordering by p.ID keeps each dog's payments together.
        for (const DbRow &payment : m_db.select(PaymentColumns + QStringLiteral("WHERE p.MajitelID = ? "
                                                                               "ORDER BY p.ID, u.Datum, u.ID"),
                                                {m_ownerId}))
            addRow(payment);
        return;
    }
    const auto dog = m_db.selectFirst(QStringLiteral("SELECT Jmeno FROM Psi WHERE ID = ?"), {m_dogId});
    setWindowTitle(QStringLiteral("Seznam plateb za psa ") + (dog ? dog->text("Jmeno") : QString()));
    for (const DbRow &payment :
         m_db.select(PaymentColumns + QStringLiteral("WHERE u.ID_Psa = ? ORDER BY u.Datum, u.ID"), {m_dogId}))
        addRow(payment);
}

// A currency deleted since leaves the amount's text empty; the rest is shown.
void frmUhrady::addRow(const DbRow &payment)
{
    QStringList cells;
    // A NULL abbreviation blanks the whole amount cell, number included.
    cells << (payment.isNull("Zkratka") ? QString()
                                        : payment.money("Castka").toPlainText() + u' ' + payment.text("Zkratka"));
    if (m_ownerId != 0)
        cells << payment.text("Dog");
    const QDateTime when = payment.dateTime("Datum");
    cells << shortDateTimeText(when)
          << MoneyFormat(payment.money("Kc")) << paymentMethodName(payment.integer("Uhrada")) << payment.text("Ucet");
    // Passing m_list makes the row join the list at once.
    auto *row = new ui::ListItem(m_list, cells);
    row->setData(0, IdRole, payment.integer("ID"));
    row->setIcon(0, ui::commandIcon(QStringLiteral("payments")));
    row->setTextAlignment(m_ownerId != 0 ? 3 : 2, Qt::AlignRight | Qt::AlignVCenter);
}

void frmUhrady::DeletePayment()
{
    // The row the user picked; the list's current row alone is not a choice.
    const QList<QTreeWidgetItem *> picked = m_list->selectedItems();
    // With nothing selected, even a current row, nothing is deleted and no question is asked.
    if (picked.isEmpty())
        return;
    // Only the first selected row is deleted, however many are selected.
    QTreeWidgetItem *row = picked.first();
    if (ui::Messages::question(this, windowTitle(), QStringLiteral("Skutečně smazat platbu?"),
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok)
        return;
    // The database row is removed first; the list row goes only after that call returns.
    m_db.deleteById(QStringLiteral("Uhrady"), row->data(0, IdRole).toInt());
    delete row;
}

// An exhibitor's payment is for the one dog, or for the dog chosen from a menu of them.
void frmUhrady::ReceivePayment()
{
    int dog = m_dogId;
    if (m_ownerId != 0) {
        QList<ui::MenuItem> dogs;
        for (const DbRow &row : m_db.select(
                 QStringLiteral("SELECT ID, Jmeno FROM Psi WHERE MajitelID = ? ORDER BY Jmeno COLLATE CZ, ID"),
                 {m_ownerId}))
            dogs << ui::MenuItem::action(row.integer("ID"), row.text("Jmeno"));
        // An owner without dogs gets no menu and no payment dialog.
        if (dogs.isEmpty())
            return;
        // A single dog is taken without a menu. Otherwise the menu answers a dog ID, and any
        // answer of zero or below ends here.
        dog = dogs.size() == 1 ? dogs.first().id : ui::PopupMenus::exec(this, dogs, QCursor::pos());
        if (dog <= 0)
            return;
    }
    // frmPlatba reads CurrentDogID when it is constructed; the value stays changed after it
    // closes.
    sharedState().CurrentDogID = dog;
    ui::Dialogs::run(QStringLiteral("frmPlatba"), this);
    // Reloads whether or not a payment was saved.
    LoadPayments();
}

void frmUhrady::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool frmUhrady::eventFilter(QObject *watched, QEvent *event)
{
    // The Delete key is consumed here so the list does not handle it as well.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { DeletePayment(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
