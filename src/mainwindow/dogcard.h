#pragma once

#include "dogframes.h"

#include <QWidget>

#include <array>

#include <optional>

class QLabel;
class QTreeWidgetItem;
class QToolButton;
class QTreeWidget;

namespace tamlo {
class Database;
class DbRow;
struct DogFees;
namespace ui {
class CollapsibleFrame;
}
} // namespace tamlo

// The details pane's panel of a dog: its data, its owner, origin, awards,
// shows and competitions with their prices, and the money it owes or has
// paid over. A snapshot: it changes only when filled again.
class DogCard : public QWidget
{
    Q_OBJECT

public:
    // The card's value lines; the number is the N of the line's objectName lblInfoLine<N>.
    enum class Slot {
        BreedName = 0,
        BirthDate = 4,
        Sex = 5,
        Kennel = 6,
        StudBook = 8,
        Note = 9,
        FirstDog = 10,
        Sire = 11,
        Dam = 12,
        Breeder = 13,
        City = 14,
        PostalCode = 15,
        Street = 16,
        OwnerName = 17,
        Closing = 18,
        ClassName = 19,
        BalanceWord = 21,
        Paid = 22,
        Balance = 23,
        Country = 24,
        Phone = 34,
        Email = 35,
        Price = 37,
    };

    explicit DogCard(tamlo::Database &db, QWidget *parent = nullptr);

    // Fills the card for the dog; returns the pane's title ("Jmeno ChovnaStanice"),
    // nothing when the dog's row is gone (the card then keeps what it showed).
    std::optional<QString> fill(int dogId);

    int dogId() const { return m_dogId; }
    int ownerId() const { return m_ownerId; }
    bool isMale() const { return m_male; }

    // The card's links, for the main window to enable by the windows that exist.
    QWidget *link(const QString &name) const;

signals:
    // The previous or next dog of the owner was pressed; the key of its node.
    void dogWanted(const QString &key); // the show tree's key of the dog
    void editWanted(int dogId);
    void paymentWanted(int dogId);
    void paymentsWanted(int dogId);
    void ownerEditWanted(int ownerId);
    void ownerViewWanted(int ownerId);
    void ownerMenuWanted(int dogId);
    void mailWanted(const QString &address);
    // A check list stored the dog's awards or entries; the card is to be shown afresh.
    void entriesStored(int dogId);

private:
    enum class Frame { Origin, Owner, Shows, Awards };

    QLabel *line(Slot slot, const QString &caption, QWidget *parent, class QGridLayout *grid, int row,
                 QLabel *value = nullptr, int column = 0);
    QLabel *keep(Slot slot, QLabel *value);
    QLabel *label(Slot slot) const { return m_lines[std::size_t(slot)]; }
    tamlo::ui::CollapsibleFrame *frame(Frame which) const { return m_frames[std::size_t(which)]; }
    class QGridLayout *linesGrid() const;
    void buildOwnLines(QWidget *card);
    tamlo::ui::CollapsibleFrame *buildOrigin(QWidget *card);
    tamlo::ui::CollapsibleFrame *buildOwner(QWidget *card);
    class QHBoxLayout *buildOwnerPictures(QWidget *owner);
    tamlo::ui::CollapsibleFrame *buildShows(QWidget *card);
    class QGridLayout *buildMoney(QWidget *shows);
    tamlo::ui::CollapsibleFrame *buildAwards(QWidget *card);
    void buildNote(QWidget *card);
    void connectFrames();
    QTreeWidget *checkList(const QString &name, const QStringList &headers, QWidget *parent);
    void fillOwnLines(const tamlo::DbRow &dog, const struct DogRow &row);
    void fillOwner(int ownerId);
    void fillAwards(int dogId);
    void fillEntries(const struct DogRow &dog, const tamlo::DogFees &fees);
    void addShows(const struct DogRow &dog, const tamlo::DogFees &fees);
    void addCompetitions(const struct DogRow &dog);
    void fillMoney(const struct DogRow &dog, const tamlo::DogFees &fees);
    void fillNeighbours(int ownerId, const QString &title);
    void SaveDogAwards();
    int sharedSpace() const;
    void applyFrames(const dogframes::State &state);
    void shareLowerFrames();
    void SaveShowRegistration(QTreeWidgetItem *changed);
    void keepOneShow(QTreeWidgetItem *changed);

    tamlo::Database &m_db;
    int m_dogId = 0;
    int m_ownerId = 0;
    bool m_male = false;
    std::array<QLabel *, std::size_t(Slot::Price) + 1> m_lines = {};
    QTreeWidget *m_awards;
    QTreeWidget *m_entries;
    QToolButton *m_prev;
    QToolButton *m_next;
    QToolButton *m_list = nullptr;
    class QScrollArea *m_scroll = nullptr;
    class QVBoxLayout *m_layout = nullptr;
    QLabel *m_noteCaption = nullptr;
    class QGridLayout *m_money = nullptr;
    std::array<tamlo::ui::CollapsibleFrame *, 4> m_frames = {}; // in the order of Frame
    dogframes::State m_frameState;
};
