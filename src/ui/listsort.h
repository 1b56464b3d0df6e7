#pragma once

#include <QDateTime>
#include <QTreeWidgetItem>
#include <QVariant>

#include <optional>

class QTreeWidget;

namespace tamlo::ui {

// Sorts a list by a column (0-based) when its header is clicked. The order
// belongs to the list: every click reverses it, and a list never sorted
// counts as ascending, so the first click sorts descending. The clicked
// header shows a down arrow (descending) or an up arrow (ascending).
void SortListViewByColumn(QTreeWidget *list, int column);

// The list sorts by a column when its header is clicked, as above, and its
// headers have room for the arrow.
void makeSortable(QTreeWidget *list);

// Adds the rows in one step; a list that sorts puts them in its order once.
void addRowsAtOnce(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows);

// The header icon a column shows: 1 down arrow, 2 up arrow, 3 none, 0 never set.
int headerIconNumber(const QTreeWidget *list, int column);

// Every list the program sorts is filled with ListItem, so that numbers,
// amounts ("1 234,50 Kč") and dates ("2.1.2026 9:30") sort by value and
// text in Czech order, ignoring case. Where the shown text does not say the
// value, give the item an explicit sort value for that column.
class ListItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType;
    static constexpr int SortValueRole = Qt::UserRole + 100;

    explicit ListItem(const QStringList &texts = {});
    explicit ListItem(QTreeWidget *parent, const QStringList &texts = {});
    explicit ListItem(QTreeWidgetItem *parent, const QStringList &texts = {});
    ListItem(QTreeWidget *parent, QTreeWidgetItem *preceding, const QStringList &texts = {});

    // Numbers compare numerically, QDate and QDateTime chronologically,
    // strings in Czech order.
    void setSortValue(int column, const QVariant &value);
    QVariant sortValue(int column) const;

    bool operator<(const QTreeWidgetItem &other) const override;
    void setData(int column, int role, const QVariant &value) override;

    // What a text says as a number or as a date, if anything.
    struct TextValue
    {
        std::optional<double> number;
        std::optional<QDateTime> date;
    };

private:
    // Read once for the column sorted by, not at each of a sort's comparisons.
    const TextValue &textValue(int column) const;

    mutable int m_textValueColumn = -1;
    mutable TextValue m_textValue;
};

} // namespace tamlo::ui
