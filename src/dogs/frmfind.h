#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class ShowTree;

// Finds a breed or a dog in the show tree by a piece of its text and selects
// it; each further click goes on from the last hit.
class frmFind : public QDialog
{
    Q_OBJECT

public:
    frmFind(ShowTree &tree, QWidget *parent = nullptr);

    void FindNextNode();
    void done(int result) override;

private:
    ShowTree &m_tree;
    QLineEdit *m_text;
    QPushButton *m_find;
};
