#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QVBoxLayout;

namespace tamlo::ui {

// A frame with a check box in its caption: ticked, its content shows;
// unticked, only the caption does. The owner decides what a click does:
// `captionClicked` reports the state before the click, and nothing changes
// until setExpanded.
class CollapsibleFrame : public QWidget
{
    Q_OBJECT

public:
    CollapsibleFrame(const QString &caption, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    QWidget *content() const { return m_content; }
    QCheckBox *captionBox() const { return m_box; }

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // The frame's distance from the left edge of its place, in pixels.
    void setIndent(int pixels);
    int indent() const;

signals:
    void captionClicked(bool wasExpanded);

private:
    QCheckBox *m_box;
    QFrame *m_panel;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    bool m_expanded = true;
};

} // namespace tamlo::ui
