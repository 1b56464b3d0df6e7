/*
 * Routes every message box through show(). It fills an empty title with the program's name, then
 * hands the request to the installed handler if one exists. Otherwise it builds a box with Czech
 * button captions and runs it modally. The four shortcuts only choose the icon and buttons, and
 * setHandler and reset swap the handler.
 */
#include "messages.h"

#include "waitcursor.h"

#include <QAbstractButton>
#include <QApplication>

namespace tamlo::ui {

namespace {
Messages::Handler &handler()
{
    // Holds one handler for the whole program; it is empty until setHandler is called.
    static Messages::Handler current;
    return current;
}
} // namespace

QMessageBox::StandardButton Messages::show(QWidget *parent, MessageRequest request)
{
    if (request.title.isEmpty())
        request.title = QStringLiteral("Tamlo");
    if (handler())
        return handler()(parent, request);

    const NormalCursor pointer;
    // exec returns the clicked standard button's value; the box is deleted with its unique_ptr
    // when this statement ends.
    return static_cast<QMessageBox::StandardButton>(build(parent, request)->exec());
}

std::unique_ptr<QMessageBox> Messages::build(QWidget *parent, const MessageRequest &request)
{
    auto box = std::make_unique<QMessageBox>(request.icon, request.title, request.text, request.buttons, parent);
    // With NoButton, QMessageBox picks the default itself.
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    static const QList<std::pair<QMessageBox::StandardButton, const char *>> captions = {
        {QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Storno"}, {QMessageBox::Yes, "Ano"}, {QMessageBox::No, "Ne"}};
    for (const auto &[which, caption] : captions)
        if (QAbstractButton *button = box->button(which))
            button->setText(QString::fromUtf8(caption));
    return box;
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
    // With the handler empty again, show() builds and runs real boxes.
    handler() = nullptr;
}

} // namespace tamlo::ui
