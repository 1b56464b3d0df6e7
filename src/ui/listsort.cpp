#include "listsort.h"

#include "columnfit.h"
#include "czcollation.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QTreeWidget>

#include <optional>

namespace tamlo::ui {

namespace {

constexpr char SortOrderProperty[] = "tamloSortOrder";
constexpr int IconSize = 16;

enum HeaderIcon { DescendingIcon = 1, AscendingIcon = 2, NoIcon = 3 };

// A column that is not the sort column shows no icon at all: a blank one
// would take the room of the arrow from its caption.
QIcon drawHeaderIcon(HeaderIcon number)
{
    if (number == NoIcon)
        return QIcon();
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QGuiApplication::palette().color(QPalette::ButtonText));
    const QPolygonF down({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)});
    const QPolygonF up({QPointF(4, 11), QPointF(12, 11), QPointF(8, 6)});
    painter.drawPolygon(number == DescendingIcon ? down : up);
    return QIcon(pixmap);
}

void setHeaderIcon(QTreeWidget *list, int column, HeaderIcon number)
{
    QTreeWidgetItem *header = list->headerItem();
    header->setIcon(column, drawHeaderIcon(number));
    header->setData(column, Qt::UserRole, int(number));
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isStringValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

QVariant asDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value;
}

std::optional<int> compareSortValues(const QVariant &a, const QVariant &b)
{
    if (isStringValue(a) && isStringValue(b))
        return compareCzech(a.toString(), b.toString());
    const QPartialOrdering order = QVariant::compare(asDateTime(a), asDateTime(b));
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return std::nullopt;
}

// "20", "-50,00 Kč", "1 234,50 EUR": digits in groups of three separated by
// blanks, an optional decimal comma and an optional currency abbreviation.
std::optional<double> readNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([-\\x{2212}]?)(\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d+)(?:,(\\d+))?(?:[ \\x{00A0}]\\p{L}+)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(2);
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (match.hasCaptured(3))
        digits += u'.' + match.captured(3);
    const double value = digits.toDouble();
    return match.captured(1).isEmpty() ? value : -value;
}

// "2.1.2026", "2.1.2026 9:30", "2. 1. 2026 9:30:15"
std::optional<QDateTime> readCzechDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{1,2})\\. ?(\\d{1,2})\\. ?(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

ListItem::TextValue readTextValue(const QString &text)
{
    ListItem::TextValue value;
    value.number = readNumber(text);
    if (!value.number)
        value.date = readCzechDate(text);
    return value;
}

// 0 when the values are equal or not comparable as values.
int compareByValue(const QTreeWidgetItem &a, const QTreeWidgetItem &b, int column, const ListItem::TextValue &textA,
                   const ListItem::TextValue &textB)
{
    const QVariant valueA = a.data(column, ListItem::SortValueRole);
    const QVariant valueB = b.data(column, ListItem::SortValueRole);
    if (valueA.isValid() && valueB.isValid()) {
        if (const auto order = compareSortValues(valueA, valueB))
            return *order;
    }
    if (textA.number && textB.number)
        return threeWay(*textA.number, *textB.number);
    if (textA.date && textB.date)
        return threeWay(*textA.date, *textB.date);
    return 0;
}

// Sorting stays on so that rows added later fall into place. The header's
// own click handling would sort once more in its own order, and its own
// indicator would be a second arrow beside ours: both are switched off.
void enableSorting(QTreeWidget *list, int column, Qt::SortOrder order)
{
    QHeaderView *header = list->header();
    header->setSortIndicator(column, order); // enabling sorts by the indicator: no detour through another column
    list->setSortingEnabled(true);
    QObject::disconnect(header, &QHeaderView::sortIndicatorChanged, list, &QTreeView::sortByColumn);
    header->setSortIndicatorShown(false);
}

} // namespace

void SortListViewByColumn(QTreeWidget *list, int column)
{
    if (!list || column < 0 || column >= list->columnCount())
        return;
    const auto previous = list->property(SortOrderProperty).value<int>(); // never sorted: ascending (0)
    const Qt::SortOrder order = previous == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->setProperty(SortOrderProperty, int(order));

    for (int each = 0; each < list->columnCount(); ++each)
        setHeaderIcon(list, each, NoIcon);
    enableSorting(list, column, order);
    list->sortByColumn(column, order);
    setHeaderIcon(list, column, order == Qt::DescendingOrder ? DescendingIcon : AscendingIcon);
}

void makeSortable(QTreeWidget *list)
{
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list](int column) { SortListViewByColumn(list, column); });
    reserveSortArrows(list);
}

// Sorting is off while the rows join, or each would be sorted in on its own.
// Qt's switching it off also makes the headers deaf to clicks, and switching
// it on again would bring back Qt's own sorting by the header: both are undone.
void addRowsAtOnce(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows)
{
    const bool sorted = list->isSortingEnabled();
    const bool clickable = list->header()->sectionsClickable();
    list->setSortingEnabled(false);
    list->addTopLevelItems(rows);
    if (sorted)
        enableSorting(list, list->header()->sortIndicatorSection(), list->header()->sortIndicatorOrder());
    list->header()->setSectionsClickable(clickable);
}

int headerIconNumber(const QTreeWidget *list, int column)
{
    return list ? list->headerItem()->data(column, Qt::UserRole).toInt() : 0;
}

ListItem::ListItem(const QStringList &texts) : QTreeWidgetItem(texts, Type) {}

ListItem::ListItem(QTreeWidget *parent, const QStringList &texts) : QTreeWidgetItem(parent, texts, Type) {}

ListItem::ListItem(QTreeWidgetItem *parent, const QStringList &texts) : QTreeWidgetItem(parent, texts, Type) {}

ListItem::ListItem(QTreeWidget *parent, QTreeWidgetItem *preceding, const QStringList &texts)
    : QTreeWidgetItem(parent, preceding, Type)
{
    for (int column = 0; column < texts.size(); ++column)
        setText(column, texts[column]);
}

void ListItem::setSortValue(int column, const QVariant &value)
{
    setData(column, SortValueRole, value);
}

QVariant ListItem::sortValue(int column) const
{
    return data(column, SortValueRole);
}

// Equal values fall back to the text, and equal texts to false, so the sort
// stays stable.
bool ListItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const auto *otherItem = dynamic_cast<const ListItem *>(&other);
    const TextValue otherText = otherItem ? otherItem->textValue(column) : readTextValue(other.text(column));
    if (const int order = compareByValue(*this, other, column, textValue(column), otherText))
        return order < 0;
    return compareCzech(text(column), other.text(column)) < 0;
}

void ListItem::setData(int column, int role, const QVariant &value)
{
    if (column == m_textValueColumn)
        m_textValueColumn = -1;
    QTreeWidgetItem::setData(column, role, value);
}

const ListItem::TextValue &ListItem::textValue(int column) const
{
    if (m_textValueColumn != column) {
        m_textValue = readTextValue(text(column));
        m_textValueColumn = column;
    }
    return m_textValue;
}

} // namespace tamlo::ui
