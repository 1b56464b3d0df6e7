/*
 * Lists every owner with address, number of dogs, fees, payments and balance, and shows the totals
 * for all owners in the status bar. LoadExhibitorList computes every dog's fees once and sums them
 * per owner, while showPayments recomputes a single row after that owner's payments dialog closes.
 * Through the event filter, the Delete key removes an owner that has no dogs, and a right click on
 * a row opens a menu of its dogs and payments. Choosing a dog selects it in the ShowTree and
 * closes this dialog; a double click edits the owner.
 */
#include "frmvystavovatele.h"

#include "balance.h"
#include "commands.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "fees.h"
#include "formsettings.h"
#include "listsort.h"
#include "messages.h"
#include "popupmenu.h"
#include "postalcode.h"
#include "recorduses.h"
#include "reportlist.h"
#include "sharedstate.h"
#include "showtree.h"
#include "waitcursor.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// The order matches the header names in the constructor.
enum Column { Name, Street, Town, PostalCode, Country, Phone, Email, Dogs, Fees, Paid, Balance };
constexpr int IdRole = Qt::UserRole + 1;
// Negative, so it cannot clash with the dog IDs; ShowExhibitorMenu treats any positive answer as a
// dog.
constexpr int ShowPaymentsId = -3; // in the owner's dogs menu, whose other items answer dog IDs
const QString Caption = QStringLiteral("Vystavovatelé");

// When no colour applies, the foreground is cleared so that a colour from an earlier fill does not
// remain.
void colourBalance(QTreeWidgetItem *row, Money balance, ui::BalanceReader reader)
{
    if (const std::optional<QColor> colour = ui::balanceColour(balance, reader))
        row->setForeground(Balance, *colour);
    else
        row->setData(Balance, Qt::ForegroundRole, QVariant());
}

// The owner's fees, payments and balance; cells left empty when they lie beyond the money range.
void showMoney(QTreeWidgetItem *row, const FeeTotals &owner, ui::BalanceReader reader)
{
    // When amounts is empty, all three cells are blanked and any balance colour already on the row
    // stays.
    const std::optional<FeeTotals::Amounts> amounts = owner.amounts();
    row->setText(Fees, amounts ? MoneyFormat(amounts->Price) : QString());
    row->setText(Paid, amounts ? MoneyFormat(amounts->Paid) : QString());
    row->setText(Balance, amounts ? MoneyFormat(amounts->Balance) : QString());
    if (amounts)
        colourBalance(row, amounts->Balance, reader);
}

} // namespace

frmVystavovatele::frmVystavovatele(Database &db, ShowTree &tree, QWidget *parent)
    : QDialog(parent), m_db(db), m_tree(tree)
{
    setObjectName(QStringLiteral("frmVystavovatele"));
    setWindowTitle(Caption);
    ui::makeSizable(this);
    m_list = ui::reportList(this, QStringLiteral("lvwList"),
                            {QStringLiteral("Jméno"), QStringLiteral("Ulice"), QStringLiteral("Město"),
                             QStringLiteral("PSČ"), QStringLiteral("Stát"), QStringLiteral("Telefon"),
                             QStringLiteral("Email"), QStringLiteral("Psů"), QStringLiteral("Poplatky celkem"),
                             QStringLiteral("Zaplaceno"), QStringLiteral("Bilance")});
    for (int column : {Fees, Paid, Balance})
        m_list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    ui::makeSortable(m_list);
    // The list itself gets the key presses and its viewport the mouse releases; eventFilter tells
    // them apart.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sb"));
    status->setSizeGripEnabled(false);
    m_count = new QLabel(status);
    m_totals = new QLabel(status);
    m_working = new QLabel(QStringLiteral("Pracuji..."), status);
    m_progress = new QProgressBar(status);
    m_progress->setObjectName(QStringLiteral("pbMain"));
    status->addWidget(m_count);
    status->addWidget(m_totals, 1);
    status->addPermanentWidget(m_working);
    status->addPermanentWidget(m_progress);
    ui::addEscapeButton(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addWidget(status);
    ui::connectGuarded(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { EditExhibitor(); });

    resize(900, 460);
    ui::openWideEnough(m_list);
    ui::LoadFormSettings(this);
    sharedState().DogChosenInList = false;
    ui::guarded(this, [this] { LoadExhibitorList(); });
}

void frmVystavovatele::showAddress(QTreeWidgetItem *row, const DbRow &owner)
{
    row->setText(Name, owner.text("Jmeno"));
    row->setText(Street, owner.text("Ulice"));
    row->setText(Town, owner.text("Mesto"));
    row->setText(PostalCode, owner.isNull("PSC") ? QString() : formatPostalCode(owner.integer("PSC")));
    row->setText(Country, owner.text("Stat"));
    row->setText(Phone, owner.text("Telefon"));
    row->setText(Email, owner.text("Email"));
}

// The hourglass and the progress show while the figures are computed.
void frmVystavovatele::LoadExhibitorList()
{
    const ui::WaitCursor busy;
    // The list stays hidden while it is cleared and refilled, and only the working label and
    // progress bar show.
    m_list->hide();
    m_working->show();
    m_progress->show();
    m_list->clear();
    const QList<DbRow> owners = m_db.select(QStringLiteral("SELECT * FROM Majitele ORDER BY Jmeno COLLATE CZ, ID"));
    m_count->setText(QStringLiteral("Celkem %1 vystavovatelů.").arg(owners.size()));
    // One step for each owner.
    m_progress->setMaximum(int(owners.size()) + 1);
    // Every dog's figures at once; the rows join the list when they are filled.
    const QHash<int, DogFees> fees = ComputeFeesOfAllDogs(m_db);
    // Built once from all dogs, so each owner's dogs are found without a query per owner.
    QHash<int, QList<int>> dogsOfOwner;
    for (const DbRow &dog : m_db.select(QStringLiteral("SELECT ID, MajitelID FROM Psi")))
        dogsOfOwner[dog.integer("MajitelID")] << dog.integer("ID");
    FeeTotals all;
    int position = 0;
    QList<QTreeWidgetItem *> rows;
    rows.reserve(owners.size());
    for (const DbRow &owner : owners) {
        auto *row = new ui::ListItem();
        rows << row;
        row->setData(0, IdRole, owner.integer("ID"));
        row->setIcon(0, ui::commandIcon(QStringLiteral("exhibitors")));
        showAddress(row, owner);
        FeeTotals totals;
        const QList<int> dogs = dogsOfOwner.value(owner.integer("ID"));
        for (const int dog : dogs)
            totals.add(fees.value(dog));
        row->setText(Dogs, QString::number(dogs.size()));
        showMoney(row, totals, ui::BalanceReader::ExhibitorListFill);
        for (int column : {Fees, Paid, Balance})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        // all sums every owner's totals for the status bar and the range check below.
        all.add(totals);
        m_progress->setValue(++position);
    }
    m_list->addTopLevelItems(rows);
    m_totals->setText(FeeTotalsText(all));
    m_working->hide();
    m_progress->hide();
    m_list->show();
    // The warning is shown when the grand total leaves the money range, even if every single row
    // is within it.
    if (!all.amounts())
        ui::Messages::warning(this, Caption, AmountsOutOfRangeText());
}

// The row shows the address as stored after the editor, saved or not.
void frmVystavovatele::EditExhibitor()
{
    // Acts on the current row, which is the double-clicked one.
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    const int ownerId = row->data(0, IdRole).toInt();
    // The editor reads the owner from CurrentOwnerID, so it is set first.
    sharedState().CurrentOwnerID = ownerId;
    ui::Dialogs::run(QStringLiteral("frmEditMan"), this);
    // Only the address is refreshed; fees are not recomputed. If the owner is gone, the row is
    // left as it was.
    if (const auto owner = m_db.selectFirst(QStringLiteral("SELECT * FROM Majitele WHERE ID = ?"), {ownerId}))
        showAddress(row, *owner);
}

void frmVystavovatele::DeleteExhibitor()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    const int ownerId = row->data(0, IdRole).toInt();
    // Counted in the database at this moment, not taken from the list's Dogs column.
    const int dogs = dogsOfOwner(m_db, ownerId);
    if (dogs > 0) {
        ui::Messages::error(this, Caption,
                            QStringLiteral("Tuto osobu není možno smazat, protože má přihlášené psy (%1)").arg(dogs));
        return;
    }
    // Only Yes deletes; No and Cancel both leave the owner.
    if (ui::Messages::question(this, Caption, QStringLiteral("Skutečně smazat?"),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    m_db.deleteById(QStringLiteral("Majitele"), ownerId);
    delete row;
}

// The exhibitor's dogs ("P" or "F" and the name) and its payments.
void frmVystavovatele::ShowExhibitorMenu(QTreeWidgetItem *row)
{
    const int ownerId = row->data(0, IdRole).toInt();
    QList<ui::MenuItem> items;
    for (const DbRow &dog : m_db.select(
             QStringLiteral("SELECT ID, Jmeno, PohlaviPes FROM Psi WHERE MajitelID = ? ORDER BY Jmeno COLLATE CZ, ID"),
             {ownerId}))
        items << ui::MenuItem::action(dog.integer("ID"),
                                      (dog.flag("PohlaviPes") ? QStringLiteral("P ") : QStringLiteral("F ")) +
                                          dog.text("Jmeno"));
    items << ui::MenuItem::separatorItem()
          << ui::MenuItem::action(ShowPaymentsId, QStringLiteral("Zobrazit platby"),
                                  ui::Dialogs::isAvailable(QStringLiteral("frmUhrady")));
    const int chosen = ui::PopupMenus::exec(this, items, QCursor::pos());
    if (chosen == ShowPaymentsId) {
        sharedState().PaymentsOwnerID = ownerId;
        ui::Dialogs::run(QStringLiteral("frmUhrady"), this);
        // Payments may have been added or deleted in frmUhrady, so this owner's row is recomputed.
        showPayments(row);
        m_list->setFocus();
    } else if (chosen > 0) {
        QTreeWidgetItem *node = m_tree.dogNode(chosen);
        if (!node)
            return; // the tree does not show that dog: the list stays
        // The dog is selected in the tree before this dialog closes, and focus then goes to the
        // tree.
        m_tree.selectNode(node);
        accept();
        m_tree.setFocus();
    }
}

// The owner's figures afresh: its payments have changed.
void frmVystavovatele::showPayments(QTreeWidgetItem *row)
{
    FeeTotals owner;
    // Queries only this owner's dogs, computing each one's fees separately.
    for (const DbRow &dog :
         m_db.select(QStringLiteral("SELECT ID FROM Psi WHERE MajitelID = ?"), {row->data(0, IdRole).toInt()}))
        owner.add(ComputeDogFees(m_db, dog.integer("ID")));
    // Passes a different BalanceReader from the full fill, so the colouring may differ between the
    // two.
    showMoney(row, owner, ui::BalanceReader::ExhibitorListRecompute);
}

void frmVystavovatele::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool frmVystavovatele::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { DeleteExhibitor(); });
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // itemAt takes viewport coordinates, which is what the event carries because the filter is
        // on the viewport. A release away from any row opens no menu, and the event is passed on
        // either way.
        if (mouse->button() == Qt::RightButton)
            if (QTreeWidgetItem *row = m_list->itemAt(mouse->position().toPoint()))
                ui::guarded(this, [this, row] { ShowExhibitorMenu(row); });
    }
    return QDialog::eventFilter(watched, event);
}
