#pragma once

#include <QTemporaryDir>

namespace tamlo::test {

// Keeps the program's settings in a file of its own for as long as it lives,
// so tests never see each other's values.
class SettingsSandbox
{
public:
    SettingsSandbox();
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox &) = delete;
    SettingsSandbox &operator=(const SettingsSandbox &) = delete;

    QString file() const { return m_dir.filePath(QStringLiteral("Tamlo.ini")); }

    // Drops the in-memory settings and reads the file anew, as the next run would.
    void restart();

private:
    QTemporaryDir m_dir;
};

} // namespace tamlo::test
