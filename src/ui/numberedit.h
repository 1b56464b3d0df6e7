#pragma once

class QLineEdit;

namespace tamlo::ui {

// Makes a box take a whole number of at most maxDigits digits; more than nine
// are not allowed, so the value always fits an int. What does not fit is
// refused whole, never cut, and a small window above the box says why (see
// showRefusal): a typed key that is no digit, an edit that would hold more
// digits. Every paste (Ctrl+V, Shift+Insert, the menu's paste, a middle click
// of the primary selection, a drop) takes a text alike: without blanks
// (thousands separators) and the break that ends a copied cell. A drop
// refused is refused to its source too, which keeps its text.
void SetNumberStyle(QLineEdit *box, int maxDigits = 9);

// Selects the box's whole text whenever it gets the focus, so that typing
// replaces it. The focus coming back from a popup (the box's own menu) is no
// arrival: what follows a paste from that menu is typed on, as after Ctrl+V.
void selectWholeOnFocus(QLineEdit *box);

} // namespace tamlo::ui
