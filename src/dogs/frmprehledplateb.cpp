/*
 * Lists every payment together with its dog, the dog's owner and the currency, and lets the
 * selected rows be marked as printed or not printed from a right-click menu. LoadAllPayments
 * builds PaymentItem rows, each keeping its payment ID, its date-time for sorting and the printed
 * flag. MarkSelectedPayments writes the flag for all the selected rows in one transaction and
 * updates the rows only after the commit. The viewport's event filter is what opens the menu.
 */
#include "frmprehledplateb.h"

#include "commands.h"
#include "database.h"
#include "errorguard.h"
#include "fees.h"
#include "formsettings.h"
#include "helpers.h"
#include "listsort.h"
#include "popupmenu.h"
#include "reportlist.h"
#include "sharedstate.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// The order matches the header names in the constructor and the texts passed to PaymentItem.
enum Column { Owner, Dog, Date, Converted, Printed, Method, Account, Amount, Currency };
// Any other answer from the menu, including a dismissed menu, marks nothing.
enum MenuId { MarkPrinted = 100, MarkNotPrinted = 101 };

// A payment's row. What is the same for every row (icons, alignment) or needed only to sort or save
// is answered from members instead of being stored in each row: the list holds thousands.
class PaymentItem : public ui::ListItem
{
public:
    // texts come in Column order; the Printed text is overwritten by setPrinted, so the caller
    // passes an empty string there.
    PaymentItem(const QStringList &texts, int id, const QDateTime &when, bool printed)
        : ui::ListItem(texts), m_id(id), m_when(when)
    {
        setPrinted(printed);
    }

    int id() const { return m_id; }

    void setPrinted(bool printed)
    {
        m_printed = printed;
        // The text and the icon answered by data both follow m_printed, so both change together.
        setText(Printed, printed ? QStringLiteral("Ano") : QStringLiteral("Ne"));
    }

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DecorationRole && column == Owner)
            return icon(QStringLiteral("payments"));
        if (role == Qt::DecorationRole && column == Printed)
            return icon(m_printed ? QStringLiteral("printed") : QStringLiteral("notprinted"));
        if (role == Qt::TextAlignmentRole && column == Converted)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Sorting by date uses the stored QDateTime, not the short display text.
        if (role == SortValueRole && column == Date)
            return m_when;
        return ui::ListItem::data(column, role);
    }

private:
    // Looked up on each request rather than kept in the row.
    static QVariant icon(const QString &name) { return ui::commandIcon(name); }

    int m_id;
    QDateTime m_when;
    bool m_printed = false;
};

QString ownerText(const DbRow &row)
{
    return ownerWithTown(row.text("Prijmeni"), row.text("OwnerName"), row.text("Mesto"));
}

} // namespace

frmPrehledPlateb::frmPrehledPlateb(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmPrehledPlateb"));
    setWindowTitle(QStringLiteral("Přehled plateb"));
    ui::makeSizable(this);
    // The header names Kč whatever the main currency: the values say which it is.
    m_list =
        ui::reportList(this, QStringLiteral("lvwUhrady"),
                       {QStringLiteral("Jméno"), QStringLiteral("Jméno psa"), QStringLiteral("Datum"),
                        QStringLiteral("Částka v Kč"), QStringLiteral("Vytištěno"), QStringLiteral("Způsob úhrady"),
                        QStringLiteral("Číslo účtu"), QStringLiteral("Částka"), QStringLiteral("Měna")});
    // Lets several rows be marked in one step.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->headerItem()->setTextAlignment(Converted, Qt::AlignRight | Qt::AlignVCenter);
    // Mouse events arrive at the viewport, not the tree widget itself, so the filter watches the
    // viewport.
    m_list->viewport()->installEventFilter(this);
    ui::makeSortable(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(820, 420);
    ui::openWideEnough(m_list);
    ui::LoadFormSettings(this);
    ui::guarded(this, [this] { LoadAllPayments(); });
}

// Payments of a dog or an owner that no longer exists are not listed.
void frmPrehledPlateb::LoadAllPayments()
{
    m_list->clear();
    // Rows filled before they join the list, which then takes them in one step.
    QList<QTreeWidgetItem *> items;
    // The LEFT JOIN keeps payments whose currency has been deleted, with an empty Zkratka cell.
    // Rows are ordered by owner and then by payment ID until the user sorts a column.
    for (const DbRow &row : m_db.select(QStringLiteral(
             "SELECT u.ID AS UID, u.Printed, u.Castka, u.Ucet, u.Datum, u.Kc, u.Uhrada, p.Jmeno AS DogName, "
             "o.Prijmeni, o.Jmeno AS OwnerName, o.Mesto, m.Zkratka "
             "FROM Uhrady u JOIN Psi p ON p.ID = u.ID_Psa JOIN Majitele o ON o.ID = p.MajitelID "
             "LEFT JOIN Meny m ON m.ID = u.Mena ORDER BY p.MajitelID, u.ID"))) {
        const QDateTime when = row.dateTime("Datum");
        items << new PaymentItem({ownerText(row), row.text("DogName"), shortDateTimeText(when),
                                  MoneyFormat(row.money("Kc")), QString(), paymentMethodName(row.integer("Uhrada")),
                                  row.text("Ucet"), row.money("Castka").toPlainText(), row.text("Zkratka")},
                                 row.integer("UID"), when, row.flag("Printed"));
    }
    m_list->addTopLevelItems(items);
}

// The selected rows, in one step.
void frmPrehledPlateb::MarkSelectedPayments(bool printed)
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedItems();
    // If an update fails, control never reaches the loop over the rows, so the rows keep their old
    // marks.
    Transaction transaction(m_db);
    for (QTreeWidgetItem *row : rows)
        m_db.update(QStringLiteral("Uhrady"), static_cast<PaymentItem *>(row)->id(), {{"Printed", printed}});
    transaction.commit();
    for (QTreeWidgetItem *row : rows)
        static_cast<PaymentItem *>(row)->setPrinted(printed);
}

void frmPrehledPlateb::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

// A right release over the list, with rows selected, offers the marks.
bool frmPrehledPlateb::eventFilter(QObject *watched, QEvent *event)
{
    // Only a right-button release over the viewport with at least one selected row opens the menu;
    // the event is passed on either way.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && !m_list->selectedItems().isEmpty()) {
        const int chosen =
            ui::PopupMenus::exec(this,
                                 {ui::MenuItem::action(MarkPrinted, QStringLiteral("Označit jako vytištěné")),
                                  ui::MenuItem::action(MarkNotPrinted, QStringLiteral("Označit jako nevytištěné"))},
                                 QCursor::pos());
        if (chosen == MarkPrinted || chosen == MarkNotPrinted)
            ui::guarded(this, [&] { MarkSelectedPayments(chosen == MarkPrinted); });
    }
    return QDialog::eventFilter(watched, event);
}
