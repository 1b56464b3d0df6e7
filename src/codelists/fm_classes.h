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

// The names of classes 1 to 10 with their dog counts, renamed in place for
// the rest of the run; a rename asks the main window for a new tree.
class fm_classes : public QDialog
{
    Q_OBJECT

public:
    explicit fm_classes(tamlo::Database &db, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void fill();
    void renamed(QTreeWidgetItem *row, const QString &text);
    void refuseEmpty();

    tamlo::Database &m_db;
    QTreeWidget *m_list;
    tamlo::ui::InPlaceRename *m_rename;
};
