#pragma once

#include "fees.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTreeWidget;

namespace tamlo {
class Database;
namespace ui {
class LinkLabel;
}
} // namespace tamlo

// The details pane's panel of one exhibitor: the address, every dog with its
// show, closing date, first-dog mark, competitions and money, and the totals.
class OwnerView : public QWidget
{
    Q_OBJECT

public:
    explicit OwnerView(tamlo::Database &db, QWidget *parent = nullptr);

    // Shows the owner; the pane's title (the owner's name), empty when the row is gone.
    QString open(int ownerId);
    // Refills the dogs and the totals of the owner shown.
    void LoadOwnerDogs();
    int ownerId() const { return m_ownerId; }
    tamlo::ui::LinkLabel *paymentsLink() const { return m_payments; }

signals:
    void backWanted();
    void paymentsWanted(int ownerId);
    void mailWanted(const QString &address);
    void dogClicked(int dogId);
    void dogDoubleClicked(int dogId);

private:
    // The value labels; the number names the label (lblInfoLine<N>).
    enum class Line {
        // the address
        Name = 25,
        Street = 26,
        PostalCode = 27,
        Town = 28,
        Email = 32,
        Phone = 33,
        // the totals
        Balance = 29,
        Paid = 30,
        Price = 31,
    };
    static constexpr Line AddressLines[] = {Line::Name, Line::Street, Line::PostalCode,
                                            Line::Town, Line::Phone,  Line::Email};
    static constexpr Line TotalLines[] = {Line::Price, Line::Paid, Line::Balance};
    QLabel *line(Line which) const { return m_lines[int(which)]; }

    void showTotals(const std::optional<tamlo::FeeTotals::Amounts> &totals);

    tamlo::Database &m_db;
    int m_ownerId = 0;
    QLabel *m_lines[int(Line::Phone) + 1] = {};
    QLabel *m_count;
    QTreeWidget *m_dogs;
    tamlo::ui::LinkLabel *m_payments;
};
