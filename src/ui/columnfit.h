#pragma once

#include <QList>

class QTreeView;

namespace tamlo::ui {

// Fits each column to its header and to the widest text of all its rows,
// never narrower than its initial width (in 1/1440 inch). When the list is
// first shown the widths are set; after that, rows added or changed only
// widen a column, never narrow it. A column the user resized keeps its width;
// one whose width came from an earlier run keeps it unless a text needs more. In a list that sorts by a header
// click every header has room for its caption and the sort arrow. Fill
// columns, when given, give way to the others, down to their initial widths
// and headers, so that they all stay in sight, and take what they need back
// when there is room; where they share too little room, the narrower texts
// are whole and the wider ones share the rest alike. A cell too narrow for
// its text shows the whole text as its tooltip, unless it has one of its own.
void fitColumns(QTreeView *list, const QList<int> &initialTwips = {}, const QList<int> &fillColumns = {});

// Every header of the list gets room for the sort arrow beside its caption.
void reserveSortArrows(QTreeView *list);

// Gives the column the width an earlier run left (in pixels). One the user
// chose there stays as it is; one fitted to the texts of that run is never
// narrowed, and widens for a text it cannot hold.
void restoreColumnWidth(QTreeView *list, int column, int width, bool chosenByUser);

// Whether the column's width is the user's: dragged, fitted by a double click
// on its header's edge, or restored as such.
bool isWidthChosen(const QTreeView *list, int column);

// The list's window opens wide enough to show every column, within the
// screen, unless it was given a width of its own (a stored one). Called
// before the window's stored layout is applied.
void openWideEnough(QTreeView *list);

} // namespace tamlo::ui
