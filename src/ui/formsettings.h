#pragma once

class QApplication;
class QString;
class QTreeView;
class QWidget;

namespace tamlo::ui {

// Every window calls LoadFormSettings when it opens (before show) and
// SaveFormSettings when it closes. The window's placement and state are kept
// under "Form Positions\<window>", and for each of its lists (named
// QTreeWidgets without root decoration) the column widths and order under
// "ColWidths\<window>\<list>" and "ColPos\<window>\<list>". Anything missing
// or unreadable leaves the designed layout.
void LoadFormSettings(QWidget *window);
void SaveFormSettings(QWidget *window);

// A list whose columns differ from one opening of its window to another
// keeps the layout of each kind under a name of its own instead of its
// objectName.
void setLayoutName(QTreeView *list, const QString &name);

// Grid lines between the rows and columns of a list.
void setGridLines(QTreeView *view, bool on);
bool hasGridLines(const QTreeView *view);

// The program's font, set once at start: Tahoma where installed, else the
// platform's general font.
void applyProgramFont(QApplication &app);

} // namespace tamlo::ui
