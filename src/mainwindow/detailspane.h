#pragma once

#include "navigationhistory.h"

#include <QWidget>

class AboutPanel;
class DogCard;
class OwnerView;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace tamlo {
class Database;
}

// The right-hand side of the main window: the history buttons, the icon and
// title of the node shown, and one panel per kind of node (ring, breed,
// class, dog) with its figures read afresh at each showing.
class DetailsPane : public QWidget
{
    Q_OBJECT

public:
    DetailsPane(tamlo::Database &db, QWidget *parent = nullptr);

    void setTitle(const QString &text, const QIcon &icon);
    // Nothing shown: no title, no figures in sight.
    void clear();

    void showRing(int ringId);
    void showBreed(int breedId);
    void showClass(int breedId, int classNumber);
    // The dog card; the title, or nothing when the dog's row is gone.
    std::optional<QString> showDog(int dogId);

    // The owner view in front; the title, empty when the owner's row is gone.
    QString showOwner(int ownerId);
    bool showsOwner() const;
    // The About panel in front, titled "O programu", without an icon.
    void showAbout();
    AboutPanel *aboutPanel() const { return m_about; }

    DogCard *dogCard() const { return m_dogCard; }
    OwnerView *ownerView() const { return m_ownerView; }
    int shownRing() const { return m_shownRing; }
    NavigationHistory &history() { return m_history; }
    // The buttons follow the history's state.
    void updateHistoryButtons();

    // "#0.00%" of the locale: 5 of 400 gives "1,25%"; 0 of 0 gives "0,00%".
    static QString share(qint64 part, qint64 whole);

signals:
    void historyBack();
    void historyForward();
    void ringRenameWanted(int ringId);

private:
    QWidget *figurePanel(const QString &name, const QString &heading,
                         const QList<std::pair<QString, QStringList>> &rows);
    void setFigure(const QString &name, const QString &text);

    tamlo::Database &m_db;
    NavigationHistory m_history;
    QToolButton *m_back;
    QToolButton *m_forward;
    QLabel *m_mode;
    QLabel *m_title;
    QStackedWidget *m_panels;
    QWidget *m_ring;
    QWidget *m_breed;
    QWidget *m_class;
    QWidget *m_empty;
    DogCard *m_dogCard;
    OwnerView *m_ownerView;
    AboutPanel *m_about;
    int m_shownRing = 0;
};
