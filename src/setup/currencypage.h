#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tamlo {
class Database;
}

// The " Měny " page of the settings dialog: the list of currencies with its
// bar; adding and changing go through the currency editor.
class CurrencyPage : public QWidget
{
    Q_OBJECT

public:
    CurrencyPage(tamlo::Database &db, QWidget *parent);

    // Refills the list, MainCurrencyAbbrev and the rate header; goes on past
    // database errors.
    void LoadCurrencyList();

signals:
    // The currency editor has closed; the owner refreshes (LoadCurrencyList).
    void editorClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Asking { OkCancel, YesNoCancel };

    void handleCommand(const QString &key);
    void addCurrency();
    void editSelectedCurrency();
    void deleteSelectedCurrency(Asking asking);
    void runEditor();
    QTreeWidgetItem *selectedRow() const;
    QTreeWidgetItem *rowByKey(const QString &key) const;
    void updateRateHeader();

    tamlo::Database &m_db;
    QTreeWidget *m_list;
};
