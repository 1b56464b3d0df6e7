/*
 * Builds a panel captioned by a checkbox whose content area hides and shows, while the owner
 * decides the state. A click emits captionClicked with the current state, and the owner answers
 * with setExpanded, which sets m_expanded, the box and the content's visibility together.
 */
#include "collapsibleframe.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamlo::ui {

CollapsibleFrame::CollapsibleFrame(const QString &caption, QWidget *parent) : QWidget(parent)
{
    m_panel = new QFrame(this);
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_box = new QCheckBox(caption, m_panel);
    m_box->setChecked(true);
    m_content = new QWidget(m_panel);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(4, 0, 4, 4);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->setSpacing(2);
    panelLayout->addWidget(m_box);
    panelLayout->addWidget(m_content, 1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);
    // The box shows the frame's state; a click only asks for a change.
    connect(m_box, &QCheckBox::clicked, this, [this] {
        // Qt has already toggled the box; it is put back to m_expanded, so only setExpanded
        // changes what it shows.
        m_box->setChecked(m_expanded);
        emit captionClicked(m_expanded);
    });
}

bool CollapsibleFrame::isExpanded() const
{
    return m_expanded;
}

void CollapsibleFrame::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_box->setChecked(expanded);
    m_content->setVisible(expanded);
}

void CollapsibleFrame::setIndent(int pixels)
{
    // The indent is the outer layout's left margin, so indent() reads back what setIndent set.
    layout()->setContentsMargins(pixels, 0, 0, 0);
}

int CollapsibleFrame::indent() const
{
    return layout()->contentsMargins().left();
}

} // namespace tamlo::ui
