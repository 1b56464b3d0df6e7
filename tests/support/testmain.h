#pragma once

#include "application.h"

#include <QtTest>

// The main() of a test program: the program's own application object and
// locale, but with no last-resort catch in the event loop, so a handler that
// lets a database error reach Qt fails the test instead of being forgiven.
#define TAMLO_TEST_MAIN(TestClass)                                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        tamlo::ui::Application app(argc, argv);                                                                        \
        tamlo::ui::setCzechLocale(app);                                                                                \
        tamlo::ui::Application::setLastResortCatch(false);                                                             \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
