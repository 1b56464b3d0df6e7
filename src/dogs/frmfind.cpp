/*
 * A small dialog that searches the show tree's nodes for typed text, stepping forward one hit per
 * click through the shared SearchStartIndex.
 */
#include "frmfind.h"

#include "dialoglayout.h"
#include "formsettings.h"
#include "sharedstate.h"
#include "showtree.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tamlo;

frmFind::frmFind(ShowTree &tree, QWidget *parent) : QDialog(parent), m_tree(tree)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Hledat text"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_find = new QPushButton(QStringLiteral("Hledat"), this);
    m_find->setObjectName(QStringLiteral("cdmOK"));
    m_find->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("cmdCancel"));
    auto *fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Hledat text"), this));
    fields->addWidget(m_text);
    fields->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(close);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    connect(m_find, &QPushButton::clicked, this, &frmFind::FindNextNode);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ui::setFixedClientSize(this, 5400, 1400);
    ui::LoadFormSettings(this);
    // Each new dialog starts the search at the first node.
    sharedState().SearchStartIndex = 1;
}

// No hit leaves everything as it was; the search does not wrap round.
void frmFind::FindNextNode()
{
    const QString text = m_text->text();
    if (text.isEmpty())
        return;
    SharedState &state = sharedState();
    // The text is remembered even when nothing is found.
    state.LastSearchText = text;
    // findNext gives a one-based position in creation order, 0 for no hit. Example: a hit at 5
    // selects nodesInCreationOrder().at(4), and the next click searches from 6.
    const int hit = m_tree.findNext(text, state.SearchStartIndex);
    if (hit == 0)
        return;
    m_tree.selectNode(m_tree.nodesInCreationOrder().at(hit - 1));
    state.SearchStartIndex = hit + 1;
    m_find->setText(QStringLiteral("Další"));
}

void frmFind::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
