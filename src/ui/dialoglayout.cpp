/*
 * Sizes a fixed dialog and builds its OK and Storno buttons as a column or a row. Both builders
 * parent the buttons to the dialog, wire Storno to reject and return an unparented layout for the
 * caller to place. OK is left unconnected, so the dialog decides what accepting does.
 */
#include "dialoglayout.h"

#include "twips.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamlo::ui {

void setFixedClientSize(QWidget *dialog, int widthTwips, int heightTwips)
{
    const QSize designed(twipsToPixels(widthTwips, dialog->logicalDpiX()),
                         twipsToPixels(heightTwips, dialog->logicalDpiY()));
    // The size only grows: a designed 300×200 with a 320×180 minimum hint gives 320×200, so
    // contents that need more room are never cut.
    dialog->setFixedSize(designed.expandedTo(dialog->minimumSizeHint()));
}

OkCancelColumn okCancelColumn(QDialog *dialog)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Storno"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout;
    layout->addWidget(ok);
    layout->addWidget(cancel);
    layout->addStretch(1);
    return {ok, cancel, layout};
}

OkCancelRow okCancelRow(QDialog *dialog)
{
    // Storno is created before OK so that, placed to the left of OK, it also comes first in the
    // default tab order.
    auto *cancel = new QPushButton(QStringLiteral("Storno"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *layout = new QHBoxLayout;
    layout->addStretch(1);
    layout->addWidget(cancel);
    layout->addWidget(ok);
    return {ok, cancel, layout};
}

} // namespace tamlo::ui
