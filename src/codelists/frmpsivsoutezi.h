#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tamlo {
class Database;
}

// The dogs registered in one competition and, for pairs, each dog's partner:
// ticked in the dog tree, rewritten together on OK.
class frmPsiVSoutezi : public QDialog
{
    Q_OBJECT

public:
    explicit frmPsiVSoutezi(tamlo::Database &db, QWidget *parent = nullptr);

    void InitCompetitionDogs();
    void accept() override;
    void done(int result) override;

private:
    void fillDogs();
    void dogTicked(QTreeWidgetItem *dog);
    void showCandidates(QTreeWidgetItem *entry);
    void partnerTicked(QTreeWidgetItem *candidate);
    QTreeWidgetItem *entryOf(int dogId) const;

    tamlo::Database &m_db;
    int m_competition = 0;
    bool m_pairs = false;
    int m_candidatesOf = 0; // the dog whose candidates are listed
    QTreeWidget *m_dogs;
    QTreeWidget *m_entries;
    QWidget *m_partnerPanel;
    QTreeWidget *m_candidates;
};
