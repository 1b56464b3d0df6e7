#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QStackedWidget;

namespace tamlo {
class AppPaths;
class Database;
} // namespace tamlo

// One show's name and its 36 entry fees: per class and first or further dog,
// for each closing date. In the simple mode (kept in the INI file for the
// whole program) one first-dog and one further-dog fee apply to every class.
class frmVystava : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClassBoxes = 18; // box 2(n-1) is class n's first dog, the next its further dog
    static constexpr int PairFirst = 18;
    static constexpr int PairFurther = 19;

    frmVystava(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void SaveShow();
    void done(int result) override;

private:
    QWidget *buildClassRows();
    QWidget *buildPair();
    QLineEdit *priceBox(int column, int index, QWidget *parent);
    bool loadShow();
    void setSimpleMode(bool simple);
    void modeClicked(bool perClass);
    void pairFromPuppyClass();
    void spreadPair();

    tamlo::Database &m_db;
    const tamlo::AppPaths &m_paths;
    const int m_showId;
    bool m_loaded = false;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_perClass = nullptr;
    QStackedWidget *m_rows = nullptr;
    QWidget *m_pairPanel = nullptr;
    QLineEdit *m_prices[2][20] = {};
    int m_pairShown[2][2] = {}; // the pair's fees as last filled in, per column: first dog, further dog
};
