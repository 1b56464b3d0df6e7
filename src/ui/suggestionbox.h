#pragma once

#include <QStringList>

class QComboBox;

namespace tamlo::ui {

// Makes `box` a box of free text that offers `values` typed earlier, none of
// them chosen. It stores exactly the text it shows: a suggestion completes
// only a text typed in its own letter case, and leaving the box or Enter never
// swaps the text for a value that differs from it in letter case alone.
void offerEarlierValues(QComboBox *box, const QStringList &values);

} // namespace tamlo::ui
