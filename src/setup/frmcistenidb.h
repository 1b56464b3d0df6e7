#pragma once

#include <QDialog>
#include <QList>

#include <utility>

class QCheckBox;

namespace tamlo {
class Database;
}

// Clears the last show's entries between two shows: always the dogs, rings,
// their links and the show date; further tables by choice.
class frmCisteniDB : public QDialog
{
    Q_OBJECT

public:
    explicit frmCisteniDB(tamlo::Database &db, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void ClearDatabase();
    void clearTable(int index);

    tamlo::Database &m_db;
    QList<std::pair<int, QCheckBox *>> m_boxes; // chkTable index and box, in the shown order
};
