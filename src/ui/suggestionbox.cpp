#include "suggestionbox.h"

#include <QComboBox>
#include <QCompleter>

namespace tamlo::ui {

void offerEarlierValues(QComboBox *box, const QStringList &values)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(values);
    // The box takes the item its completer matches for the text typed: Qt's
    // default completer ignores letter case.
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace tamlo::ui
