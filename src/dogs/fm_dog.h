#pragma once

#include <QDate>
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ShowTree;

namespace tamlo {
class Database;
namespace ui {
class DateBox;
}
} // namespace tamlo

// The dog dialog: enters a new dog of DogFormBreedID (DogFormMode true) or
// edits the dog `dogId`. It offers the classes the dog's age on the show day
// allows, lets the user pick an owner or enter a new one, stores everything
// in one step and puts the dog's node where the show tree would have it.
class fm_Dog : public QDialog
{
    Q_OBJECT

public:
    // `dogId` is the edited dog; 0 in add mode.
    fm_Dog(tamlo::Database &db, ShowTree &tree, int dogId, QWidget *parent = nullptr);

    void LoadMajitele();
    void UpdateClassAvailability();
    void UpdateOkButton();
    void SelectOwner();
    void StartNewOwner();
    void CancelNewOwner();
    void SaveDog();

    void done(int result) override;

private:
    QWidget *buildDogFields();
    QWidget *buildClassFrame();
    QWidget *buildOwnerFrame();
    QLineEdit *textBox(int index, QWidget *parent);
    QComboBox *suggestionBox(const QString &name, const QString &column, QWidget *parent);
    void setClassCaptions();
    void setTabChain();
    void loadDog();
    void loadOwnerBoxes(int ownerId);
    void setOwnerBoxesEditable(bool editable);
    int selectedClass() const;
    void selectClass(int classNumber);
    QDate birthDate() const;
    void applyClassRule(QDate show, QDate birth);
    QDate showDate();
    bool refuse(const QString &text);
    int storeNewOwner(int postalCode);
    int storeDog(int ownerId);
    void addOwnerByName(int postalCode);
    void placeNode();

    tamlo::Database &m_db;
    ShowTree &m_tree;
    const bool m_adding;
    const int m_breedId;
    int m_dogId;
    bool m_special = false;
    bool LoadingOwners = false;
    int SavedOwnerIndex = -1;
    bool m_newOwner = false;
    QDate m_lastBirth;     // the last birth date the box held, for the class rule
    int m_chosenClass = 0; // the class the user chose, or the stored one

    QLineEdit *m_boxes[12] = {};
    QComboBox *m_kennel = nullptr;
    QComboBox *m_sire = nullptr;
    QComboBox *m_dam = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    QButtonGroup *m_classes = nullptr;
    QLabel *m_hint = nullptr;
    tamlo::ui::DateBox *m_born = nullptr;
    QComboBox *m_owners = nullptr;
    QPushButton *m_addOwner = nullptr;
    QPushButton *m_cancelOwner = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
