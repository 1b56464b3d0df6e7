#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tamlo {

// An HTML template as the organiser edits it: marker words cut out a top,
// a body repeated once per record and a bottom; everything else is left out.
struct HtmlTemplate
{
    QString top;
    QString body;
    QString bottom;

    // Nothing, with the reason in `error`, when a marker is missing or the
    // markers stand out of order.
    static std::optional<HtmlTemplate> parse(const QString &text, QString *error);
};

// A template with a second level: a group section repeated once per group
// (its head, the row section repeated once per row inside it, its foot).
struct GroupedHtmlTemplate
{
    QString top;
    QString groupHead; // from the group's start to its rows
    QString row;
    QString groupFoot; // from its rows to the group's end
    QString bottom;

    static std::optional<GroupedHtmlTemplate> parse(const QString &text, QString *error);
};

// Placeholder words and their plain-text values, in the document's order.
using Placeholders = QList<std::pair<QString, QString>>;

// Every placeholder in the section replaced by its value, HTML-escaped, in
// one pass: text a value brings in is never taken for a placeholder. At the
// same place the longest placeholder wins.
QString fillPlaceholders(const QString &section, const Placeholders &values);

// The template's text; it must be UTF-8. Nothing, with a message naming the
// path, when the file cannot be read or is not UTF-8.
std::optional<QString> readTemplateFile(const QString &path, QString *error);

// Replaces the output file as a whole, or leaves the old one byte for byte
// and says why with the path (see writeWholeFile).
bool writeOutputFile(const QString &path, const QString &text, QString *error);

} // namespace tamlo
