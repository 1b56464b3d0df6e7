#pragma once

#include "application.h"
#include "xsession.h"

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

// The same for a test on an X screen of its own: the server starts before the
// application, which reaches it through DISPLAY (offscreen when there is none).
// The test class takes the session.
#define TAMLO_X_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        tamlo::test::XSession session;                                                                                 \
        qputenv("QT_QPA_PLATFORM", session.isRunning() ? "xcb" : "offscreen");                                         \
        tamlo::ui::Application app(argc, argv);                                                                        \
        tamlo::ui::setCzechLocale(app);                                                                                \
        tamlo::ui::Application::setLastResortCatch(false);                                                             \
        TestClass test(session);                                                                                       \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
