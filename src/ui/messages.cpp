#include "messages.h"

#include <QApplication>

namespace tamlo::ui {

namespace {
Messages::Handler &handler()
{
    static Messages::Handler current;
    return current;
}
} // namespace

QMessageBox::StandardButton Messages::show(QWidget *parent, MessageRequest request)
{
    if (request.title.isEmpty())
        request.title = QStringLiteral("Tamlo");
    if (handler())
        return handler()(request);

    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void Messages::information(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {QMessageBox::Information, title, text});
}

void Messages::warning(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {QMessageBox::Warning, title, text});
}

void Messages::error(QWidget *parent, const QString &title, const QString &text)
{
    show(parent, {QMessageBox::Critical, title, text});
}

QMessageBox::StandardButton Messages::question(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return show(parent, {QMessageBox::Question, title, text, buttons, defaultButton});
}

void Messages::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

void Messages::reset()
{
    handler() = nullptr;
}

} // namespace tamlo::ui
