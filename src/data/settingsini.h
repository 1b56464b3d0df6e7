#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tamlo {

// Text values keyed by paths such as "Form Positions/fm_main/Top", as INI text
// that QSettings (IniFormat) reads back to the same keys and values: the first
// part of a path is the section, keys and values escaped as Qt escapes them.
// The settings store writes this text itself, so that the file is replaced
// whole or not at all; QSettings would keep a file a full disk cut short.
QByteArray settingsIniText(const QMap<QString, QString> &values);

} // namespace tamlo
