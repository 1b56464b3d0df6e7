#include "settingsstore.h"

#include "helpers.h"
#include "settingsini.h"
#include "wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryFile>
#include <QTimer>

#include <cmath>
#include <memory>

namespace tamlo {

namespace {

// The text values of the file as QSettings reads them; a value of another kind
// (a list or a typed variant from a hand edit) is not ours and is left out.
// QSettings keeps what it once read of a path and trusts it while the file's
// size and time look unchanged: a write of ours of the same size within one
// tick of the file system's clock would go unseen. It reads a private copy
// where it can make one. A file that is there but cannot be read sets
// `unreadable` to the cause: writing over it would lose what it holds.
QMap<QString, QString> readTextValues(const QString &path, QString *unreadable = nullptr)
{
    QMap<QString, QString> values;
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly)) {
        if (unreadable && original.exists())
            *unreadable = fileFailureCause(original);
        return values;
    }
    const QByteArray bytes = original.readAll();
    QTemporaryFile copy;
    const bool copied = copy.open() && copy.write(bytes) == bytes.size() && copy.flush();
    const QSettings file(copied ? copy.fileName() : path, QSettings::IniFormat);
    for (const QString &key : file.allKeys()) {
        const QVariant value = file.value(key);
        if (value.typeId() == QMetaType::QString)
            values.insert(key, value.toString());
    }
    return values;
}

// QSettings only reads the file. Writing is ours, through writeWholeFile:
// QSettings would keep a file that a full disk cut short.
struct Store
{
    QString path;
    QMap<QString, QString> values;  // as this run sees them
    QMap<QString, QString> changed; // written in this run, not yet in the file
    bool flushQueued = false;
};

QString customFile;

std::unique_ptr<Store> &store()
{
    static std::unique_ptr<Store> instance;
    return instance;
}

QString userFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pelionix"), QStringLiteral("Tamlo"))
        .fileName();
}

Store &settingsFile()
{
    if (!store()) {
        store() = std::make_unique<Store>();
        store()->path = customFile.isEmpty() ? userFile() : customFile;
        store()->values = readTextValues(store()->path);
    }
    return *store();
}

// As with QSettings, a change reaches the file soon, once the event loop runs.
void queueFlush(Store &settings)
{
    if (settings.flushQueued || !QCoreApplication::instance())
        return;
    settings.flushQueued = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (store()) {
            store()->flushQueued = false;
            settings::flush();
        }
    });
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
    const QString text = settingsFile().values.value(settingsKey(keyPath, valueName));
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void WriteRegistryValue(const QString &keyPath, const QString &valueName, const QString &text)
{
    Store &settings = settingsFile();
    const QString key = settingsKey(keyPath, valueName);
    settings.values.insert(key, text);
    settings.changed.insert(key, text);
    queueFlush(settings);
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

bool flush(QString *error)
{
    if (!store() || store()->changed.isEmpty())
        return true;
    Store &settings = *store();
    // What another copy of the program stored meanwhile stays, unless this run changed it too.
    QString unreadable;
    QMap<QString, QString> values = readTextValues(settings.path, &unreadable);
    values.insert(settings.changed);
    const QString folder = QFileInfo(settings.path).absolutePath();
    QString failure;
    if (!unreadable.isEmpty())
        failure = fileNotSavedMessage(settings.path, unreadable);
    else if (!QDir().mkpath(folder))
        failure = fileNotSavedMessage(settings.path, folderNotMadeText(folder));
    else if (writeWholeFile(settings.path, settingsIniText(values), &failure))
        failure.clear();
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    settings.values = values;
    settings.changed.clear();
    return true;
}

void useFile(const QString &path)
{
    flush();
    store().reset();
    customFile = path;
}

} // namespace settings

} // namespace tamlo
