#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTreeWidget>

#include <optional>

namespace tamlo {
class Database;
}

// One record of Plemena as the breed trees show it.
struct BreedRecord
{
    int id = 0;
    QString name;
    QString originalName;
    int fci = 0;
    int parent = 0; // 0: a base breed
    bool own = false;
    bool used = false;
    int ringId = 0;
    bool ringFound = false; // ringId names an existing ring
    QString ringName;
    int dogs = 0;
};
Q_DECLARE_METATYPE(BreedRecord)

// The breed list's tree: the base breeds at the top level in name order,
// each with its own sub-groups under it. A row's key is "C" + the record's ID;
// its check box is the record's use mark. The program changes rows with the
// tree's signals blocked, so itemChanged reports only what the user did.
// Used by the breed list and the setup wizard.
class BreedTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    enum class Columns { Full, NameAndGroup };
    enum Column { NameColumn, RingColumn, FciColumn, DogsColumn, UseColumn, OwnColumn };
    static constexpr int KeyRole = Qt::UserRole + 1;

    BreedTreeView(Columns columns, QWidget *parent = nullptr);

    // Every record, base breeds first, each kind in Czech name order; the
    // ring's name and the dog count come with it.
    static QList<BreedRecord> readBreeds(tamlo::Database &db);
    static std::optional<BreedRecord> readBreed(tamlo::Database &db, int id);

    // Empties the tree and adds a row per record. `usedOnly` keeps the used
    // records and the base breeds of used sub-groups; `showUse` ticks the used ones.
    void fill(const QList<BreedRecord> &records, bool usedOnly, bool showUse = true);
    // A row for one record, under its base breed's row when that is shown.
    QTreeWidgetItem *addRow(const BreedRecord &record, bool showUse = true);
    // Rewrites a row's text, cells and colours from its record.
    void showRecord(QTreeWidgetItem *row, const BreedRecord &record, bool showUse = true);
    void removeRow(QTreeWidgetItem *row);

    QTreeWidgetItem *rowOf(int id) const;
    static int idOf(const QTreeWidgetItem *row);
    static BreedRecord recordOf(const QTreeWidgetItem *row);
    // Rows in the order they were added, as the first-letter search walks them.
    const QList<QTreeWidgetItem *> &rowsInOrder() const { return m_rows; }

    static QString rowText(const QString &name, const QString &originalName);

    // Why the row's breed cannot be used now: a breed and its own sub-groups
    // are never used together (a relative counts when ticked or stored as
    // used). Empty when it can.
    static QString pairingRefusal(const QTreeWidgetItem *row);

protected:
    // The breed list searches by first letter itself; Qt's type-ahead would fight it.
    void keyboardSearch(const QString &) override {}

private:
    // The row under its base breed's row, or on its own when it belongs at the top level.
    QTreeWidgetItem *createRow(const BreedRecord &record, bool showUse);

    Columns m_columns;
    QList<QTreeWidgetItem *> m_rows;
    QHash<int, QTreeWidgetItem *> m_byId;
};
