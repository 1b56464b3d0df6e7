#include "numberedit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tamlo::ui {

void SetNumberStyle(QLineEdit *box, int maxDigits)
{
    if (!box)
        return;
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setMaxLength(qBound(1, maxDigits, 9));
}

} // namespace tamlo::ui
