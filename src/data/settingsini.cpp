#include "settingsini.h"

#include <QStringEncoder>

namespace tamlo {

namespace {

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QByteArray hexUpper(uint value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// Letters, digits, "_", "-" and "." stay; "/" becomes "\"; anything else is "%XX" or "%UXXXX".
QByteArray escapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/')
            out += '\\';
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                 c == u'-' || c == u'.')
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + hexUpper(c, 2);
        else
            out += "%U" + hexUpper(c, 4);
    }
    return out;
}

// A text value: controls, quotes and backslashes escaped, quoted when it holds
// a separator or starts or ends with a blank, a leading "@" doubled.
QByteArray escapedValue(const QString &value)
{
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray out;
    bool quoted = false;
    bool escapeNextIfHex = false; // after "\0" or "\xN" a hex digit would be read as part of it
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            quoted = true;
        if (escapeNextIfHex && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escapeNextIfHex = false;
        static const char16_t named[] = u"\a\b\f\n\r\t\v";
        static const char letters[] = "abfnrtv";
        if (c == 0) {
            out += "\\0";
            escapeNextIfHex = true;
        } else if (const char16_t *at = std::char_traits<char16_t>::find(named, 7, c)) {
            out += '\\';
            out += letters[at - named];
        } else if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else if (c <= 0x1F) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            escapeNextIfHex = true;
        } else if (c < 0x7F) {
            out += char(c);
        } else {
            out += utf8(QStringView(&qc, 1)); // the encoder joins a surrogate pair
        }
    }
    if (quoted || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

QByteArray sectionLine(const QString &section)
{
    const QByteArray name = escapedKey(section);
    if (name.isEmpty())
        return "[General]";
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return "[%General]"; // "[General]" holds the keys outside any section
    return '[' + name + ']';
}

} // namespace

QByteArray settingsIniText(const QMap<QString, QString> &values)
{
    // Keys outside any section (section "") come first, as "[General]".
    QMap<QString, QList<QMap<QString, QString>::const_iterator>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        sections[slash < 0 ? QString() : it.key().left(slash)].append(it);
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!text.isEmpty())
            text += '\n';
        text += sectionLine(section.key()) + '\n';
        for (const auto &it : section.value()) {
            const QString key = section.key().isEmpty() ? it.key() : it.key().mid(section.key().size() + 1);
            text += escapedKey(key) + '=' + escapedValue(it.value()) + '\n';
        }
    }
    return text;
}

} // namespace tamlo
