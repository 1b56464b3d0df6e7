#include "inifile.h"

#include "helpers.h"
#include "wholefile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <optional>

namespace tamlo {

namespace {

constexpr qsizetype MaxValueLength = 254;

// The file is handled as bytes: a section written in another code page comes
// back exactly as it was, and each line keeps its own end.
struct Line
{
    QByteArray text;
    QByteArray end; // "\r\n", "\n", or empty for a last line without one
};

struct IniFile
{
    QList<Line> lines;
    QByteArray newline = "\r\n"; // for added lines: the file's own, else the Windows one
};

// A missing file reads as empty; one that exists but cannot be read gives nothing.
std::optional<IniFile> readLines(const QString &filePath, QString *cause = nullptr)
{
    IniFile ini;
    QFile file(filePath);
    if (!file.exists())
        return ini;
    if (!file.open(QIODevice::ReadOnly)) {
        if (cause)
            *cause = fileFailureCause(file);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            ini.lines.append({bytes.mid(start), {}});
            break;
        }
        const bool crlf = newline > start && bytes.at(newline - 1) == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        ini.lines.append({bytes.mid(start, textEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
    for (const Line &line : std::as_const(ini.lines))
        if (!line.end.isEmpty()) {
            ini.newline = line.end;
            break;
        }
    return ini;
}

QByteArray withoutByteOrderMark(const QByteArray &text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
}

std::optional<QByteArray> sectionName(const QByteArray &line)
{
    const QByteArray trimmed = withoutByteOrderMark(line).trimmed();
    const qsizetype close = trimmed.indexOf(']');
    if (!trimmed.startsWith('[') || close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool sameName(const QByteArray &a, const QString &b)
{
    return a.compare(b.toUtf8(), Qt::CaseInsensitive) == 0;
}

bool isKeyLine(const QByteArray &line, const QString &key)
{
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && sameName(line.left(equals).trimmed(), key);
}

QByteArray unquoted(const QByteArray &value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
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

Position locate(const QList<Line> &lines, const QString &section, const QString &key)
{
    Position found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &text = lines[i].text;
        const std::optional<QByteArray> name = sectionName(text);
        if (name) {
            if (found.sectionStart >= 0)
                break;
            if (sameName(*name, section))
                found.sectionStart = i;
            continue;
        }
        if (found.sectionStart < 0)
            continue;
        if (!text.trimmed().isEmpty())
            found.sectionEnd = i;
        if (found.keyLine < 0 && isKeyLine(text, key))
            found.keyLine = i;
    }
    if (found.sectionStart >= 0 && found.sectionEnd < 0)
        found.sectionEnd = found.sectionStart;
    return found;
}

// Adds a line after `index` (-1: at the end); the line before it gets an end if it had none.
void insertLine(IniFile &ini, qsizetype index, const QByteArray &text)
{
    const qsizetype at = index < 0 ? ini.lines.size() : index + 1;
    if (at > 0 && ini.lines[at - 1].end.isEmpty())
        ini.lines[at - 1].end = ini.newline;
    ini.lines.insert(at, {text, ini.newline});
}

} // namespace

QString ReadIni(const QString &section, const QString &key, const QString &filePath)
{
    const IniFile ini = readLines(filePath).value_or(IniFile());
    const Position at = locate(ini.lines, section, key);
    if (at.keyLine < 0)
        return {};
    const QByteArray &line = ini.lines[at.keyLine].text;
    return cutToLength(QString::fromUtf8(unquoted(line.mid(line.indexOf('=') + 1).trimmed())), MaxValueLength);
}

bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &filePath, QString *error)
{
    QString cause;
    std::optional<IniFile> read = readLines(filePath, &cause);
    if (!read) {
        // Writing now would replace the lines it could not read.
        if (error)
            *error = fileNotSavedMessage(filePath, cause);
        return false;
    }
    IniFile &ini = *read;
    const Position at = locate(ini.lines, section, key);
    const QByteArray keyLine = key.toUtf8() + '=' + value.toUtf8();
    if (at.keyLine >= 0) {
        ini.lines[at.keyLine].text = keyLine;
    } else if (at.sectionStart >= 0) {
        insertLine(ini, at.sectionEnd, keyLine);
    } else {
        insertLine(ini, -1, '[' + section.toUtf8() + ']');
        insertLine(ini, -1, keyLine);
    }

    QByteArray bytes;
    for (const Line &line : std::as_const(ini.lines))
        bytes += line.text + line.end;
    QString failure;
    if (writeWholeFile(filePath, bytes, &failure))
        return true;
    if (error)
        *error = failure;
    return false;
}

} // namespace tamlo
