#pragma once

#include <QString>

namespace tamlo {

// Every file the program uses lies in its program folder; all paths come from here.
class AppPaths
{
public:
    explicit AppPaths(QString programDir) : m_dir(std::move(programDir)) {}

    QString programDir() const { return m_dir; }
    QString database() const { return file(QStringLiteral("data.db")); }
    QString iniFile() const { return file(QStringLiteral("Zidurivu.ini")); }
    QString helpFile() const { return file(QStringLiteral("Tamlo.html")); }
    QString templatesDir() const { return file(QStringLiteral("Šablony")); }
    QString documentsDir() const { return file(QStringLiteral("Dokumenty")); }

private:
    QString file(const QString &name) const { return m_dir + u'/' + name; }
    QString m_dir;
};

} // namespace tamlo
