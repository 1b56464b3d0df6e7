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
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

enum Column { Owner, Dog, Date, Converted, Printed, Method, Account, Amount, Currency };
enum MenuId { MarkPrinted = 100, MarkNotPrinted = 101 };
constexpr int IdRole = Qt::UserRole + 1;

void showPrinted(QTreeWidgetItem *row, bool printed)
{
    row->setText(Printed, printed ? QStringLiteral("Ano") : QStringLiteral("Ne"));
    row->setIcon(Printed, ui::commandIcon(printed ? QStringLiteral("printed") : QStringLiteral("notprinted")));
}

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
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->headerItem()->setTextAlignment(Converted, Qt::AlignRight | Qt::AlignVCenter);
    m_list->viewport()->installEventFilter(this);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ui::SortListViewByColumn(m_list, column); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(820, 420);
    ui::LoadFormSettings(this);
    ui::guarded(this, [this] { LoadAllPayments(); });
}

// Payments of a dog or an owner that no longer exists are not listed.
void frmPrehledPlateb::LoadAllPayments()
{
    m_list->clear();
    // Rows filled before they join the list, which then takes them in one step.
    QList<QTreeWidgetItem *> items;
    for (const DbRow &row : m_db.select(QStringLiteral(
             "SELECT u.ID AS UID, u.Printed, u.Castka, u.Ucet, u.Datum, u.Kc, u.Uhrada, p.Jmeno AS DogName, "
             "o.Prijmeni, o.Jmeno AS OwnerName, o.Mesto, m.Zkratka "
             "FROM Uhrady u JOIN Psi p ON p.ID = u.ID_Psa JOIN Majitele o ON o.ID = p.MajitelID "
             "LEFT JOIN Meny m ON m.ID = u.Mena ORDER BY p.MajitelID, u.ID"))) {
        const QDateTime when = row.dateTime("Datum");
        auto *item =
            new ui::ListItem({ownerText(row), row.text("DogName"),
                              shortDateTimeText(when),
                              MoneyFormat(row.money("Kc")), QString(), paymentMethodName(row.integer("Uhrada")),
                              row.text("Ucet"), row.money("Castka").toPlainText(), row.text("Zkratka")});
        item->setData(0, IdRole, row.integer("UID"));
        item->setIcon(Owner, ui::commandIcon(QStringLiteral("payments")));
        item->setTextAlignment(Converted, Qt::AlignRight | Qt::AlignVCenter);
        item->setSortValue(Date, when);
        showPrinted(item, row.flag("Printed"));
        items << item;
    }
    m_list->addTopLevelItems(items);
}

// The selected rows, in one step.
void frmPrehledPlateb::MarkSelectedPayments(bool printed)
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedItems();
    Transaction transaction(m_db);
    for (QTreeWidgetItem *row : rows)
        m_db.update(QStringLiteral("Uhrady"), row->data(0, IdRole).toInt(), {{"Printed", printed}});
    transaction.commit();
    for (QTreeWidgetItem *row : rows)
        showPrinted(row, printed);
}

void frmPrehledPlateb::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

// A right release over the list, with rows selected, offers the marks.
bool frmPrehledPlateb::eventFilter(QObject *watched, QEvent *event)
{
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
