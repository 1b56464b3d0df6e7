/*
 * Lists every show with its count of entered dogs and handles adding, renaming, editing and
 * deleting them. Each row keeps its show ID under IdRole, which showOf reads back. Toolbar keys
 * reach handleCommand, a double-click opens the show editor, the Delete key is caught by
 * eventFilter, and in-place edits of the name go to renamed. Adding inserts the row into Vystavy
 * at once and then starts the rename. Deleting is refused while dogs are entered or when only one
 * show is left.
 */
#include "frmvystavy.h"

#include "commands.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "formsettings.h"
#include "inplacerename.h"
#include "messages.h"
#include "recorduses.h"
#include "reportlist.h"
#include "sharedstate.h"
#include "twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString Caption = QStringLiteral("Výstavy");
const QString NewShowName = QStringLiteral("Nová výstava");
constexpr int IdRole = Qt::UserRole + 1;

int showOf(const QTreeWidgetItem *row)
{
    return row ? row->data(0, IdRole).toInt() : 0;
}

} // namespace

frmVystavy::frmVystavy(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmVystavy"));
    setWindowTitle(Caption);
    ui::makeSizable(this);

    QToolBar *bar = ui::buildCommandBar(this, QStringLiteral("VYSTAVY"), [this](const QString &key) { handleCommand(key); });
    m_list = ui::reportList(this, QStringLiteral("lvwList"),
                            {QStringLiteral("Název"), QStringLiteral("Přihlášeno psů")}, {2540, 2540}, {0});
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Editing starts on a click into the already selected row or on the platform edit key; the
    // rename helper is given column 0.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_list->installEventFilter(this);
    // Of the four callbacks only the third is set; it passes the row and the typed text to
    // renamed.
    m_rename = new ui::InPlaceRename(m_list, 0,
                                     {nullptr, nullptr,
                                      [this](QTreeWidgetItem *row, const QString &text) { renamed(row, text); }, nullptr});

    // Escape closes the window; the button only carries the name.
    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("cmdOK"));
    close->hide();
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    ui::connectGuarded(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editShow(); });

    // The width is at least the toolbar's own width hint, so the toolbar is not squeezed.
    resize(qMax(ui::twipsToPixels(7095, logicalDpiX()), bar->sizeHint().width()),
           ui::twipsToPixels(3795, logicalDpiY()));
    ui::LoadFormSettings(this);
    fill();
}

// Everything is read before the rows go, so a failing read never leaves half a list.
void frmVystavy::fill()
{
    const QList<DbRow> shows = m_db.select(QStringLiteral("SELECT ID, Nazev FROM Vystavy ORDER BY ID"));
    const QHash<int, int> entries = dogsInEachShow(m_db);
    m_list->clear();
    // A show with no entered dogs is missing from the hash, and value() gives 0 for it.
    for (const DbRow &show : shows)
        addRow(show.integer("ID"), show.text("Nazev"), QString::number(entries.value(show.integer("ID"))));
}

QTreeWidgetItem *frmVystavy::addRow(int id, const QString &name, const QString &count)
{
    auto *row = new QTreeWidgetItem(m_list, {name, count});
    row->setData(0, IdRole, id);
    row->setIcon(0, ui::commandIcon(QStringLiteral("shows")));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}

void frmVystavy::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

void frmVystavy::refuse(const QString &text)
{
    ui::Messages::error(this, Caption, text);
}

void frmVystavy::handleCommand(const QString &key)
{
    if (key == u"VYSTAVY:ADD")
        addShow();
    else if (key == u"VYSTAVY:EDIT")
        editShow();
    else if (key == u"VYSTAVY:DELETE")
        DeleteShow();
}

void frmVystavy::addShow()
{
    // The row is stored under the default name before the user types anything; the typed name then
    // goes through renamed like any other rename.
    const int id = m_db.insert(QStringLiteral("Vystavy"), {{"Nazev", NewShowName}});
    QTreeWidgetItem *row = addRow(id, NewShowName, QStringLiteral("0"));
    m_list->scrollToItem(row);
    m_list->setCurrentItem(row);
    m_rename->start(row);
}

// The edited row's show, trimmed; an unchanged name changes nothing.
void frmVystavy::renamed(QTreeWidgetItem *row, const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Název musí být zadán!"));
        return;
    }
    const int id = showOf(row);
    // The row's own ID is excluded, so keeping the current name passes this check and then returns
    // at the comparison below.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Vystavy WHERE Nazev = ? COLLATE CZ AND ID <> ?"), {name, id}) >
        0) {
        refuse(QStringLiteral("Výstava s tímto názvem již existuje!"));
        // The editor opens again on the same row, so the user can try another name.
        m_rename->restart(row);
        return;
    }
    if (name == row->text(0))
        return;
    // The cell changes only if the update touched a row.
    if (m_db.update(QStringLiteral("Vystavy"), id, {{"Nazev", name}}) > 0)
        row->setText(0, name);
}

void frmVystavy::editShow()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    const int id = showOf(row);
    // frmVystava reads EditShowID in its constructor, so the ID must be set before the dialog
    // runs.
    sharedState().EditShowID = id;
    if (ui::Dialogs::run(QStringLiteral("frmVystava"), this) != QDialog::Accepted)
        return;
    // The name is read back because the editor may have changed it; the dog count is left as it
    // is.
    if (const std::optional<DbRow> show = m_db.selectFirst(QStringLiteral("SELECT Nazev FROM Vystavy WHERE ID = ?"), {id}))
        row->setText(0, show->text("Nazev"));
}

void frmVystavy::DeleteShow()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    const int id = showOf(row);
    const int dogs = dogsInShow(m_db, id);
    // Both refusals come before the question: first entered dogs, then the last remaining show. At
    // the question, No and Cancel both abort.
    if (dogs > 0) {
        refuse(QStringLiteral("Tuto výstavu není možno smazat, protože je v ní přihlášeno %1 psů.").arg(dogs));
        return;
    }
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Vystavy")) <= 1) {
        refuse(QStringLiteral("Tuto výstavu není možno smazat. Alespoň jedna výstava musí zůstat"));
        return;
    }
    if (ui::Messages::question(this, Caption, QStringLiteral("Skutečně smazat?"),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    Transaction transaction(m_db);
    // Must run before the delete, while the old row still holds the dates it copies.
    moveClosingDates(id);
    m_db.exec(QStringLiteral("DELETE FROM PsiVeVystavach WHERE VystavaID = ?"), {id});
    m_db.deleteById(QStringLiteral("Vystavy"), id);
    transaction.commit();
    delete row;
}

// The closing dates live on the show with the lowest ID: when that one goes,
// the show that then has the lowest ID takes them over.
void frmVystavy::moveClosingDates(int fromShow)
{
    // Example: with shows 1, 3 and 5, deleting 1 copies its Uzaverka1 and Uzaverka2 to show 3,
    // while deleting 3 or 5 returns here.
    if (m_db.scalar(QStringLiteral("SELECT MIN(ID) FROM Vystavy")).toInt() != fromShow)
        return;
    m_db.exec(QStringLiteral("UPDATE Vystavy SET (Uzaverka1, Uzaverka2) = "
                             "(SELECT Uzaverka1, Uzaverka2 FROM Vystavy WHERE ID = ?) "
                             "WHERE ID = (SELECT MIN(ID) FROM Vystavy WHERE ID <> ?)"),
              {fromShow, fromShow});
}

bool frmVystavy::eventFilter(QObject *watched, QEvent *event)
{
    // Delete is left to the editor while a rename is running; otherwise it deletes the current
    // show and the key is consumed.
    if (watched == m_list && event->type() == QEvent::KeyPress && !m_rename->isEditing() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { DeleteShow(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
