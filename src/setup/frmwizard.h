#pragma once

#include <QDialog>

#include <optional>

class BreedTreeView;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidgetItem;

namespace tamlo {
class Database;
namespace ui {
class DateBox;
}
} // namespace tamlo

// Walks a new user through what adding dogs needs: the show date, the main
// show's name, the main currency and the breeds to exhibit. The pages start
// from what is stored; "Dokončit" stores what they hold, in one step.
class frmWizard : public QDialog
{
    Q_OBJECT

public:
    static constexpr int LastPage = 4;

    frmWizard(tamlo::Database &db, QWidget *parent = nullptr);

    void ShowWizardStep(int page);
    void LoadWizardBreeds();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The inputs stand centred at the top of the page, or take the page when they fill it.
    QWidget *buildPage(int index, const QString &text, QWidget *inputs, bool inputsFillPage = false);
    QWidget *framed(const QString &caption, QWidget *input);
    QWidget *buildBreedPage();
    void loadStoredValues();
    struct Blank
    {
        QWidget *box;
        QString message;
    };
    std::optional<Blank> blankOn(int page) const;
    bool refuseBlank(int page);
    void forward();
    void cancel();
    void breedTicked(QTreeWidgetItem *row, int column);
    void finish();

    tamlo::Database &m_db;
    int m_page = 0;
    bool m_dateFixed = false;
    QStackedWidget *m_pages;
    QLabel *m_title;
    tamlo::ui::DateBox *m_date;
    QLineEdit *m_showName;
    QLineEdit *m_currencyName;
    QLineEdit *m_currency;
    BreedTreeView *m_breeds = nullptr;
    QLabel *m_summary[4] = {};
    QPushButton *m_back;
    QPushButton *m_forward;
};
