#include "htmltemplate.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace tamlo {

namespace {

constexpr std::array<const char *, 6> Markers = {"__top__",      "__top_end__", "__body__",
                                                 "__body_end__", "__bottom__",  "__bottom_end__"};

QString between(const QString &text, const std::array<qsizetype, 6> &at, int open)
{
    const qsizetype start = at[open] + qsizetype(qstrlen(Markers[open]));
    return text.mid(start, at[open + 1] - start);
}

} // namespace

std::optional<HtmlTemplate> HtmlTemplate::parse(const QString &text, QString *error)
{
    std::array<qsizetype, 6> at{};
    for (size_t i = 0; i < Markers.size(); ++i) {
        at[i] = text.indexOf(QLatin1String(Markers[i]));
        if (at[i] < 0) {
            *error = QStringLiteral("Šablona poškozena, položka nebyla nalezena.");
            return std::nullopt;
        }
    }
    for (size_t i = 1; i < at.size(); ++i)
        if (at[i] <= at[i - 1]) {
            *error = QStringLiteral("Šablona poškozena, nesouhlasí pořadí položek.");
            return std::nullopt;
        }
    return HtmlTemplate{between(text, at, 0), between(text, at, 2), between(text, at, 4)};
}

QString fillPlaceholders(const QString &section, const Placeholders &values)
{
    QStringList words;
    for (const auto &[word, value] : values)
        if (!word.isEmpty())
            words << QRegularExpression::escape(word);
    if (words.isEmpty())
        return section;
    std::stable_sort(words.begin(), words.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QRegularExpression pattern(words.join(u'|'));
    QString filled;
    filled.reserve(section.size());
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(section); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += QStringView(section).mid(from, match.capturedStart() - from);
        for (const auto &[word, value] : values)
            if (word == match.capturedView()) {
                filled += value.toHtmlEscaped();
                break;
            }
        from = match.capturedEnd();
    }
    filled += QStringView(section).mid(from);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("Soubor nelze zapsat: %1").arg(path);
        return false;
    }
    return true;
}

} // namespace tamlo
