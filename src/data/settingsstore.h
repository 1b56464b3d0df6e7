#pragma once

#include <QString>

#include <optional>

namespace tamlo {

// What the program remembers outside the database, in a per-user INI file
// laid out in key paths such as "Sys", "Form Positions\fm_main" or
// "ColWidths\fm_DogsList\lvwDogs". Every value is text; anything missing,
// unreadable or of another kind reads as empty text. Only flush() reports a failure.
QString ReadRegistryValue(const QString &keyPath, const QString &valueName);
void WriteRegistryValue(const QString &keyPath, const QString &valueName, const QString &text);

// Flags are "1" or anything else.
bool ReadRegistryFlag(const QString &keyPath, const QString &valueName);
void WriteRegistryFlag(const QString &keyPath, const QString &valueName, bool on);

// Numbers are stored as locale text ("1234,5" in Czech) and read back rounded
// to a whole number, half to even; anything not numeric reads as nothing.
std::optional<int> ReadRegistryNumber(const QString &keyPath, const QString &valueName);
void WriteRegistryNumber(const QString &keyPath, const QString &valueName, double value);

namespace settings {
// Writes the values changed in this run to the file, which is replaced whole
// or stays as it was: false, with the file and the cause in `error`, when it
// cannot be written; the values then stay pending for the next flush.
bool flush(QString *error = nullptr);
// Test hook: keep the settings in this file instead of the user's one
// (empty path: back to the user's file).
void useFile(const QString &path);
} // namespace settings

} // namespace tamlo
