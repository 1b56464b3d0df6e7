#pragma once

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace tamlo::ui {

// Modal dialogs are opened by name, so a window never needs to know the class
// of the window it opens, and a test can stand in for the user.
class Dialogs
{
public:
    using Factory = std::function<QDialog *(QWidget *parent)>;
    // Runs in place of exec(); `dialog` is null when no window of that name exists.
    using Handler = std::function<int(const QString &name, QDialog *dialog)>;

    static void registerDialog(const QString &name, Factory factory);
    static void unregisterDialog(const QString &name);
    static void unregisterAll();
    static bool isAvailable(const QString &name);

    // Creates, runs and destroys the dialog; returns its result, or nothing
    // when no such window exists yet.
    static std::optional<int> run(const QString &name, QWidget *parent);

    static void setHandler(Handler handler); // test hook
    static void reset();
};

} // namespace tamlo::ui
