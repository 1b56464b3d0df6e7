#pragma once

#include <QString>

namespace tamlo {

// A plain INI file ("[Section]" lines and "key=value" lines) read and written
// by hand, so keys keep their blanks ("Ignorovat tridy") and every other byte
// of the file stays as it was, whatever its code page and line ends. Sections
// and keys match regardless of (ASCII) case.

// The key's value, at most 254 characters; empty when the file, the section
// or the key is missing.
QString ReadIni(const QString &section, const QString &key, const QString &filePath);

// Sets the key, adding the section or the key when missing. Returns false,
// with the file and the cause in `error`, when the file cannot be read or
// written whole; the file then stays as it was.
bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &filePath,
              QString *error = nullptr);

} // namespace tamlo
