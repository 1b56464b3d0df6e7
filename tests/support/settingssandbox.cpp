/*
 * Points the settings store at a file in its temporary folder, and at an empty name on
 * destruction.
 */
#include "settingssandbox.h"

#include "settingsstore.h"

namespace tamlo::test {

SettingsSandbox::SettingsSandbox()
{
    settings::useFile(file());
}

SettingsSandbox::~SettingsSandbox()
{
    settings::useFile(QString());
}

void SettingsSandbox::restart()
{
    settings::useFile(file());
}

} // namespace tamlo::test
