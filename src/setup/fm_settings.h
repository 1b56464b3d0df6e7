#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;
class CurrencyPage;
class ShowTree;
class TreeHost;

namespace tamlo {
class Database;
namespace ui {
class DateBox;
}
} // namespace tamlo

// The settings: the show date and closing dates, catalogue numbering, the
// currencies, clearing the database, and the view options. Dates and options
// are stored on OK; numbering, currencies and clearing act at once.
class fm_Settings : public QDialog
{
    Q_OBJECT

public:
    // Numbering walks `tree`; `host` rebuilds it whenever the dogs change under it.
    fm_Settings(tamlo::Database &db, ShowTree &tree, TreeHost &host, QWidget *parent = nullptr);

    void LoadSettings();
    void SaveSettings();
    // The values are read again, exactly as stored, after a clearing and a
    // finished wizard, which store them; the currency editor refreshes only
    // the currencies, so what was typed waits for OK.
    void activate();

    void done(int result) override;

private:
    QWidget *buildSystemTab();
    QWidget *buildLookTab();
    bool confirmShowDateKept();
    void updateNumberingButtons();
    void showNumbered(bool numbered);
    void generateNumbers();
    void removeNumbers();
    void clearDatabase();
    void runWizard();
    bool ask(const QString &question);

    tamlo::Database &m_db;
    ShowTree &m_tree;
    TreeHost &m_host;
    QTabWidget *m_tabs = nullptr;
    CurrencyPage *m_currencies = nullptr;
    tamlo::ui::DateBox *m_showDate = nullptr;
    tamlo::ui::DateBox *m_firstClosing = nullptr;
    tamlo::ui::DateBox *m_secondClosing = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_loaded = false;
    QPushButton *m_generate = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_wizard = nullptr;
    QCheckBox *m_grids = nullptr;
    QCheckBox *m_remember = nullptr;
    QCheckBox *m_classes = nullptr;
    QCheckBox *m_siblings = nullptr;
};
