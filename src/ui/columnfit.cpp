#include "columnfit.h"

#include "textwidths.h"
#include "twips.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLayout>
#include <QTimer>
#include <QToolTip>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace tamlo::ui {

namespace {

constexpr char FitterName[] = "tamloColumnFitter";
constexpr char RestoredProperty[] = "tamloRestoredWidths";
constexpr char ChosenProperty[] = "tamloChosenWidths";
constexpr char DesignedWidthProperty[] = "tamloDesignedWidth";

// No font a cell is given (bold, for one) is wider than the list's by more than this factor.
constexpr qreal OwnFontFactor = 1.4;

// Measures the texts as rows come and go and sets the widths, from the first
// showing of the list on.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QTreeView *list)
        : QObject(list), m_list(list), m_viewport(list->viewport()), m_headerViewport(list->header()->viewport()),
          m_texts(list->font())
    {
        setObjectName(QLatin1String(FitterName));
        list->installEventFilter(this);
        m_viewport->installEventFilter(this);
        m_headerViewport->installEventFilter(this);
        QHeaderView *header = list->header();
        connect(header, &QHeaderView::sectionResized, this, [this](int column) { resizedByHand(column); });
        connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
                [this](int column) { cellsOf(column).kept = true; });
        QAbstractItemModel *model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &parent, int first, int last) { rowsAdded(parent, first, last); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                    cellsChanged(topLeft, bottomRight, roles);
                });
        connect(model, &QAbstractItemModel::columnsInserted, this,
                [this](const QModelIndex &parent, int first, int last) { columnsAdded(parent, first, last); });
        connect(model, &QAbstractItemModel::columnsRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid() && first < m_cells.size())
                        m_cells.remove(first, std::min(last, int(m_cells.size()) - 1) - first + 1);
                });
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { widen(); });
        measureRows(QModelIndex(), 0, model->rowCount() - 1);
    }

    bool isKept(int column) const
    {
        if (m_fitted)
            return column < m_cells.size() && m_cells[column].kept;
        return m_list->property(ChosenProperty).toList().contains(column);
    }

    static ColumnFitter *of(const QTreeView *list)
    {
        return static_cast<ColumnFitter *>(
            list->findChild<QObject *>(QLatin1String(FitterName), Qt::FindDirectChildrenOnly));
    }

    void configure(const QList<int> &initialTwips, const QList<int> &fillColumns)
    {
        m_initialTwips = initialTwips;
        m_fillColumns = fillColumns;
        widen();
    }

    void reserveSortArrows()
    {
        m_sortArrows = true;
        widen();
    }

    // Compares with the widgets it watches, never asks the list for them:
    // their events still come while the list is being destroyed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::Show && !m_fitted)
            firstFit();
        else if (watched == m_viewport && event->type() == QEvent::Resize && m_fitted)
            giveWay();
        else if (watched == m_viewport && event->type() == QEvent::ToolTip)
            return showWholeText(static_cast<QHelpEvent *>(event));
        else if (watched == m_headerViewport)
            trackDragging(event->type());
        return false;
    }

private:
    struct Cells
    {
        qreal widestText = -1; // in pixels, as laid out
        QString widest;
        int needed = 0;        // the list's own width for the widest cells, with their icons and margins
        int restored = 0;      // the width an earlier run left: never narrowed, widened for a wider text
        bool kept = false;     // the user's width from this run: left alone
    };

    Cells &cellsOf(int column)
    {
        if (column >= m_cells.size())
            m_cells.resize(column + 1);
        return m_cells[column];
    }

    void rowsAdded(const QModelIndex &parent, int first, int last)
    {
        measureRows(parent, first, last);
        widen();
    }

    // A list's own rows are read from their items: the model's way costs an index per cell.
    void measureRows(const QModelIndex &parent, int first, int last)
    {
        const QAbstractItemModel *model = m_list->model();
        const int columns = model->columnCount(parent);
        const auto *widget = parent.isValid() ? nullptr : qobject_cast<const QTreeWidget *>(m_list);
        for (int row = first; row <= last; ++row) {
            if (const QTreeWidgetItem *item = widget ? widget->topLevelItem(row) : nullptr) {
                for (int column = 0; column < columns; ++column)
                    measureText(
                        item->text(column), column, [&] { return item->data(column, Qt::FontRole); },
                        [&] { return model->index(row, column, parent); });
                if (item->childCount() == 0)
                    continue;
            } else {
                for (int column = 0; column < columns; ++column)
                    measureCell(model->index(row, column, parent));
            }
            const QModelIndex child = model->index(row, 0, parent);
            if (model->hasChildren(child))
                measureRows(child, 0, model->rowCount(child) - 1);
        }
    }

    void cellsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
    {
        static const QList<int> shaping = {Qt::DisplayRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::FontRole};
        if (!roles.isEmpty() &&
            std::none_of(roles.begin(), roles.end(), [](int role) { return shaping.contains(role); }))
            return;
        // An icon, a check box or a font widens a cell whatever its text.
        const bool textOnly = !roles.isEmpty() && std::all_of(roles.begin(), roles.end(), [](int role) {
            return role == Qt::DisplayRole || role == Qt::EditRole;
        });
        const QAbstractItemModel *model = m_list->model();
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
                const QModelIndex cell = model->index(row, column, topLeft.parent());
                measureCell(cell);
                if (!textOnly)
                    cellsOf(column).needed = std::max(cellsOf(column).needed, cellWidth(m_list, cell));
            }
        widen();
    }

    void columnsAdded(const QModelIndex &parent, int first, int last)
    {
        if (parent.isValid())
            return;
        if (first < m_cells.size())
            m_cells.insert(first, last - first + 1, Cells());
        measureRows(QModelIndex(), 0, m_list->model()->rowCount() - 1);
        widen();
    }

    // Only a text within the slack of the widest one is laid out, and only a
    // new widest one asks the list for its cell's width.
    void measureCell(const QModelIndex &cell)
    {
        measureText(
            cell.data(Qt::DisplayRole).toString(), cell.column(), [&] { return cell.data(Qt::FontRole); },
            [&] { return cell; });
    }

    template <typename FontOf, typename CellOf>
    void measureText(const QString &text, int column, FontOf fontOf, CellOf cellOf)
    {
        Cells &cells = cellsOf(column);
        if (cells.kept)
            return;
        const qreal estimate = m_texts.estimate(text);
        // A cell of its own font is rare: it is asked for only where even a bold text could be the widest.
        if (estimate * OwnFontFactor + KerningSlack < cells.widestText)
            return;
        const QVariant ownFont = fontOf();
        qreal width = 0;
        if (ownFont.isValid()) {
            width = QFontMetricsF(ownFont.value<QFont>()).horizontalAdvance(text);
        } else {
            if (estimate + KerningSlack < cells.widestText || m_texts.samePattern(text, cells.widest))
                return;
            width = m_texts.exact(text);
        }
        if (width <= cells.widestText)
            return;
        cells.widestText = width;
        cells.widest = text;
        cells.needed = std::max(cells.needed, cellWidth(m_list, cellOf()));
    }

    int initialWidth(int column) const
    {
        return column < m_initialTwips.size() ? twipsToPixels(m_initialTwips[column], m_list->logicalDpiX()) : 0;
    }

    bool showsIcon(int column) const
    {
        return !m_list->model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull();
    }

    // The sort arrow is an icon before the caption.
    int headerWidth(int column) const
    {
        int width = m_list->header()->sectionSizeHint(column);
        if (m_sortArrows && !showsIcon(column)) {
            const QStyle *style = m_list->header()->style();
            width += style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_list->header()) +
                     style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_list->header());
        }
        return width;
    }

    // Never less than its initial width nor its header.
    int narrowestWidth(int column) const
    {
        return std::max(initialWidth(column), headerWidth(column));
    }

    static int neededWidth(const Cells &cells, int narrowest)
    {
        return std::max({narrowest, cells.needed, cells.restored});
    }

    int neededWidth(int column)
    {
        return neededWidth(cellsOf(column), narrowestWidth(column));
    }

    void firstFit()
    {
        m_fitted = true;
        const QVariantMap restored = m_list->property(RestoredProperty).toMap();
        for (auto each = restored.cbegin(); each != restored.cend(); ++each)
            cellsOf(each.key().toInt()).restored = each.value().toInt();
        for (const QVariant &column : m_list->property(ChosenProperty).toList())
            cellsOf(column.toInt()).kept = true;
        fit(true);
        openWide();
        // A layout changed while the window opens settles after the showing: the window grows again if short.
        QTimer::singleShot(0, this, [this] {
            openWide();
            m_list->window()->setProperty(DesignedWidthProperty, QVariant());
        });
    }

    void widen()
    {
        if (m_fitted)
            fit(false);
    }

    // The first fit sets every width; later ones only widen. A kept width
    // widens only for the sort arrow, which must not cut its caption.
    void fit(bool first)
    {
        m_applying = true;
        for (int column = 0; column < m_list->header()->count(); ++column) {
            if (m_list->isColumnHidden(column) || m_fillColumns.contains(column))
                continue;
            const bool kept = cellsOf(column).kept;
            const int width = kept ? (showsIcon(column) ? headerWidth(column) : 0) : neededWidth(column);
            if (width > m_list->columnWidth(column) || (first && !kept))
                m_list->setColumnWidth(column, width);
        }
        m_applying = false;
        giveWay();
    }

    // The fill columns share the room the others leave: each, narrowest text
    // first, takes what it needs up to an equal share of what is still free.
    void giveWay()
    {
        // Measured once each: a header's width is dear, and this runs for every row added.
        struct Giving
        {
            int column;
            int narrowest;
            int needed;
        };
        QList<Giving> giving;
        int room = m_list->viewport()->width() - m_list->header()->length();
        for (int column : m_fillColumns) {
            if (column >= m_list->header()->count() || m_list->isColumnHidden(column) || cellsOf(column).kept)
                continue;
            const int narrowest = narrowestWidth(column);
            giving.append({column, narrowest, neededWidth(cellsOf(column), narrowest)});
            room += m_list->columnWidth(column);
        }
        std::sort(giving.begin(), giving.end(), [](const Giving &a, const Giving &b) { return a.needed < b.needed; });
        m_applying = true;
        for (qsizetype i = 0; i < giving.size(); ++i) {
            const int share = room / int(giving.size() - i);
            const int width = std::max(giving[i].narrowest, std::min(giving[i].needed, share));
            room -= width;
            if (width != m_list->columnWidth(giving[i].column))
                m_list->setColumnWidth(giving[i].column, width);
        }
        m_applying = false;
    }

    // A cell cut by its column offers its whole text, as a cut label does.
    bool showWholeText(const QHelpEvent *help)
    {
        const QModelIndex cell = m_list->indexAt(help->pos());
        if (!cell.isValid() || cell.data(Qt::ToolTipRole).isValid() ||
            cellWidth(m_list, cell) <= m_list->columnWidth(cell.column()))
            return false;
        QToolTip::showText(help->globalPos(), cell.data(Qt::DisplayRole).toString(), m_viewport,
                           m_list->visualRect(cell));
        return true;
    }

    // The window was given no width of its own: it grows until every column
    // is in sight, or to the screen's width.
    void openWide()
    {
        QWidget *window = m_list->window();
        const QVariant designed = window->property(DesignedWidthProperty);
        if (!designed.isValid() || designed.toInt() != window->width())
            return;
        const QScreen *screen = window->screen();
        const QRect available = screen ? screen->availableGeometry() : window->frameGeometry();
        const int frame = window->frameGeometry().width() - window->width();
        const int widest = available.width() - frame;
        const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
        // The layout may give the list only a share of what the window
        // grows: it grows again by what is still missing.
        for (int pass = 0; pass < 6; ++pass) {
            const int missing = m_list->header()->length() + scrollBar - m_list->viewport()->width();
            if (missing <= 0 || window->width() >= widest)
                break;
            window->resize(std::min(window->width() + missing, widest), window->height());
            if (window->layout())
                window->layout()->setGeometry(window->rect());
        }
        if (window->frameGeometry().right() > available.right())
            window->move(std::max(available.left(), available.right() + 1 - window->frameGeometry().width()),
                         window->y());
        window->setProperty(DesignedWidthProperty, window->width());
        giveWay();
    }

    // A column dragged by its header's edge, or fitted there by a double
    // click, is the user's: it keeps its width.
    void trackDragging(QEvent::Type type)
    {
        if (type == QEvent::MouseButtonPress) {
            m_pressed = true;
            m_dragged = -1;
        } else if (type == QEvent::MouseButtonRelease) {
            m_pressed = false;
        }
    }

    void resizedByHand(int column)
    {
        if (m_applying || !m_pressed)
            return;
        if (m_dragged < 0)
            m_dragged = column;
        if (column == m_dragged)
            cellsOf(column).kept = true;
    }

    QTreeView *m_list;
    QWidget *m_viewport;
    QWidget *m_headerViewport;
    TextWidths m_texts;
    QList<Cells> m_cells;
    QList<int> m_initialTwips;
    QList<int> m_fillColumns;
    bool m_sortArrows = false;
    bool m_fitted = false;
    bool m_applying = false;
    bool m_pressed = false;
    int m_dragged = -1;
};

ColumnFitter *fitterOf(QTreeView *list)
{
    ColumnFitter *fitter = ColumnFitter::of(list);
    return fitter ? fitter : new ColumnFitter(list);
}

} // namespace

void fitColumns(QTreeView *list, const QList<int> &initialTwips, const QList<int> &fillColumns)
{
    fitterOf(list)->configure(initialTwips, fillColumns);
}

void reserveSortArrows(QTreeView *list)
{
    fitterOf(list)->reserveSortArrows();
}

void restoreColumnWidth(QTreeView *list, int column, int width, bool chosenByUser)
{
    list->setColumnWidth(column, width);
    if (chosenByUser) {
        QVariantList chosen = list->property(ChosenProperty).toList();
        chosen.append(column);
        list->setProperty(ChosenProperty, chosen);
        return;
    }
    QVariantMap restored = list->property(RestoredProperty).toMap();
    restored.insert(QString::number(column), width);
    list->setProperty(RestoredProperty, restored);
}

bool isWidthChosen(const QTreeView *list, int column)
{
    const ColumnFitter *fitter = ColumnFitter::of(list);
    return fitter ? fitter->isKept(column) : list->property(ChosenProperty).toList().contains(column);
}

void openWideEnough(QTreeView *list)
{
    fitterOf(list);
    list->window()->setProperty(DesignedWidthProperty, list->window()->width());
}

} // namespace tamlo::ui
