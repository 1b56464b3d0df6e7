#pragma once

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QFileDevice>
#include <QString>

namespace tamlo {

// An address is taken as valid when it is not empty, holds "@" and ".", and
// its first "@" stands before its last ".".
bool IsValidEmail(const QString &text);

// Whether the whole text matches a pattern in which "*" stands for any run
// of characters, "?" for one character, "#" for one digit and "[list]" or
// "[!list]" for one character in or not in the list. A "[" without its "]"
// stands for itself.
class LikePattern
{
public:
    explicit LikePattern(const QString &pattern);
    bool matches(const QString &text) const;

private:
    QRegularExpression m_regex;
};

bool matchesLike(const QString &text, const QString &pattern);

// The Czech word that goes with a count: `one` for 1, `few` for 2 to 4,
// `many` for every other number, 0 included ("plemeno", "plemena", "plemen").
QString countWord(qint64 count, const QString &one, const QString &few, const QString &many);

// "15.3.2021" as the program shows dates; empty for an unset date.
QString shortDateText(QDate date);

// "15.3.2021 9:05:00", the moment of a payment; empty for an unset one.
QString shortDateTimeText(const QDateTime &when);

// "Novák Jan Novák, Praha": the owner as the payment lists show it; a part
// without a value is empty text, so the owner is still shown.
QString ownerWithTown(const QString &surname, const QString &name, const QString &town);

// „/path/file“: a path as the program's messages quote it.
QString quotedPath(const QString &path);

// The cause named when a write finds the disk full.
QString diskFullText();

// The system's error `code` (errno) as a person reads it: in Czech for the
// causes met in use (no permission, a read-only disk, a full disk, a file too
// large, a failing disk); empty for the others.
QString systemFailureCause(int code);

// The cause of a failed file operation as a person reads it: in Czech for the
// causes systemFailureCause names and a missing folder, else the system's own
// text.
QString fileFailureCause(const QFileDevice &file);

// The same for a failure Qt reports as `error` with the system's `systemText`.
QString fileFailureCause(QFileDevice::FileError error, const QString &systemText);

// "Složku „PATH“ nelze vytvořit.": a folder the program needs cannot be made.
QString folderNotMadeText(const QString &folder);

// The text cut to at most `limit` UTF-16 units (0 = no limit), the unit a
// column's length counts. The cut ends on a whole character: never inside a
// surrogate pair, nor between a letter and its marks; a character that does
// not fit whole stays out, even when it is the first. A direction control the
// cut leaves without its closing control is dropped, so it cannot turn
// whatever follows the value right to left.
QString cutToLength(const QString &text, qsizetype limit);

// Locale item numbers the program asks for.
constexpr int LocaleCurrencySymbol = 20;

// A text of the current locale's settings; empty for an item it does not know.
QString GetLocaleString(int item);

} // namespace tamlo
