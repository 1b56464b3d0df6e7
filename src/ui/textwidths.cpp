/*
 * Estimates text widths in one font by summing cached per-character advances, and lays out a text
 * exactly only when asked, caching each layout. When the digits 1 to 9 all advance as far as 0,
 * every digit counts as 0, so texts that differ only in digits share one layout and one pattern.
 */
#include "textwidths.h"

#include <QTreeView>

#include <limits>

namespace tamlo::ui {

namespace {

QChar digitAsZero(QChar character)
{
    return character >= u'1' && character <= u'9' ? QChar(u'0') : character;
}

int depthOf(QModelIndex index)
{
    int depth = 0;
    for (index = index.parent(); index.isValid(); index = index.parent())
        ++depth;
    return depth;
}

} // namespace

TextWidths::TextWidths(const QFont &font) : m_metrics(font)
{
    // -1 marks an advance that has not been measured yet.
    m_advances.fill(-1);
    m_tabularDigits = true;
    // Digits count as tabular only if each of 1 to 9 advances exactly as far as 0; otherwise each
    // text is laid out as it stands.
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        m_tabularDigits = m_tabularDigits && advance(QChar(digit)) == advance(QChar(u'0'));
}

qreal TextWidths::estimate(const QString &text)
{
    qreal sum = 0;
    for (const QChar character : text)
        sum += advance(character);
    return sum;
}

qreal TextWidths::exact(const QString &text)
{
    QString pattern = text;
    if (m_tabularDigits)
        for (QChar &character : pattern)
            character = digitAsZero(character);
    auto found = m_laidOut.constFind(pattern);
    if (found == m_laidOut.cend())
        found = m_laidOut.insert(pattern, m_metrics.horizontalAdvance(pattern));
    return *found;
}

bool TextWidths::samePattern(const QString &a, const QString &b) const
{
    // With tabular digits, "12.05" and "30.91" match because both read as "00.00".
    if (a.size() != b.size() || !m_tabularDigits)
        return a == b;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (digitAsZero(a[i]) != digitAsZero(b[i]))
            return false;
    return true;
}

// A character beyond the Basic Multilingual Plane makes the estimate endless: its text is laid out.
qreal TextWidths::advance(QChar character)
{
    if (character.isSurrogate())
        return std::numeric_limits<qreal>::infinity();
    const char16_t code = character.unicode();
    if (code < m_advances.size()) {
        qreal &known = m_advances[code];
        if (known < 0)
            known = m_metrics.horizontalAdvance(character);
        return known;
    }
    auto found = m_others.constFind(code);
    if (found == m_others.cend())
        found = m_others.insert(code, m_metrics.horizontalAdvance(character));
    return *found;
}

int cellWidth(const QTreeView *view, const QModelIndex &cell)
{
    int width = view->sizeHintForIndex(cell).width();
    // One indentation step per ancestor, plus one when the root is decorated: depth 2 at
    // indentation 20 adds 60.
    if (cell.column() == view->treePosition())
        width += view->indentation() * (depthOf(cell) + (view->rootIsDecorated() ? 1 : 0));
    return width;
}

} // namespace tamlo::ui
