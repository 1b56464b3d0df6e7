#include "treefit.h"

#include "textwidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace tamlo::ui {

namespace {

// Measures the rows in sight after each burst of changes and sets the width.
class TreeFitter : public QObject
{
public:
    explicit TreeFitter(QTreeWidget *tree) : QObject(tree), m_tree(tree), m_viewport(tree->viewport())
    {
        // The width is the fitter's; the view scrolls by pixels, not by whole columns.
        tree->header()->setStretchLastSection(false);
        tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        tree->installEventFilter(this);
        m_viewport->installEventFilter(this);
        connect(tree, &QTreeView::expanded, this, [this] { schedule(); });
        connect(tree, &QTreeView::collapsed, this, [this] { schedule(); });
        const QAbstractItemModel *model = tree->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { schedule(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { schedule(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { schedule(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { schedule(); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                    if (changesShape(roles))
                        schedule();
                });
        schedule();
    }

    // Compares with the widgets it watches, never asks the tree for them:
    // their events still come while the tree is being destroyed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Resize)
            apply();
        else if (watched == m_viewport && event->type() == QEvent::Paint && m_pending)
            fit();
        else if (watched == m_tree && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            forgetFonts();
        return false;
    }

private:
    struct Row
    {
        QTreeWidgetItem *item;
        qreal lead;     // what stands before its text: its level's indentation, its icon and check box
        qreal estimate; // its text's, from the characters' advances
        TextWidths *widths;
    };

    static bool changesShape(const QList<int> &roles)
    {
        static const QList<int> shaping = {Qt::DisplayRole, Qt::EditRole, Qt::DecorationRole, Qt::CheckStateRole,
                                           Qt::FontRole};
        return roles.isEmpty() ||
               std::any_of(roles.begin(), roles.end(), [](int role) { return shaping.contains(role); });
    }

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pending)
                    fit();
            },
            Qt::QueuedConnection);
    }

    void fit()
    {
        m_pending = false;
        m_needed = widestRowInSight();
        apply();
    }

    // Short rows leave the column as wide as the view, as a tree's column is.
    void apply()
    {
        const int width = std::max(m_needed, m_viewport->width());
        if (width != m_tree->columnWidth(0))
            m_tree->setColumnWidth(0, width);
    }

    void forgetFonts()
    {
        m_fonts.clear();
        schedule();
    }

    // Only the rows whose estimate comes within the kerning's reach of the
    // widest one are laid out, and only the widest row asks the view for its
    // width.
    int widestRowInSight()
    {
        m_rows.clear();
        measureDecorations();
        collect(m_tree->invisibleRootItem(), m_tree->rootIsDecorated() ? 1 : 0);
        if (m_rows.empty())
            return 0;
        const auto longest = std::max_element(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
            return a.lead + a.estimate < b.lead + b.estimate;
        });
        const Row *widest = &*longest;
        qreal best = longest->lead + longest->widths->exact(longest->item->text(0));
        for (const Row &row : m_rows) {
            if (row.lead + row.estimate + KerningSlack < best || &row == &*longest)
                continue;
            const qreal width = row.lead + row.widths->exact(row.item->text(0));
            if (width > best) {
                best = width;
                widest = &row;
            }
        }
        return cellWidth(m_tree, indexOf(widest->item));
    }

    void collect(QTreeWidgetItem *parent, int level)
    {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem *item = parent->child(i);
            if (item->isHidden())
                continue;
            TextWidths &widths = widthsOf(item->data(0, Qt::FontRole));
            m_rows.push_back(
                {item, level * m_tree->indentation() + decorationWidth(item), widths.estimate(item->text(0)), &widths});
            if (item->childCount() > 0 && item->isExpanded())
                collect(item, level + 1);
        }
    }

    qreal decorationWidth(const QTreeWidgetItem *item) const
    {
        return (item->data(0, Qt::DecorationRole).isValid() ? m_iconWidth : 0) +
               (item->data(0, Qt::CheckStateRole).isValid() ? m_checkWidth : 0);
    }

    void measureDecorations()
    {
        const QStyle *style = m_tree->style();
        m_iconWidth = m_tree->iconSize().isValid() ? m_tree->iconSize().width()
                                                   : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_tree);
        m_checkWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_tree);
    }

    // The item's own font, as the view completes it; the view's own when it has none.
    TextWidths &widthsOf(const QVariant &ownFont)
    {
        const QFont font = ownFont.isValid() ? ownFont.value<QFont>().resolve(m_tree->font()) : m_tree->font();
        for (const auto &[known, widths] : m_fonts)
            if (known == font)
                return *widths;
        m_fonts.emplace_back(font, std::make_unique<TextWidths>(font));
        return *m_fonts.back().second;
    }

    QModelIndex indexOf(QTreeWidgetItem *item) const
    {
        QTreeWidgetItem *parent = item->parent();
        const int row = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
        return m_tree->model()->index(row, 0, parent ? indexOf(parent) : QModelIndex());
    }

    QTreeWidget *m_tree;
    QWidget *m_viewport;
    std::vector<std::pair<QFont, std::unique_ptr<TextWidths>>> m_fonts;
    std::vector<Row> m_rows;
    int m_iconWidth = 0;
    int m_checkWidth = 0;
    int m_needed = 0;
    bool m_pending = false;
};

} // namespace

void fitTreeToRowsInSight(QTreeWidget *tree)
{
    new TreeFitter(tree);
}

} // namespace tamlo::ui
