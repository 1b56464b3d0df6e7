/*
 * Runs the currency page of the settings dialog: a flat list filled from the Meny table, with the
 * main currency's row in bold. Each row keeps its key, "C" followed by the currency ID, as user
 * data in the name column. Adding and editing set the shared EditCurrencyID and run the editor
 * dialog, then emit editorClosed so the owner refills the list. Only after that is the edited row
 * found again by its key. Deleting works on the selected row, and it is refused while any payment
 * uses the currency.
 */
#include "currencypage.h"

#include "recorduses.h"
#include "reportlist.h"

#include "errorguard.h"

#include "commands.h"
#include "currency.h"
#include "database.h"
#include "dialogs.h"
#include "messages.h"
#include "sharedstate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString Title = QStringLiteral("Nastavení");
// The key is stored only in the name column, so keyOf and rowByKey always read that column.
constexpr int KeyRole = Qt::UserRole;
enum Column { NameColumn, AbbreviationColumn, RateColumn, ColumnCount };


QString keyOf(const QTreeWidgetItem *row)
{
    return row->data(NameColumn, KeyRole).toString();
}

// Drops the leading "C" of the key, so "C12" gives 12. A row without a key gives an empty string,
// which converts to 0.
int idOf(const QTreeWidgetItem *row)
{
    return keyOf(row).mid(1).toInt();
}

} // namespace

CurrencyPage::CurrencyPage(Database &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("CurrencyPage"));

    // The bar hands over keys such as "CURRENCIESLIST:ADD", and handleCommand dispatches on them.
    QToolBar *bar = ui::buildCommandBar(this, QStringLiteral("CURRENCIESLIST"),
                                        [this](const QString &key) { handleCommand(key); });

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwCurrencies"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    m_list->setColumnCount(ColumnCount);
    m_list->setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Zkratka"), currencyRateCaption()});
    ui::fitColumns(m_list);
    // The filter catches the Delete key on the list, which deletes with a Yes/No/Cancel question.
    m_list->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);

    // The row is made current first because editing works on the selection, not on the clicked
    // row.
    ui::connectGuarded(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        if (!row)
            return;
        m_list->setCurrentItem(row);
        editSelectedCurrency();
    });
}

void CurrencyPage::LoadCurrencyList()
{
    // Clearing comes before the read, so a failed select leaves an empty list instead of stale
    // rows.
    m_list->clear();
    // The abbreviation refresh runs in its own tolerateDbError, so it still runs when filling the
    // list fails part way.
    tolerateDbError([this] {
        const QIcon icon = ui::commandIcon(QStringLiteral("payments"));
        for (const DbRow &currency :
             m_db.select(QStringLiteral("SELECT ID, Nazev, Zkratka, Kurs, Hlavni FROM Meny ORDER BY ID"))) {
            // The rate is shown as plain text with a comma as the decimal separator.
            auto *row = new QTreeWidgetItem(m_list, {currency.text("Nazev"), currency.text("Zkratka"),
                                                     currency.money("Kurs").toPlainText(u',')});
            row->setData(NameColumn, KeyRole, QStringLiteral("C%1").arg(currency.integer("ID")));
            row->setIcon(NameColumn, icon);
            if (currency.flag("Hlavni")) {
                QFont bold = m_list->font();
                bold.setBold(true);
                for (int column = 0; column < ColumnCount; ++column)
                    row->setFont(column, bold);
            }
        }
    });
    tolerateDbError([this] { refreshMainCurrencyAbbrev(m_db); });
    updateRateHeader();
}

bool CurrencyPage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the Delete key, so the list itself never handles it.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { deleteSelectedCurrency(Asking::YesNoCancel); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CurrencyPage::handleCommand(const QString &key)
{
    // Any other key is ignored.
    if (key == QLatin1String("CURRENCIESLIST:ADD"))
        addCurrency();
    else if (key == QLatin1String("CURRENCIESLIST:EDIT"))
        editSelectedCurrency();
    else if (key == QLatin1String("CURRENCIESLIST:DELETE"))
        deleteSelectedCurrency(Asking::OkCancel);
}

void CurrencyPage::addCurrency()
{
    // New currencies use 0, where editing uses the selected row's ID.
    sharedState().EditCurrencyID = 0;
    runEditor();
}

void CurrencyPage::editSelectedCurrency()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row) {
        ui::Messages::information(this, Title, QStringLiteral("Nebyla vybrána žádná měna"));
        return;
    }
    sharedState().EditCurrencyID = idOf(row);
    runEditor();
    // The owner has refilled the list by now: find the edited row again.
    if (QTreeWidgetItem *edited = rowByKey(QStringLiteral("C%1").arg(sharedState().EditCurrencyID))) {
        m_list->setCurrentItem(edited);
        m_list->scrollToItem(edited);
    }
    // Focus returns to the list whether or not the edited row was found again.
    m_list->setFocus();
}

void CurrencyPage::deleteSelectedCurrency(Asking asking)
{
    QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    const int id = idOf(row);
    // Payments are counted before any question, so the user is never asked about a currency that
    // cannot be removed.
    const int payments = paymentsInCurrency(m_db, id);
    if (payments > 0) {
        ui::Messages::information(this, Title,
                                  QStringLiteral("Měnu nelze odstranit, je použita v %1 platbách.").arg(payments));
        return;
    }
    const QString question =
        QStringLiteral("Určitě chcete ze seznamu odstranit měnu %1?").arg(row->text(NameColumn));
    // The Delete key asks Yes/No/Cancel and the bar command asks OK/Cancel. Only Yes or OK
    // confirms; No, Cancel or closing the box does not.
    const bool confirmed =
        asking == Asking::OkCancel
            ? ui::Messages::question(this, Title, question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
                  QMessageBox::Ok
            : ui::Messages::question(this, Title, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    if (!confirmed)
        return;
    // The record is deleted first, and then only its row is dropped from the list, with no reload.
    m_db.deleteById(QStringLiteral("Meny"), id);
    delete row;
}

void CurrencyPage::runEditor()
{
    ui::Dialogs::run(QStringLiteral("frmEditCurrency"), this);
    // The editor's result is ignored, so the signal fires whether the dialog was accepted or
    // cancelled.
    emit editorClosed();
}

QTreeWidgetItem *CurrencyPage::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // The list allows single selection only, so the first selected item is the only one.
    return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem *CurrencyPage::rowByKey(const QString &key) const
{
    // All rows are top level, so a linear scan of the top level finds any key. It returns nullptr
    // when the row is gone.
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = m_list->topLevelItem(index);
        if (keyOf(row) == key)
            return row;
    }
    return nullptr;
}

void CurrencyPage::updateRateHeader()
{
    m_list->headerItem()->setText(RateColumn, currencyRateCaption());
}
