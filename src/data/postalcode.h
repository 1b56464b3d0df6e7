#pragma once

#include <QString>

#include <optional>

namespace tamlo {

// A postal code as its box shows it: five digits as "000 00" (0 too).
QString formatPostalCode(int code);

// A postal code typed into a box: blanks anywhere are dropped and an empty
// text counts as "0"; the code is valid when it is then "0" or five digits.
// `normalised` gets the text without blanks, as the box shows it afterwards.
std::optional<int> parsePostalCode(const QString &text, QString *normalised = nullptr);

} // namespace tamlo
