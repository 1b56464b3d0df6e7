#include "helpers.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QList>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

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

namespace {

// Lists print thousands of dates: digits by hand, not through the locale's formatter.
void appendDigits(QString &text, int value, int width)
{
    char16_t digits[12];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = count; i < width; ++i)
        text += u'0';
    while (count > 0)
        text += QChar(digits[--count]);
}

void appendDate(QString &text, QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    appendDigits(text, day, 1);
    text += u'.';
    appendDigits(text, month, 1);
    text += u'.';
    if (year < 0)
        text += u'-';
    appendDigits(text, std::abs(year), 4);
}

} // namespace

QString shortDateText(QDate date)
{
    QString text;
    if (date.isValid()) {
        text.reserve(10);
        appendDate(text, date);
    }
    return text;
}

QString shortDateTimeText(const QDateTime &when)
{
    QString text;
    if (!when.isValid())
        return text;
    text.reserve(19);
    appendDate(text, when.date());
    const QTime time = when.time();
    text += u' ';
    appendDigits(text, time.hour(), 1);
    text += u':';
    appendDigits(text, time.minute(), 2);
    text += u':';
    appendDigits(text, time.second(), 2);
    return text;
}

QString ownerWithTown(const QString &surname, const QString &name, const QString &town)
{
    return surname + u' ' + name + QStringLiteral(", ") + town;
}

namespace {

// Where a cut at `limit` (inside the text) ends: the last character boundary
// at or before it, so a letter whose marks do not all fit stays out whole.
qsizetype wholeCharacterEnd(const QString &text, qsizetype limit)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(limit);
    return characters.isAtBoundary() ? limit : std::max(characters.toPreviousBoundary(), qsizetype(0));
}

bool opensEmbedding(char16_t c)
{
    return c == u'\u202A' || c == u'\u202B' || c == u'\u202D' || c == u'\u202E';
}

bool opensIsolate(char16_t c)
{
    return c >= u'\u2066' && c <= u'\u2068';
}

// Pairs the controls as the bidirectional algorithm does: a PDF closes the
// latest embedding or override unless an isolate was opened after it; a PDI
// closes the latest isolate and whatever was opened inside it.
void dropOpenDirectionControls(QString &text)
{
    struct Opened
    {
        qsizetype at;
        bool isolate;
    };
    QList<Opened> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (opensEmbedding(c) || opensIsolate(c)) {
            open.append({i, opensIsolate(c)});
        } else if (c == u'\u202C') {
            if (!open.isEmpty() && !open.last().isolate)
                open.removeLast();
        } else if (c == u'\u2069') {
            for (qsizetype level = open.size() - 1; level >= 0; --level)
                if (open.at(level).isolate) {
                    open.resize(level);
                    break;
                }
        }
    }
    for (qsizetype level = open.size() - 1; level >= 0; --level)
        text.remove(open.at(level).at, 1);
}

} // namespace

QString quotedPath(const QString &path)
{
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

QString diskFullText()
{
    return QStringLiteral("Na disku není dost místa.");
}

QString fileFailureCause(const QFileDevice &file)
{
    return fileFailureCause(file.error(), file.errorString());
}

namespace {

// The system's errors met in use, in the words a person reads.
struct SystemCause
{
    QList<int> codes;
    QString text;
    // SQLite names ENOENT when it cannot make its journal in a folder it may
    // not change: for the database that is no missing folder.
    bool filesOnly = false;
};

const QList<SystemCause> &systemCauses()
{
    static const QList<SystemCause> causes = {
        {{EACCES, EPERM}, QStringLiteral("Přístup byl odepřen.")},
        {{EROFS}, QStringLiteral("Disk je jen pro čtení.")},
        {{ENOSPC, EDQUOT}, diskFullText()},
        {{EFBIG}, QStringLiteral("Soubor je příliš velký.")},
        {{EIO}, QStringLiteral("Chyba čtení nebo zápisu na disku.")},
        {{ENOENT, ENOTDIR}, QStringLiteral("Složka neexistuje."), true},
    };
    return causes;
}

} // namespace

QString systemFailureCause(int code)
{
    for (const SystemCause &cause : systemCauses())
        if (!cause.filesOnly && cause.codes.contains(code))
            return cause.text;
    return {};
}

QString fileFailureCause(QFileDevice::FileError error, const QString &systemText)
{
    // A write that failed for lack of room is a resource error to Qt.
    if (error == QFileDevice::ResourceError)
        return diskFullText();
    // Qt names a system error by its text only; the code is found again by it.
    for (const SystemCause &cause : systemCauses())
        for (const int code : cause.codes)
            if (systemText == qt_error_string(code))
                return cause.text;
    return systemText;
}

QString folderNotMadeText(const QString &folder)
{
    return QStringLiteral("Složku %1 nelze vytvořit.").arg(quotedPath(folder));
}

QString cutToLength(const QString &text, qsizetype limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    QString cut = text.left(wholeCharacterEnd(text, limit));
    dropOpenDirectionControls(cut);
    return cut;
}

} // namespace tamlo
