/*
 * Keeps one process-wide table of dialog factories by name and one optional handler that replaces
 * exec(). run builds the named dialog if it is registered, then passes it to the handler when one
 * is set, or else execs it. The unique_ptr destroys the dialog on every path.
 */
#include "dialogs.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace tamlo::ui {

namespace {
QHash<QString, Dialogs::Factory> &factories()
{
    static QHash<QString, Dialogs::Factory> all;
    return all;
}

Dialogs::Handler &handler()
{
    static Dialogs::Handler current;
    return current;
}
} // namespace

void Dialogs::registerDialog(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

void Dialogs::unregisterDialog(const QString &name)
{
    factories().remove(name);
}

void Dialogs::unregisterAll()
{
    factories().clear();
}

bool Dialogs::isAvailable(const QString &name)
{
    return factories().contains(name);
}

std::optional<int> Dialogs::run(const QString &name, QWidget *parent)
{
    const auto factory = factories().constFind(name);
    std::unique_ptr<QDialog> dialog(factory == factories().cend() ? nullptr : (*factory)(parent));
    // The unique_ptr owns the dialog, so closing it must not delete it as well.
    if (dialog)
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (handler())
        return handler()(name, dialog.get());
    if (!dialog)
        return std::nullopt;
    return dialog->exec();
}

void Dialogs::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void Dialogs::reset()
{
    handler() = nullptr;
}

} // namespace tamlo::ui
