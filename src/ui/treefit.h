#pragma once

class QTreeWidget;

namespace tamlo::ui {

// Keeps the tree's column as wide as its widest row in sight (every row under
// expanded nodes, wherever the view is scrolled) and never narrower than the
// view: no node's text is cut, the tree scrolls sideways where a row is
// longer than its pane, and the column narrows again as nodes collapse. It
// fits once after each burst of changes (expanding, collapsing, rows added,
// removed or renamed, a rebuild), before the rows are painted. The view's own
// width stays as its layout gives it.
void fitTreeToRowsInSight(QTreeWidget *tree);

} // namespace tamlo::ui
