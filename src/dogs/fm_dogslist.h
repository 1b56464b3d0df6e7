#pragma once

#include "doglistfilter.h"
#include "fees.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class ShowTree;

namespace tamlo {
class Database;
class DbRow;
} // namespace tamlo

// Every entered dog with its owner, breed, show, fees, awards and balance,
// the counts of dogs and bitches and the money totals; a right click gives
// or takes an award, a double-click shows the dog in the show tree.
class fm_DogsList : public QDialog
{
    Q_OBJECT

public:
    fm_DogsList(tamlo::Database &db, ShowTree &tree, QWidget *parent = nullptr);

    void LoadDogList();
    void ToggleDogAward(QTreeWidgetItem *row, const QPoint &globalPos);
    void SelectDogInTree();
    void ApplyFilter(const tamlo::DogListFilter &filter);
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the rows show beyond the dogs' own columns, by dog ID.
    struct ListData
    {
        QHash<int, tamlo::DogFees> fees;
        QHash<int, QList<tamlo::DbRow>> shows;
        QHash<int, QList<tamlo::DbRow>> competitions;
        QHash<int, QList<tamlo::DbRow>> awards;
    };
    tamlo::DogFees addRow(QTreeWidgetItem *row, const tamlo::DbRow &dog, const ListData &data);
    void showAwards(QTreeWidgetItem *row, const QList<tamlo::DbRow> &awards);
    static QString statusText(int males, int bitches);
    void runCommand(const QString &key);

    tamlo::Database &m_db;
    ShowTree &m_tree;
    QToolBar *m_bar = nullptr;
    QTreeWidget *m_list;
    QLabel *m_count;
    QLabel *m_totals;
    std::pair<QString, QString> m_unfilteredStatus;
    struct Facts
    {
        tamlo::DogFacts dog;
        tamlo::DogFees fees;
    };
    QHash<int, Facts> m_facts;     // by dog ID
    tamlo::DogListFilter m_filter; // the one applied last
};
