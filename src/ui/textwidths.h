#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>

class QModelIndex;
class QTreeView;

namespace tamlo::ui {

// Kerning never widens a text by more than this (in pixels) over the sum of
// its characters' advances, so a text estimated this much narrower than the
// widest one so far cannot be wider.
constexpr qreal KerningSlack = 4;

// The width of a text in one font, judged cheaply from its characters'
// advances; only a text that may be the widest is laid out, which costs a
// hundred times more.
class TextWidths
{
public:
    explicit TextWidths(const QFont &font);

    qreal estimate(const QString &text);
    // Laid out. Texts that differ only in their digits are as wide where
    // every digit is: dates, amounts and numbers are laid out once per pattern.
    qreal exact(const QString &text);
    bool samePattern(const QString &a, const QString &b) const;

private:
    qreal advance(QChar character);

    QFontMetricsF m_metrics;
    std::array<qreal, 0x250> m_advances; // Latin, with every Czech letter
    QHash<char16_t, qreal> m_others;
    QHash<QString, qreal> m_laidOut;
    bool m_tabularDigits = false;
};

// The width the view needs to show the cell whole: its own size hint (icon,
// check box, margins, text in the cell's font), and in the tree's column the
// indentation of its level.
int cellWidth(const QTreeView *view, const QModelIndex &cell);

} // namespace tamlo::ui
