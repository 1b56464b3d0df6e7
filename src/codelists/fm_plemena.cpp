/*
 * Shows the breeds in a BreedTreeView and lets the user tick which are used, rename own breeds,
 * add own sub-groups under a base breed, delete own breeds that have no dogs, and set a breed's
 * FCI group or ring from a row menu. Most changes go through store, which writes the record and,
 * only when a record was updated, rewrites the row, sets RefreshMainTree and recounts.
 * RefreshMainTree, BreedsChanged and GotoBreedID are cleared at opening and set only by actions
 * here. Because the tree's signals are blocked for changes made by code, useMarkChanged reacts
 * only to the user's clicks.
 */
#include "fm_plemena.h"

#include "breednames.h"
#include "breedtree.h"
#include "commands.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "formsettings.h"
#include "helpers.h"
#include "inplacerename.h"
#include "messages.h"
#include "recorduses.h"
#include "reportlist.h"
#include "popupmenu.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "twips.h"
#include "waitcursor.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace tamlo;
using ui::MenuItem;

namespace {

const QString Caption = QStringLiteral("Seznam plemen");

// The letters the search by first letter reacts to.
const QString SearchLetters = QStringLiteral("qwertzuioplkjhgfdsayxcvbnmůúěščřžýáíé");

// Group entries use FirstGroup + 0 to 10, and ring entries use FirstRing + their position; the two
// ranges stay apart while there are fewer than 10000 rings. An entry with ID 0 selects nothing.
enum MenuId { GroupHolder = 1600, RingHolder = 1601, DeleteRow = 602, GoToTree = 603, FirstGroup = 20000,
              FirstRing = 10000 };

} // namespace

fm_Plemena::fm_Plemena(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("fm_Plemena"));
    setWindowTitle(Caption);
    ui::makeSizable(this);
    // The flags describe this opening only; a refill keeps what was changed before it.
    SharedState &state = sharedState();
    state.RefreshMainTree = false;
    state.BreedsChanged = false;
    state.GotoBreedID = 0;

    // Both the bar and the hide-unused button send their keys to handleCommand.
    QToolBar *bar = ui::buildCommandBar(this, QStringLiteral("PLEMENA"), [this](const QString &key) { handleCommand(key); });
    m_hideUnusedButton = ui::addCommandButton(bar, QStringLiteral("PLEMENA:HIDEUNUSED"),
                                              [this](const QString &key) { handleCommand(key); });

    m_tree = new BreedTreeView(BreedTreeView::Columns::Full, this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->installEventFilter(this);
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The hooks, in order: mayRename decides whether an edit may start, the editor starts with the
    // Czech name alone rather than rowText, and renamed receives the result. There is no cancel
    // hook.
    m_rename = new ui::InPlaceRename(m_tree, BreedTreeView::NameColumn,
                                     {[this](QTreeWidgetItem *row) { return mayRename(row); },
                                      [](QTreeWidgetItem *row) { return BreedTreeView::recordOf(row).name; },
                                      [this](QTreeWidgetItem *row, const QString &text) { renamed(row, text); },
                                      nullptr});

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbPlemena"));
    status->setSizeGripEnabled(false);
    m_count = new QLabel(status);
    status->addWidget(m_count, 1);

    ui::addEscapeButton(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_tree, 1);
    layout->addWidget(status);

    ui::connectGuarded(m_tree, &QTreeWidget::itemChanged, this,
                       [this](QTreeWidgetItem *row, int column) { useMarkChanged(row, column); });
    ui::connectGuarded(m_tree, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint &at) { showRowMenu(at); });

    // The designed size, but never so narrow that the bar hides a button.
    resize(qMax(ui::twipsToPixels(9195, logicalDpiX()), bar->sizeHint().width()),
           ui::twipsToPixels(6180, logicalDpiY()));
    ui::LoadFormSettings(this);
    ui::setGridLines(m_tree, ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid")));
    FillBreedTree();
}

void fm_Plemena::FillBreedTree()
{
    const ui::WaitCursor busy;
    // m_hideUnused is passed as usedOnly; showUse keeps its default of true.
    m_tree->fill(BreedTreeView::readBreeds(m_db), m_hideUnused);
    ShowBreedCount();
}

// The counts are of every record, also while only the used ones are shown.
void fm_Plemena::ShowBreedCount()
{
    // Two separate queries; countWord chooses one of the three word forms from total.
    const int total = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena"));
    const int used = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE Pouzivat <> 0"));
    m_count->setText(QStringLiteral("Celkem %1 %2, z toho %3 použito.")
                         .arg(total)
                         .arg(countWord(total, QStringLiteral("plemeno"), QStringLiteral("plemena"),
                                        QStringLiteral("plemen")))
                         .arg(used));
}

void fm_Plemena::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

void fm_Plemena::inform(const QString &text)
{
    ui::Messages::information(this, Caption, text);
}

void fm_Plemena::refuse(const QString &text)
{
    ui::Messages::error(this, Caption, text);
}

void fm_Plemena::handleCommand(const QString &key)
{
    if (key == u"PLEMENA:ADD") {
        addSubGroup();
    } else if (key == u"PLEMENA:EDIT") {
        renameSelected();
    } else if (key == u"PLEMENA:DELETE") {
        DeleteBreed();
    } else if (key == u"PLEMENA:HIDEUNUSED") {
        // The button shows what the list shows, also when the refill fails.
        m_hideUnused = !m_hideUnused;
        if (!ui::guarded(this, [this] { FillBreedTree(); }))
            m_hideUnused = !m_hideUnused;
        m_hideUnusedButton->setChecked(m_hideUnused);
    } else if (key == u"PLEMENA:HELP") {
        showHelp();
    }
}

// ---- Use marks ----

void fm_Plemena::setChecked(QTreeWidgetItem *row, bool checked)
{
    // Blocked so that a change made by code does not come back into useMarkChanged.
    const QSignalBlocker quiet(m_tree);
    row->setCheckState(BreedTreeView::NameColumn, checked ? Qt::Checked : Qt::Unchecked);
}

// A breed with dogs stays used; a breed and its own sub-groups are never used together.
QString fm_Plemena::useMarkRefusal(QTreeWidgetItem *row, bool checked) const
{
    // Unticking is refused while the breed has dogs; for example, 5 dogs give the message with 5.
    // Ticking is decided by pairingRefusal.
    const BreedRecord record = BreedTreeView::recordOf(row);
    if (!checked)
        return record.dogs > 0 ? QStringLiteral("Plemeno nelze skrýt, je použito v %1 případech.").arg(record.dogs)
                               : QString();
    return BreedTreeView::pairingRefusal(row);
}

void fm_Plemena::useMarkChanged(QTreeWidgetItem *row, int column)
{
    BreedRecord record = BreedTreeView::recordOf(row);
    const bool checked = row->checkState(BreedTreeView::NameColumn) == Qt::Checked;
    // Ignores other columns, and any change that leaves the tick equal to the stored value.
    if (column != BreedTreeView::NameColumn || checked == record.used)
        return;
    // Set even when the change is then refused.
    sharedState().BreedsChanged = true;
    if (const QString refusal = useMarkRefusal(row, checked); !refusal.isEmpty()) {
        setChecked(row, record.used);
        inform(refusal);
        return;
    }
    // The box goes back first: when the write fails or the record is gone, the row shows what is stored.
    setChecked(row, record.used);
    // After a successful write, showRecord ticks the box again from the updated record.
    store(row, {{"Pouzivat", checked}}, [checked](BreedRecord &stored) { stored.used = checked; });
}

// Writes the row's record; when it is still there, the row shows the change
// and the main tree is to be rebuilt.
void fm_Plemena::store(QTreeWidgetItem *row, const Fields &fields, const std::function<void(BreedRecord &)> &change)
{
    BreedRecord record = BreedTreeView::recordOf(row);
    // update returns the number of records changed; 0 means the record is gone, and the row is
    // left as it is.
    if (m_db.update(QStringLiteral("Plemena"), record.id, fields) == 0)
        return;
    change(record);
    m_tree->showRecord(row, record);
    sharedState().RefreshMainTree = true;
    ShowBreedCount();
}

// ---- Renaming ----

bool fm_Plemena::mayRename(QTreeWidgetItem *row)
{
    // Only own breeds may be edited in place.
    if (BreedTreeView::recordOf(row).own)
        return true;
    inform(QStringLiteral("Toto plemeno nelze přejmenovat, název je převzat z FCI."));
    return false;
}

// The edit is of the Czech name alone; the row shows both names again.
void fm_Plemena::renamed(QTreeWidgetItem *row, const QString &text)
{
    const QString name = text.trimmed();
    // The row's own ID is excluded, so changing only the letter case of its name is accepted.
    if (const QString refusal = breedNameRefusal(m_db, name, BreedTreeView::idOf(row)); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // name is captured by reference; store calls the lambda before it returns, while name still
    // exists.
    store(row, {{"Nazev", name}}, [&name](BreedRecord &stored) { stored.name = name; });
}

void fm_Plemena::renameSelected()
{
    QTreeWidgetItem *row = m_tree->currentItem();
    if (!row)
        return;
    // Renaming from the toolbar uses the dialog, not the in-place editor, and is limited to own
    // breeds too.
    if (!BreedTreeView::recordOf(row).own) {
        inform(QStringLiteral("Základní plemena nelze přejmenovat"));
        return;
    }
    openRenameDialog(BreedTreeView::idOf(row));
}

// The dialog stores the names; the row of that record shows them afterwards.
bool fm_Plemena::openRenameDialog(int breedId)
{
    // The dialog receives the breed through EditBreedID in the shared state. A null result or any
    // result other than Accepted returns false.
    sharedState().EditBreedID = breedId;
    const std::optional<int> result = ui::Dialogs::run(QStringLiteral("frmNovePlemeno"), this);
    if (result != QDialog::Accepted)
        return false;
    // The row is looked up again by ID; if there is none, nothing is refreshed.
    if (QTreeWidgetItem *row = m_tree->rowOf(breedId))
        refreshRow(row);
    return true;
}

void fm_Plemena::refreshRow(QTreeWidgetItem *row)
{
    // Re-read from the database; if the record is gone, the row stays as it is.
    if (const std::optional<BreedRecord> record = BreedTreeView::readBreed(m_db, BreedTreeView::idOf(row)))
        m_tree->showRecord(row, *record);
}

// ---- Adding and deleting ----

// A new own sub-group of the selected base breed, in its group; the user names it at once.
void fm_Plemena::addSubGroup()
{
    QTreeWidgetItem *baseRow = m_tree->currentItem();
    // recordOf gives an empty record for a null row, so reading it before the null check does not
    // dereference null. Only base breeds, with parent 0, get sub-groups.
    const BreedRecord base = BreedTreeView::recordOf(baseRow);
    if (!baseRow || base.parent != 0)
        return;
    BreedRecord group;
    group.name = QStringLiteral("Nové plemeno");
    group.parent = base.id;
    group.own = true;
    // The sub-group takes its base breed's FCI group.
    group.fci = base.fci;
    group.id = m_db.insert(QStringLiteral("Plemena"),
                           {{"Nazev", group.name}, {"Parent", group.parent}, {"Vlastni", true}, {"FCI", group.fci}});
    QTreeWidgetItem *row = m_tree->addRow(group);
    m_tree->scrollToItem(row);
    m_tree->setCurrentItem(row);
    // The result is not checked; if the dialog is not accepted, the record stays stored under the
    // placeholder name.
    openRenameDialog(group.id);
}

void fm_Plemena::DeleteBreed()
{
    QTreeWidgetItem *row = m_tree->currentItem();
    if (!row)
        return;
    const BreedRecord record = BreedTreeView::recordOf(row);
    if (!record.own) {
        inform(QStringLiteral("Základní plemena nelze mazat"));
        return;
    }
    // Counted fresh from the database rather than taken from record.dogs.
    const int dogs = dogsOfBreed(m_db, record.id);
    if (dogs > 0) {
        refuse(QStringLiteral("Toto plemeno není možno smazat, protože je použito (%1x)").arg(dogs));
        return;
    }
    if (ui::Messages::question(this, Caption, QStringLiteral("Skutečně smazat?"),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    m_db.deleteById(QStringLiteral("Plemena"), record.id);
    sharedState().RefreshMainTree = true;
    // Sub-groups of a deleted own breed stay; the refill shows them at the top level.
    if (row->childCount() > 0)
        FillBreedTree();
    else
        m_tree->removeRow(row);
    ShowBreedCount();
}

// ---- Row menu ----

void fm_Plemena::showRowMenu(const QPoint &at)
{
    // at is in viewport coordinates; a click below the rows opens no menu.
    QTreeWidgetItem *row = m_tree->itemAt(at);
    if (!row)
        return;
    m_tree->setCurrentItem(row);
    const BreedRecord record = BreedTreeView::recordOf(row);

    QList<MenuItem> groups;
    for (int group = 0; group <= 10; ++group) {
        const QString caption = group == 0 ? QStringLiteral("-nezařazeno-") : QStringLiteral("FCI %1").arg(group);
        // Eleven entries for groups 0 to 10, enabled only for own breeds.
        groups << MenuItem::action(FirstGroup + group, caption, record.own);
    }
    // The breed's own group is marked; choosing it changes nothing.
    if (record.fci >= 0 && record.fci <= 10)
        groups[record.fci] = MenuItem::action(
            0, QStringLiteral("FCI ") + (record.fci == 0 ? QStringLiteral("-nezařazeno-") : QString::number(record.fci)),
            true, true);

    QList<MenuItem> rings;
    QList<int> ringIds; // the ring of each entry, by its position
    for (const DbRow &ring : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Kruhy ORDER BY Nazev COLLATE CZ, ID"))) {
        // The breed's current ring is checked. Rings are listed in Czech name order, then by ID.
        rings << MenuItem::action(FirstRing + int(ringIds.size()), ring.text("Nazev"), true,
                                  ring.integer("ID") == record.ringId);
        ringIds << ring.integer("ID");
    }

    MenuItem groupMenu = MenuItem::subMenu(QStringLiteral("Zařadit do FCI"), groups);
    groupMenu.id = GroupHolder;
    // Disabled when no rings exist.
    MenuItem ringMenu = MenuItem::subMenu(QStringLiteral("Zařadit do kruhu"), rings, !rings.isEmpty());
    ringMenu.id = RingHolder;
    // Taken from the check box, not from the stored record.
    const bool used = row->checkState(BreedTreeView::NameColumn) == Qt::Checked;
    const int chosen = ui::PopupMenus::exec(
        m_tree,
        {groupMenu, ringMenu, MenuItem::action(DeleteRow, QStringLiteral("Odstranit plemeno"), record.own),
         MenuItem::action(used ? GoToTree : 0, QStringLiteral("Přejít na plemeno ve stromečku"), used)},
        m_tree->viewport()->mapToGlobal(at));

    if (chosen >= FirstGroup && chosen <= FirstGroup + 10) {
        // For example, choosing FirstGroup + 4 sets group 4.
        setGroup(row, chosen - FirstGroup);
    } else if (chosen >= FirstRing && chosen < FirstRing + ringIds.size()) {
        setRing(row, ringIds.at(chosen - FirstRing));
    } else if (chosen == DeleteRow) {
        // Set before DeleteBreed, even if DeleteBreed then refuses or the user says No.
        sharedState().BreedsChanged = true;
        DeleteBreed();
    } else if (chosen == GoToTree) {
        sharedState().GotoBreedID = record.id;
        // Closes the dialog with GotoBreedID set.
        accept();
    }
}

void fm_Plemena::setGroup(QTreeWidgetItem *row, int group)
{
    sharedState().BreedsChanged = true;
    store(row, {{"FCI", group}}, [group](BreedRecord &stored) { stored.fci = group; });
}

// The row shows the ring's name as it is stored.
void fm_Plemena::setRing(QTreeWidgetItem *row, int ringId)
{
    sharedState().BreedsChanged = true;
    // The lambda changes nothing, because the ring's name and whether it was found come from the
    // join; refreshRow reads them again. If the write changed no record, refreshRow finds no
    // record and does nothing.
    store(row, {{"ID_Kruhu", ringId}}, [](BreedRecord &) {});
    refreshRow(row);
}

// ---- Keys and help ----

bool fm_Plemena::eventFilter(QObject *watched, QEvent *event)
{
    // Handles only key presses on the tree, and none while an edit is running.
    if (watched != m_tree || event->type() != QEvent::KeyPress || m_rename->isEditing())
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { DeleteBreed(); });
        return true;
    }
    const QString letter = key->text().toLower();
    // Letters pressed with Ctrl are left alone, so Ctrl shortcuts still reach the dialog.
    if (letter.size() == 1 && SearchLetters.contains(letter) && !(key->modifiers() & Qt::ControlModifier)) {
        searchByFirstLetter(letter);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// From the row after the selected one on, wrapping round, in the order the rows were added.
void fm_Plemena::searchByFirstLetter(const QString &letter)
{
    const QList<QTreeWidgetItem *> &rows = m_tree->rowsInOrder();
    const qsizetype selected = rows.indexOf(m_tree->currentItem()); // -1: none
    // For example, with 5 rows and index 3 selected, steps 1 to 5 visit indices 4, 0, 1, 2 and 3,
    // ending on the selected row. With nothing selected the visit is 0 to 4, and with no rows the
    // loop does not run.
    for (qsizetype step = 1; step <= rows.size(); ++step) {
        QTreeWidgetItem *row = rows.at((selected + step) % rows.size());
        // Matches the lowered row text, which begins with the Czech name.
        if (row->text(BreedTreeView::NameColumn).toLower().startsWith(letter)) {
            m_tree->setCurrentItem(row);
            m_tree->scrollToItem(row);
            return;
        }
    }
}

void fm_Plemena::showHelp()
{
    // A fixed help text shown as information.
    inform(QStringLiteral("V seznamu jsou všechna plemena podle oficiálního seznamu FCI.\n"
                          "Zatrhněte ta plemena, která chcete vystavovat.\n"
                          "Pro každé z plemen můžete vytvořit libovolný počet podskupin - např. Pudl černý, Pudl "
                          "hnědý, z nichž každá bude v hlavním stromu zobrazena jako nezávislý uzel. To může být "
                          "užitečné, pokud děláte výstavy jednoho nebo jen několika málo plemen.\n"
                          "Pozor! Nelze používat zároveň plemeno a jeho podskupiny."));
}
