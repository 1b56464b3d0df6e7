/*
 * Cuts an HTML template into sections at fixed marker words and fills placeholder words with
 * escaped values. Both parse functions first find every marker's position with markerPositions,
 * which rejects a template with a missing or misordered marker. They then take the text between
 * pairs of markers with between. Template files are read as strict UTF-8, and output is written as
 * UTF-8 through writeWholeFile.
 */
#include "htmltemplate.h"

#include "wholefile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace tamlo {

namespace {

// The start of each marker, in the order given; nothing, with the reason,
// when one is missing or they stand out of order. A marker counts where it
// first occurs.
std::optional<QList<qsizetype>> markerPositions(const QString &text, const QStringList &markers, QString *error)
{
    // at[i] holds the first position of markers[i]; markers never overlap one another, since
    // "__top__" is not a prefix of "__top_end__".
    QList<qsizetype> at;
    for (const QString &marker : markers) {
        at << text.indexOf(marker);
        if (at.last() < 0) {
            *error = QStringLiteral("Šablona poškozena, položka nebyla nalezena.");
            return std::nullopt;
        }
    }
    // Positions must rise strictly, so every section runs forward from the end of one marker to
    // the start of the next.
    for (qsizetype i = 1; i < at.size(); ++i)
        if (at[i] <= at[i - 1]) {
            *error = QStringLiteral("Šablona poškozena, nesouhlasí pořadí položek.");
            return std::nullopt;
        }
    return at;
}

// The text between the end of marker `from` and the start of marker `to`.
QString between(const QString &text, const QList<qsizetype> &at, const QStringList &markers, int from, int to)
{
    // For "__top__<h1>__top_end__", at is {0, 11}, so start is 7 and the length is 4, which gives
    // "<h1>".
    const qsizetype start = at[from] + markers[from].size();
    return text.mid(start, at[to] - start);
}

} // namespace

std::optional<HtmlTemplate> HtmlTemplate::parse(const QString &text, QString *error)
{
    static const QStringList markers = {QStringLiteral("__top__"),    QStringLiteral("__top_end__"),
                                        QStringLiteral("__body__"),   QStringLiteral("__body_end__"),
                                        QStringLiteral("__bottom__"), QStringLiteral("__bottom_end__")};
    const std::optional<QList<qsizetype>> at = markerPositions(text, markers, error);
    if (!at)
        return std::nullopt;
    // Any text before "__top__" or between a section's end marker and the next start marker is
    // dropped.
    return HtmlTemplate{between(text, *at, markers, 0, 1), between(text, *at, markers, 2, 3),
                        between(text, *at, markers, 4, 5)};
}

std::optional<GroupedHtmlTemplate> GroupedHtmlTemplate::parse(const QString &text, QString *error)
{
    static const QStringList markers = {QStringLiteral("__top__"),      QStringLiteral("__top_end__"),
                                        QStringLiteral("__loop1__"),    QStringLiteral("__body__"),
                                        QStringLiteral("__body_end__"), QStringLiteral("__loop1_end__"),
                                        QStringLiteral("__bottom__"),   QStringLiteral("__bottom_end__")};
    const std::optional<QList<qsizetype>> at = markerPositions(text, markers, error);
    if (!at)
        return std::nullopt;
    // The group head runs from "__loop1__" to "__body__", the row from "__body__" to
    // "__body_end__", and the group foot from "__body_end__" to "__loop1_end__". Text between
    // "__top_end__" and "__loop1__", and between "__loop1_end__" and "__bottom__", is dropped.
    return GroupedHtmlTemplate{between(text, *at, markers, 0, 1), between(text, *at, markers, 2, 3),
                               between(text, *at, markers, 3, 4), between(text, *at, markers, 4, 5),
                               between(text, *at, markers, 6, 7)};
}

QString fillPlaceholders(const QString &section, const Placeholders &values)
{
    // Longest first, so "_jmeno_majitele_" is not read as "_jmeno_"; among equals the first listed wins.
    QList<const std::pair<QString, QString> *> words;
    // An empty word would match at every position, so it is skipped. If every word is empty, the
    // section comes back unchanged.
    for (const auto &pair : values)
        if (!pair.first.isEmpty())
            words << &pair;
    if (words.isEmpty())
        return section;
    // Stable, so among words of equal length the one listed first is tried first.
    std::stable_sort(words.begin(), words.end(),
                     [](const auto *a, const auto *b) { return a->first.size() > b->first.size(); });
    const QStringView text(section);
    QString filled;
    filled.reserve(section.size());
    qsizetype from = 0;
    // At each position every word is tried in turn. On a hit, the untouched text since `from` is
    // copied, the escaped value is appended, and the scan jumps past the word. The inserted value
    // is therefore never scanned again.
    for (qsizetype at = 0; at < text.size();) {
        const auto hit = std::find_if(words.cbegin(), words.cend(),
                                      [&](const auto *word) { return text.sliced(at).startsWith(word->first); });
        if (hit == words.cend()) {
            ++at;
            continue;
        }
        // Only unchanged text is copied here. Text is copied in stretches, not character by
        // character.
        filled += text.sliced(from, at - from);
        // Apostrophes too, so a value is safe in an attribute quoted with '.
        filled += (*hit)->second.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
        at += (*hit)->first.size();
        from = at;
    }
    // Whatever follows the last placeholder, or the whole section if none matched.
    filled += text.sliced(from);
    return filled;
}

std::optional<QString> readTemplateFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Šablonu nelze přečíst: %1").arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Stateless, and the whole file is decoded in one call, so hasError catches any invalid
    // sequence. A Czech letter saved in a single-byte code page is not valid UTF-8, so the whole
    // file is rejected.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        *error = QStringLiteral("Šablona není uložena v kódování UTF-8: %1").arg(path);
        return std::nullopt;
    }
    return text;
}

bool writeOutputFile(const QString &path, const QString &text, QString *error)
{
    // toUtf8 writes no byte order mark.
    return writeWholeFile(path, text.toUtf8(), error);
}

} // namespace tamlo
