#include "helpers.h"

#include <QLocale>
#include <QRegularExpression>

namespace tamlo {

bool IsValidEmail(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    const qsizetype lastDot = text.lastIndexOf(u'.');
    return !text.isEmpty() && at >= 0 && lastDot >= 0 && at < lastDot;
}

namespace {

// "[!a-c]" -> "[^a-c]"; returns the index after the list, or -1 when unclosed.
qsizetype appendList(const QString &pattern, qsizetype open, QString &regex)
{
    const qsizetype close = pattern.indexOf(u']', open + 1);
    if (close < 0)
        return -1;
    QString list = pattern.mid(open + 1, close - open - 1);
    const bool negated = list.startsWith(u'!');
    if (negated)
        list.remove(0, 1);
    QString escaped;
    for (QChar c : list)
        escaped += (c == u'-') ? QString(c) : QRegularExpression::escape(QString(c));
    regex += (negated ? QStringLiteral("[^") : QStringLiteral("[")) + escaped + u']';
    return close + 1;
}

QString likeToRegex(const QString &pattern)
{
    QString regex;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'[') {
            const qsizetype next = appendList(pattern, i, regex);
            if (next > 0) {
                i = next;
                continue;
            }
        }
        if (c == u'*')
            regex += QStringLiteral(".*");
        else if (c == u'?')
            regex += u'.';
        else if (c == u'#')
            regex += QStringLiteral("[0-9]");
        else
            regex += QRegularExpression::escape(QString(c));
        ++i;
    }
    return QRegularExpression::anchoredPattern(regex);
}

} // namespace

LikePattern::LikePattern(const QString &pattern)
    : m_regex(likeToRegex(pattern), QRegularExpression::DotMatchesEverythingOption)
{}

bool LikePattern::matches(const QString &text) const
{
    return m_regex.isValid() && m_regex.match(text).hasMatch();
}

bool matchesLike(const QString &text, const QString &pattern)
{
    return LikePattern(pattern).matches(text);
}

QString GetLocaleString(int item)
{
    if (item == LocaleCurrencySymbol)
        return QLocale().currencySymbol();
    return {};
}

QString countWord(qint64 count, const QString &one, const QString &few, const QString &many)
{
    if (count == 1)
        return one;
    if (count >= 2 && count <= 4)
        return few;
    return many;
}

QString shortDateText(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString ownerWithTown(const QString &surname, const QString &name, const QString &town)
{
    return surname + u' ' + name + QStringLiteral(", ") + town;
}

} // namespace tamlo
