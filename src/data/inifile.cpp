#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace tamlo {

namespace {

constexpr qsizetype MaxValueLength = 254;

struct IniText
{
    QStringList lines;
    QString newline = QStringLiteral("\r\n");
};

IniText readLines(const QString &filePath)
{
    IniText ini;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    const QString text = QString::fromUtf8(file.readAll());
    if (!text.isEmpty() && !text.contains(u"\r\n"))
        ini.newline = QStringLiteral("\n");
    ini.lines = text.split(u'\n');
    for (QString &line : ini.lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!ini.lines.isEmpty() && ini.lines.last().isEmpty())
        ini.lines.removeLast();
    return ini;
}

std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.contains(u']'))
        return std::nullopt;
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}

bool isKeyLine(const QString &line, const QString &key)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The line index of the key within the section, and where the section ends.
struct Position
{
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = -1;
    qsizetype keyLine = -1;
};

Position locate(const QStringList &lines, const QString &section, const QString &key)
{
    Position found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines[i]);
        if (name) {
            if (found.sectionStart >= 0)
                break;
            if (name->compare(section, Qt::CaseInsensitive) == 0)
                found.sectionStart = i;
            continue;
        }
        if (found.sectionStart < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            found.sectionEnd = i;
        if (found.keyLine < 0 && isKeyLine(lines[i], key))
            found.keyLine = i;
    }
    if (found.sectionStart >= 0 && found.sectionEnd < 0)
        found.sectionEnd = found.sectionStart;
    return found;
}

} // namespace

QString ReadIni(const QString &section, const QString &key, const QString &filePath)
{
    const IniText ini = readLines(filePath);
    const Position at = locate(ini.lines, section, key);
    if (at.keyLine < 0)
        return {};
    const QString &line = ini.lines[at.keyLine];
    return unquoted(line.mid(line.indexOf(u'=') + 1).trimmed()).left(MaxValueLength);
}

bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &filePath)
{
    IniText ini = readLines(filePath);
    const Position at = locate(ini.lines, section, key);
    const QString keyLine = key + u'=' + value;
    if (at.keyLine >= 0) {
        ini.lines[at.keyLine] = keyLine;
    } else if (at.sectionStart >= 0) {
        ini.lines.insert(at.sectionEnd + 1, keyLine);
    } else {
        ini.lines << u'[' + section + u']' << keyLine;
    }

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((ini.lines.join(ini.newline) + ini.newline).toUtf8());
    return file.commit();
}

} // namespace tamlo
