/*
 * Builds and maintains a two-level tree of Plemena records, each joined with its ring and its
 * count of dogs from Psi. readBreeds and readBreed share one query and turn each result row into a
 * BreedRecord. fill, addRow and createRow place those records in the tree, storing the record
 * itself under RecordRole and the key under KeyRole. m_rows keeps the rows in creation order for
 * the first-letter search, and m_byId maps record IDs to rows; createRow, fill and removeRow keep
 * both in step with the tree. showRecord rewrites a row's cells and colours from a record, and
 * pairingRefusal reads the stored records back to keep a base breed and its sub-groups from being
 * used together.
 */
#include "breedtree.h"

#include "reportlist.h"

#include "commands.h"
#include "database.h"

#include <QHeaderView>
#include <QSet>

using namespace tamlo;

namespace {

// One above the header's KeyRole, so the key and the whole record can both sit on the name cell.
constexpr int RecordRole = Qt::UserRole + 2;
// Text colour for own records; the background marks used records, but only when showUse is set.
const QColor OwnColour(0, 0, 255);
const QColor UsedBackground(224, 255, 255);
// Shown for FCI group 0 and for ring ID 0.
const QString Unassigned = QStringLiteral("-nezařazeno-");

// Ends with a space so callers can append an ORDER BY or WHERE directly. The LEFT JOINs keep
// breeds that have no ring or no dogs: RingFound is null when ID_Kruhu matches no ring, and
// COALESCE turns a missing dog count into 0. The subquery counts dogs once per breed, not once per
// result row.
const QString BreedQuery = QStringLiteral(
    "SELECT p.ID, p.Nazev, p.NazevOrig, p.FCI, p.Parent, p.Vlastni, p.Pouzivat, p.ID_Kruhu, "
    "k.ID AS RingFound, k.Nazev AS RingName, COALESCE(d.Dogs, 0) AS Dogs "
    "FROM Plemena p LEFT JOIN Kruhy k ON k.ID = p.ID_Kruhu "
    "LEFT JOIN (SELECT PlemenoID, COUNT(*) AS Dogs FROM Psi GROUP BY PlemenoID) d ON d.PlemenoID = p.ID ");

// Names are trimmed. ringFound comes from whether the join matched, so a ringId that points at a
// missing ring gives ringFound false while ringId stays non-zero.
BreedRecord recordFrom(const DbRow &row)
{
    BreedRecord record;
    record.id = row.integer("ID");
    record.name = row.text("Nazev").trimmed();
    record.originalName = row.text("NazevOrig").trimmed();
    record.fci = row.integer("FCI");
    record.parent = row.integer("Parent");
    record.own = row.flag("Vlastni");
    record.used = row.flag("Pouzivat");
    record.ringId = row.integer("ID_Kruhu");
    record.ringFound = !row.isNull("RingFound");
    record.ringName = row.text("RingName");
    record.dogs = row.integer("Dogs");
    return record;
}

// The columns' initial widths: 80 and 64 pixels at 96 dpi beside the names,
// which take what is left, never less than 300 pixels (220 where the list
// shares its window with other things).
constexpr int NameTwips = 4500;
constexpr int NarrowNameTwips = 3300;

QString yesNo(bool value)
{
    return value ? QStringLiteral("Ano") : QStringLiteral("Ne");
}

} // namespace

// The NameAndGroup layout has only name and FCI, with FCI in column 1; this is why showRecord
// works out the FCI column itself. Editing is off unless the owner sets its own triggers, as the
// breed list does.
BreedTreeView::BreedTreeView(Columns columns, QWidget *parent) : QTreeWidget(parent), m_columns(columns)
{
    setObjectName(QStringLiteral("tvwPlemena"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (columns == Columns::Full) {
        setColumnCount(6);
        setHeaderLabels({QStringLiteral("Název (Původní název)"), QStringLiteral("V kruhu:"), QStringLiteral("FCI"),
                         QStringLiteral("Počet psů"), QStringLiteral("Používat"), QStringLiteral("Vlastní")});
        ui::fitColumns(this, {NameTwips, 1200, 960, 960, 960, 960}, {NameColumn});
    } else {
        setColumnCount(2);
        setHeaderLabels({QStringLiteral("Název (Původní název)"), QStringLiteral("FCI")});
        ui::fitColumns(this, {NarrowNameTwips, 960}, {NameColumn});
    }
    // Keeps the last column from taking up spare width.
    header()->setStretchLastSection(false);
}

QString BreedTreeView::rowText(const QString &name, const QString &originalName)
{
    // For example, "Pudl" and "Poodle " give "Pudl (Poodle)". An empty original name still gives
    // "Name ()".
    return name.trimmed() + QStringLiteral(" (") + originalName.trimmed() + u')';
}

QList<BreedRecord> BreedTreeView::readBreeds(Database &db)
{
    QList<BreedRecord> records;
    // "p.Parent <> 0" is false for base breeds, so they sort first; then comes Czech name order,
    // with ID as the tie-break. createRow depends on this order, because it can put a sub-group
    // under its base only if the base's row already exists.
    for (const DbRow &row : db.select(BreedQuery + QStringLiteral("ORDER BY p.Parent <> 0, p.Nazev COLLATE CZ, p.ID")))
        records.append(recordFrom(row));
    return records;
}

std::optional<BreedRecord> BreedTreeView::readBreed(Database &db, int id)
{
    // Null when no record has this ID.
    const std::optional<DbRow> row = db.selectFirst(BreedQuery + QStringLiteral("WHERE p.ID = ?"), {id});
    if (!row)
        return std::nullopt;
    return recordFrom(*row);
}

void BreedTreeView::fill(const QList<BreedRecord> &records, bool usedOnly, bool showUse)
{
    // Parents of used sub-groups. With usedOnly, their base rows are kept so the sub-groups still
    // have a row to go under; without this, those sub-groups would land at the top level.
    QSet<int> basesOfUsed;
    for (const BreedRecord &record : records)
        if (record.parent != 0 && record.used)
            basesOfUsed.insert(record.parent);
    // Blocks itemChanged while filling; the repaint is held back until every row is in.
    const QSignalBlocker quiet(this);
    setUpdatesEnabled(false);
    clear();
    // clear() deletes the items, so both indexes are emptied as well; otherwise they would hold
    // dangling pointers.
    m_rows.clear();
    m_byId.clear();
    // Rows are filled before they join the list, which then takes them in one step.
    QList<QTreeWidgetItem *> topLevel;
    for (const BreedRecord &record : records)
        if (!usedOnly || record.used || basesOfUsed.contains(record.id))
            if (QTreeWidgetItem *row = createRow(record, showUse); !row->parent())
                topLevel.append(row);
    addTopLevelItems(topLevel);
    setUpdatesEnabled(true);
}

QTreeWidgetItem *BreedTreeView::addRow(const BreedRecord &record, bool showUse)
{
    // One record added on its own. It goes under its base breed only if that base's row is already
    // in the tree.
    const QSignalBlocker quiet(this);
    QTreeWidgetItem *row = createRow(record, showUse);
    if (!row->parent())
        addTopLevelItem(row);
    return row;
}

// Sub-groups come after every base breed, so their base's row is there by
// then; one whose base is gone stands at the top level.
QTreeWidgetItem *BreedTreeView::createRow(const BreedRecord &record, bool showUse)
{
    auto *row = new QTreeWidgetItem;
    // A parent of 0 means a base breed; a sub-group whose base has no row is left without a
    // parent.
    if (QTreeWidgetItem *base = record.parent != 0 ? rowOf(record.parent) : nullptr)
        base->addChild(row);
    // For example, ID 42 gives the key "C42", which idOf reads back by dropping the first
    // character.
    row->setData(NameColumn, KeyRole, QStringLiteral("C%1").arg(record.id));
    // Checkable for the use mark, and editable for the in-place rename.
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    m_rows.append(row);
    // If an ID is added twice, m_byId keeps only the later row, while m_rows keeps both.
    m_byId.insert(record.id, row);
    showRecord(row, record, showUse);
    return row;
}

void BreedTreeView::showRecord(QTreeWidgetItem *row, const BreedRecord &record, bool showUse)
{
    const QSignalBlocker quiet(this);
    // Storing the struct in a QVariant relies on the Q_DECLARE_METATYPE in the header.
    row->setData(NameColumn, RecordRole, QVariant::fromValue(record));
    row->setText(NameColumn, rowText(record.name, record.originalName));
    row->setCheckState(NameColumn, showUse && record.used ? Qt::Checked : Qt::Unchecked);
    const int fciColumn = m_columns == Columns::Full ? int(FciColumn) : 1;
    // FCI 0 shows Unassigned with no icon.
    row->setText(fciColumn, record.fci == 0 ? Unassigned : QString::number(record.fci));
    row->setIcon(fciColumn, record.fci == 0 ? QIcon() : ui::commandIcon(QStringLiteral("breeds")));
    if (m_columns == Columns::Full) {
        // Ring 0 shows Unassigned with the root icon. A non-zero ring that the join did not find
        // shows an empty cell with no icon.
        if (record.ringId == 0) {
            row->setText(RingColumn, Unassigned);
            row->setIcon(RingColumn, ui::commandIcon(QStringLiteral("node-root")));
        } else {
            row->setText(RingColumn, record.ringFound ? record.ringName : QString());
            row->setIcon(RingColumn, record.ringFound ? ui::commandIcon(QStringLiteral("node-ring")) : QIcon());
        }
        row->setText(DogsColumn, QString::number(record.dogs));
        row->setText(UseColumn, yesNo(record.used));
        row->setText(OwnColumn, yesNo(record.own));
    }
    const QBrush foreground = record.own ? QBrush(OwnColour) : QBrush();
    const QBrush background = showUse && record.used ? QBrush(UsedBackground) : QBrush();
    // A plain row stores no brushes: a list of hundreds of breeds is mostly plain rows.
    for (int column = 0; column < columnCount(); ++column) {
        // A brush is written when it is non-empty or when the cell already holds one. A row that
        // stops being own therefore gets its colour replaced by the default brush, while a row
        // that was always plain never stores any brush.
        if (foreground.style() != Qt::NoBrush || row->data(column, Qt::ForegroundRole).isValid())
            row->setForeground(column, foreground);
        if (background.style() != Qt::NoBrush || row->data(column, Qt::BackgroundRole).isValid())
            row->setBackground(column, background);
    }
}

void BreedTreeView::removeRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const QSignalBlocker quiet(this);
    // Deleting the row also deletes its children, so they are dropped from both indexes first.
    for (int i = 0; i < row->childCount(); ++i) {
        m_rows.removeOne(row->child(i));
        m_byId.remove(idOf(row->child(i)));
    }
    m_rows.removeOne(row);
    m_byId.remove(idOf(row));
    delete row;
}

QTreeWidgetItem *BreedTreeView::rowOf(int id) const
{
    // Null for an ID that has no row.
    return m_byId.value(id, nullptr);
}

int BreedTreeView::idOf(const QTreeWidgetItem *row)
{
    // For example, "C42" becomes "42" and then 42. A null row gives 0, and text that is not a
    // number also gives 0 through toInt.
    return row ? row->data(NameColumn, KeyRole).toString().mid(1).toInt() : 0;
}

BreedRecord BreedTreeView::recordOf(const QTreeWidgetItem *row)
{
    // A null row gives a default record, with ID 0 and flags false.
    return row ? row->data(NameColumn, RecordRole).value<BreedRecord>() : BreedRecord();
}

// Needs a non-null row, because it reads the row's children and parent directly.
QString BreedTreeView::pairingRefusal(const QTreeWidgetItem *row)
{
    const auto inUse = [](const QTreeWidgetItem *relative) {
        // A relative counts as in use if it is ticked now, even if not yet stored, or if it is
        // stored as used.
        return relative->checkState(NameColumn) == Qt::Checked || recordOf(relative).used;
    };
    if (recordOf(row).parent != 0) {
        // A sub-group shown at the top level has no parent row, so nothing blocks it.
        const QTreeWidgetItem *base = row->parent();
        return base && inUse(base) ? QStringLiteral("Nelze použít skupinu, protože je použito nadřazené plemeno.")
                                   : QString();
    }
    // For a base breed, any sub-group in use blocks it.
    for (int i = 0; i < row->childCount(); ++i)
        if (inUse(row->child(i)))
            return QStringLiteral("Nelze použít plemeno, protože je použita některá z podskupin.");
    return {};
}
