#include "settingsstore.h"

#include <QLocale>
#include <QSettings>

#include <cmath>
#include <memory>

namespace tamlo {

namespace {

std::unique_ptr<QSettings> &store()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

QString customFile;

QSettings &settingsFile()
{
    if (!store()) {
        if (customFile.isEmpty())
            store() = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("Pelionix"), QStringLiteral("Tamlo"));
        else
            store() = std::make_unique<QSettings>(customFile, QSettings::IniFormat);
    }
    return *store();
}

// "Form Positions\fm_main" + "Top" -> "Form Positions/fm_main/Top"
QString settingsKey(const QString &keyPath, const QString &valueName)
{
    QString path = keyPath;
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/'))
        path.chop(1);
    return path.isEmpty() ? valueName : path + u'/' + valueName;
}

} // namespace

QString ReadRegistryValue(const QString &keyPath, const QString &valueName)
{
    const QVariant value = settingsFile().value(settingsKey(keyPath, valueName));
    // A hand-edited file can turn a value into a list or a typed variant: not ours.
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void WriteRegistryValue(const QString &keyPath, const QString &valueName, const QString &text)
{
    settingsFile().setValue(settingsKey(keyPath, valueName), text);
}

bool ReadRegistryFlag(const QString &keyPath, const QString &valueName)
{
    return ReadRegistryValue(keyPath, valueName) == u"1";
}

void WriteRegistryFlag(const QString &keyPath, const QString &valueName, bool on)
{
    WriteRegistryValue(keyPath, valueName, on ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<int> ReadRegistryNumber(const QString &keyPath, const QString &valueName)
{
    bool ok = false;
    const double value = QLocale().toDouble(ReadRegistryValue(keyPath, valueName).trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2e9)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: half to even
}

void WriteRegistryNumber(const QString &keyPath, const QString &valueName, double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    WriteRegistryValue(keyPath, valueName, locale.toString(value, 'g', 15));
}

namespace settings {

void flush()
{
    if (store())
        store()->sync();
}

void useFile(const QString &path)
{
    flush();
    store().reset();
    customFile = path;
}

} // namespace settings

} // namespace tamlo
