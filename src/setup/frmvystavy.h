#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace tamlo {
class Database;
namespace ui {
class InPlaceRename;
}
} // namespace tamlo

// The shows with the number of dogs entered in each: add one and name it in
// place, rename, delete, and open a show's fee table.
class frmVystavy : public QDialog
{
    Q_OBJECT

public:
    frmVystavy(tamlo::Database &db, QWidget *parent = nullptr);

    void DeleteShow();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    QTreeWidgetItem *addRow(int id, const QString &name, const QString &count);
    void handleCommand(const QString &key);
    void addShow();
    void editShow();
    void renamed(QTreeWidgetItem *row, const QString &text);
    void moveClosingDates(int fromShow);
    void refuse(const QString &text);

    tamlo::Database &m_db;
    QTreeWidget *m_list;
    tamlo::ui::InPlaceRename *m_rename;
};
