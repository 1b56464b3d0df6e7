#pragma once

#include <QDialog>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace tamlo {
class Database;
}

// The competitions with their price and the number of dogs registered:
// adding and editing through the editor, deleting one without dogs, and the
// dogs registered in one.
class fm_Souteze : public QDialog
{
    Q_OBJECT

public:
    explicit fm_Souteze(tamlo::Database &db, QWidget *parent = nullptr);

    void FillCompetitionList();
    void DeleteCompetition();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addCompetition();
    void editCompetition();
    void showRegisteredDogs();
    void selectByName(const QString &name);

    tamlo::Database &m_db;
    QTreeWidget *m_list;
    QAction *m_logged;
};
