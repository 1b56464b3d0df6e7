#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace tamlo::ui {

struct MessageRequest
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title; // empty: the program's title
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Every message box of the program goes through here.
class Messages
{
public:
    using Handler = std::function<QMessageBox::StandardButton(QWidget *parent, const MessageRequest &)>;

    static QMessageBox::StandardButton show(QWidget *parent, MessageRequest request);
    // The box show() runs when no test hook answers: its buttons read "OK",
    // "Storno", "Ano" and "Ne" whatever Qt's own translation says.
    static std::unique_ptr<QMessageBox> build(QWidget *parent, const MessageRequest &request);

    static void information(QWidget *parent, const QString &title, const QString &text);
    static void warning(QWidget *parent, const QString &title, const QString &text);
    static void error(QWidget *parent, const QString &title, const QString &text);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                                       QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::Yes);

    // Test hook: answers every box instead of showing it.
    static void setHandler(Handler handler);
    static void reset();
};

} // namespace tamlo::ui
