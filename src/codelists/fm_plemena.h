#pragma once

#include "database.h"

#include <QDialog>

#include <functional>

class BreedTreeView;
struct BreedRecord;
class QAction;
class QLabel;
class QTreeWidgetItem;

namespace tamlo {
namespace ui {
class InPlaceRename;
}
} // namespace tamlo

// The breed list: which breeds the show uses (the check boxes), their FCI
// group and ring, and the club's own sub-groups of a breed. Every change is
// stored at once; the flags in the shared state tell the main window what to
// rebuild once the list closes.
class fm_Plemena : public QDialog
{
    Q_OBJECT

public:
    fm_Plemena(tamlo::Database &db, QWidget *parent = nullptr);

    void FillBreedTree();
    void ShowBreedCount();
    // Deletes the selected own row after asking.
    void DeleteBreed();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleCommand(const QString &key);
    void useMarkChanged(QTreeWidgetItem *row, int column);
    QString useMarkRefusal(QTreeWidgetItem *row, bool checked) const;
    void setChecked(QTreeWidgetItem *row, bool checked);
    void store(QTreeWidgetItem *row, const tamlo::Fields &fields, const std::function<void(BreedRecord &)> &change);
    bool mayRename(QTreeWidgetItem *row);
    void renamed(QTreeWidgetItem *row, const QString &text);
    void showRowMenu(const QPoint &at);
    void setGroup(QTreeWidgetItem *row, int group);
    void setRing(QTreeWidgetItem *row, int ringId);
    void addSubGroup();
    void renameSelected();
    bool openRenameDialog(int breedId);
    void showHelp();
    void searchByFirstLetter(const QString &letter);
    void refreshRow(QTreeWidgetItem *row);
    void inform(const QString &text);
    void refuse(const QString &text);

    tamlo::Database &m_db;
    BreedTreeView *m_tree;
    QLabel *m_count;
    tamlo::ui::InPlaceRename *m_rename;
    QAction *m_hideUnusedButton = nullptr;
    bool m_hideUnused = false;
};
