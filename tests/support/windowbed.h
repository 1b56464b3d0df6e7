#pragma once

#include "dialogregistry.h"
#include "dialogs.h"
#include "fixture.h"
#include "fm_main.h"
#include "seams.h"
#include "settingssandbox.h"
#include "sharedstate.h"

#include <QtTest>

#include <memory>

namespace tamlo::test {

// The program as a user starts it, for tests that go through the main window:
// settings kept apart, a fresh fixture database (with `extraSql`), the seams
// recording, and the main window with every registered window, made on first use.
// Only test programs that link the program's windows include it.
class WindowBed
{
public:
    void start(const char *extraSql = "")
    {
        resetSharedState();
        m_settings = std::make_unique<SettingsSandbox>();
        m_fixture = std::make_unique<Fixture>(extraSql);
        QVERIFY2(m_fixture->isValid(), qPrintable(m_fixture->error()));
        m_seams = std::make_unique<SeamRecorder>();
    }

    void stop()
    {
        m_seams.reset();
        m_window.reset();
        ui::Dialogs::unregisterAll();
        m_fixture.reset();
        m_settings.reset();
    }

    fm_main &window()
    {
        if (!m_window) {
            m_window = std::make_unique<fm_main>(m_fixture->db(), m_fixture->paths());
            registerDialogs(*m_window, m_fixture->db());
        }
        return *m_window;
    }

    Fixture &fixture() { return *m_fixture; }
    SeamRecorder &seams() { return *m_seams; }
    QString settingsFile() const { return m_settings->file(); }

private:
    std::unique_ptr<SettingsSandbox> m_settings;
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<fm_main> m_window;
    std::unique_ptr<SeamRecorder> m_seams;
};

} // namespace tamlo::test
