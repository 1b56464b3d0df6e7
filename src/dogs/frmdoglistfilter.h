#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tamlo {
class Database;
struct DogListFilter;
namespace ui {
class DateBox;
}
} // namespace tamlo

// Criteria for the dog list: names, awards, entries, balance, birth dates,
// sex, classes, rings and breeds. OK leaves them for the list; a label turns
// blue while its criterion is in use.
class frmDogListFilter : public QDialog
{
    Q_OBJECT

public:
    explicit frmDogListFilter(tamlo::Database &db, QWidget *parent = nullptr);

    void LoadFilterLists();
    void MarkActiveCriterion(QTreeWidget *list);
    void ShowBreedSelectionMenu();
    tamlo::DogListFilter criteria() const;
    void done(int result) override;

private:
    QWidget *firstPage();
    QWidget *secondPage();
    QTreeWidget *checkList(const QString &name, QLabel *caption, const QStringList &headers, QWidget *parent);
    QTreeWidgetItem *addItem(QTreeWidget *list, const QString &key, const QString &text, const QString &icon);
    void markText(QLabel *caption, const QString &text);
    void fillDates();
    bool datesReadable();

    tamlo::Database &m_db;
    QLineEdit *m_dogName = nullptr;
    QLineEdit *m_ownerName = nullptr;
    QLabel *m_dogNameCaption = nullptr;
    QLabel *m_ownerNameCaption = nullptr;
    QTreeWidget *m_awards = nullptr;
    QTreeWidget *m_entries = nullptr;
    QGroupBox *m_finance = nullptr;
    QCheckBox *m_financeBoxes[3] = {};
    QGroupBox *m_dates = nullptr;
    tamlo::ui::DateBox *m_from = nullptr;
    tamlo::ui::DateBox *m_to = nullptr;
    QGroupBox *m_sex = nullptr;
    QRadioButton *m_male = nullptr;
    QTreeWidget *m_classes = nullptr;
    QTreeWidget *m_rings = nullptr;
    QTreeWidget *m_breeds = nullptr;
    QHash<QTreeWidget *, QLabel *> m_captions;
};
