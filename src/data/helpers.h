#pragma once

#include <QString>

namespace tamlo {

// An address is taken as valid when it is not empty, holds "@" and ".", and
// its first "@" stands before its last ".".
bool IsValidEmail(const QString &text);

// Locale item numbers the program asks for.
constexpr int LocaleCurrencySymbol = 20;

// A text of the current locale's settings; empty for an item it does not know.
QString GetLocaleString(int item);

} // namespace tamlo
