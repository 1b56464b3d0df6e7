/*
 * Edits a simple code table with ID and Nazev columns, colours or awards, in one dialog; the
 * differences come from a CodeListKind. fill lists each entry with its use count. addEntry,
 * renameEntry and deleteEntry act on the current row, and InPlaceRename calls renamed or emptied
 * when an edit ends. A row's key is "C" plus its ID, or NewKey for the one row not yet stored,
 * which renamed inserts and then gives a real key. Each change is written straight to the
 * database.
 */
#include "codelisteditor.h"

#include "commands.h"
#include "database.h"
#include "errorguard.h"
#include "formsettings.h"
#include "inplacerename.h"
#include "messages.h"
#include "reportlist.h"
#include "twips.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// "Cnew".mid(1).toInt() gives 0, so idOf reads ID 0 for the unsaved row.
const QString NewKey = QStringLiteral("Cnew");
// Local to this file, and different from BreedTreeView's roles.
constexpr int KeyRole = Qt::UserRole;

QString keyOf(const QTreeWidgetItem *row)
{
    return row->data(0, KeyRole).toString();
}

int idOf(const QTreeWidgetItem *row)
{
    return keyOf(row).mid(1).toInt();
}

} // namespace

CodeListKind CodeListKind::colours()
{
    // No leftoversSql, so whether a colour can be deleted depends on its use count alone.
    return {QStringLiteral("fm_Colors"),
            QStringLiteral("Barvy"),
            QStringLiteral("Barvy"),
            dogsOfColour,
            QString(),
            QStringLiteral("tbrColors"),
            QStringLiteral("lvwColors"),
            {QStringLiteral("Barva"), QStringLiteral("Použita")},
            QStringLiteral("Nová barva"),
            QStringLiteral("Barva s tímto názvem již existuje!"),
            QStringLiteral("Skutečně smazat barvu?"),
            QStringLiteral("Tuto barvu není možno smazat, protože je použita (%1x)"),
            QStringLiteral("colours"),
            QSize(7110, 5775)};
}

// A deleted dog keeps its award rows: they neither count nor block a delete.
CodeListKind CodeListKind::awards()
{
    return {QStringLiteral("frmOceneni"),
            QStringLiteral("Ocenění ve výstavních třídách"),
            QStringLiteral("Oceneni"),
            dogsWithAward,
            QStringLiteral("DELETE FROM PsiOceneni WHERE IDOceneni = ?"),
            QStringLiteral("tbrOceneni"),
            QStringLiteral("lvwOceneni"),
            {QStringLiteral("Ocenění"), QStringLiteral("Použito")},
            QStringLiteral("Nové ocenění"),
            QStringLiteral("Ocenění s tímto názvem již existuje!"),
            QStringLiteral("Skutečně smazat ocenění?"),
            QStringLiteral("Toto ocenění není možno smazat, protože je použito (%1x)"),
            QStringLiteral("awards"),
            QSize(9735, 7545)};
}

// Resizing to the designed size comes before LoadFormSettings, so a saved layout overrides it. The
// event filter routes the Delete key on the list to eventFilter.
CodeListEditor::CodeListEditor(Database &db, CodeListKind kind, QWidget *parent)
    : QDialog(parent), m_db(db), m_kind(std::move(kind))
{
    setObjectName(m_kind.window);
    setWindowTitle(m_kind.caption);
    ui::makeSizable(this);
    QToolBar *bar = ui::windowToolBar(this, m_kind.toolbar);
    const auto button = [this, bar](const QString &key, const QString &text, const QString &icon, auto handler) {
        ui::connectGuarded(ui::addWindowButton(bar, key, text, icon), &QAction::triggered, this, handler);
    };
    button(QStringLiteral("Add"), QStringLiteral("Přidat"), QStringLiteral("add"), [this] { addEntry(); });
    button(QStringLiteral("Edit"), QStringLiteral("Přejmenovat"), QStringLiteral("edit"), [this] { renameEntry(); });
    button(QStringLiteral("Remove"), QStringLiteral("Smazat"), QStringLiteral("delete"), [this] { deleteEntry(); });

    m_list = ui::reportList(this, m_kind.list, m_kind.headers);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    // Editing starts by clicking a row that is already selected, or with the platform's edit key.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_list->installEventFilter(this);
    ui::InPlaceRename::Hooks hooks;
    hooks.finished = [this](QTreeWidgetItem *row, const QString &text) { renamed(row, text); };
    hooks.cancelled = [this](QTreeWidgetItem *row) { emptied(row); };
    hooks.caretAtEnd = true;
    m_rename = new ui::InPlaceRename(m_list, 0, hooks);

    ui::addEscapeButton(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    resize(ui::twipsToPixels(m_kind.size.width(), logicalDpiX()),
           ui::twipsToPixels(m_kind.size.height(), logicalDpiY()));
    ui::LoadFormSettings(this);
    ui::guarded(this, [this] { fill(); });
}

void CodeListEditor::fill()
{
    m_list->clear();
    // Rows appear in ID order. There is one use-count query for each entry.
    for (const DbRow &entry : m_db.select(QStringLiteral("SELECT ID, Nazev FROM %1 ORDER BY ID").arg(m_kind.table))) {
        const int id = entry.integer("ID");
        addRow(u'C' + QString::number(id), entry.text("Nazev"), QString::number(m_kind.uses(m_db, id)));
    }
}

QTreeWidgetItem *CodeListEditor::addRow(const QString &key, const QString &name, const QString &uses)
{
    auto *row = new QTreeWidgetItem(m_list, {name, uses});
    row->setData(0, KeyRole, key);
    row->setIcon(0, ui::commandIcon(m_kind.icon));
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}

// One unsaved row at most: adding again goes back to it.
void CodeListEditor::addEntry()
{
    // Ignored while a name is being edited.
    if (m_rename->isEditing())
        return;
    QTreeWidgetItem *row = nullptr;
    // Looks for an unsaved row that is already there, so a second Add reuses it.
    for (int i = 0; i < m_list->topLevelItemCount() && !row; ++i)
        if (keyOf(m_list->topLevelItem(i)) == NewKey)
            row = m_list->topLevelItem(i);
    if (!row)
        row = addRow(NewKey, m_kind.newName, QString());
    m_list->scrollToItem(row);
    m_list->setCurrentItem(row);
    m_rename->start(row);
}

void CodeListEditor::renameEntry()
{
    if (m_rename->isEditing())
        return;
    if (QTreeWidgetItem *row = m_list->currentItem())
        m_rename->start(row);
}

// Nothing typed: the old name stays and an unsaved row goes.
void CodeListEditor::emptied(QTreeWidgetItem *row)
{
    ui::Messages::error(this, m_kind.caption, QStringLiteral("Název musí být zadán!"));
    // An existing row keeps its old text, because only renamed writes new text.
    if (keyOf(row) == NewKey)
        delete row;
}

void CodeListEditor::renamed(QTreeWidgetItem *row, const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        emptied(row);
        return;
    }
    const bool isNew = keyOf(row) == NewKey;
    // The comparison is exact, so a change such as "barva" to "Barva" still reaches the duplicate
    // check. That check excludes the row's own ID, so only other records can clash.
    if (!isNew && name == row->text(0))
        return;
    // For a new row the check excludes ID 0. For example, "Bílá" is refused if another record
    // holds "bílá" and the CZ collation treats the two as equal.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nazev = ? COLLATE CZ AND ID <> ?").arg(m_kind.table),
                   {name, isNew ? 0 : idOf(row)}) > 0) {
        ui::Messages::error(this, m_kind.caption, m_kind.duplicate);
        if (isNew)
            delete row;
        return;
    }
    if (isNew) {
        // The key is replaced with the new ID, so the row stops being the unsaved row; for
        // example, ID 17 gives "C17".
        const int id = m_db.insert(m_kind.table, {{"Nazev", name}});
        row->setData(0, KeyRole, u'C' + QString::number(id));
    } else if (m_db.update(m_kind.table, idOf(row), {{"Nazev", name}}) == 0) {
        delete row; // deleted meanwhile: nothing to rename
        return;
    }
    // The text is set only after the write has succeeded.
    row->setText(0, name);
}

// Not while a name is being edited: the edit ends first.
void CodeListEditor::deleteEntry()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row || m_rename->isEditing())
        return;
    if (keyOf(row) == NewKey) {
        delete row;
        return;
    }
    const int id = idOf(row);
    // For example, 3 uses give the refusal with %1 replaced by 3.
    if (const int uses = m_kind.uses(m_db, id); uses > 0) {
        ui::Messages::error(this, m_kind.caption, m_kind.usedRefusal.arg(uses));
        return;
    }
    // Only Yes goes on; No and Cancel both leave the entry as it is.
    if (ui::Messages::question(this, m_kind.caption, m_kind.deleteQuestion,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // The leftover rows and the entry are deleted inside one transaction; commit runs after both
    // statements.
    Transaction transaction(m_db);
    if (!m_kind.leftoversSql.isEmpty())
        m_db.exec(m_kind.leftoversSql, {id});
    m_db.deleteById(m_kind.table, id);
    transaction.commit();
    // The row goes only after the commit.
    delete row;
}

void CodeListEditor::done(int result)
{
    // Runs on every closing path that passes through done, before the dialog closes.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool CodeListEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only when no edit is running, so Delete inside the editor's text still edits the text.
    // Returning true consumes the key.
    if (watched == m_list && event->type() == QEvent::KeyPress && !m_rename->isEditing() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { deleteEntry(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
