/*
 * Builds and fills the exhibitor panel: address labels, a list of the owner's dogs, and money
 * totals with a dog count. open stores the owner id, clears and refills the address from the owner
 * row, then calls LoadOwnerDogs. LoadOwnerDogs reads the dogs with their first show and their
 * competitions, computes each dog's fees, adds them to a FeeTotals and hands its amounts to
 * showTotals. Clicks on the links and rows are turned into signals carrying the owner id last
 * opened or the dog id stored in the row.
 */
#include "ownerview.h"

#include "balance.h"
#include "commands.h"
#include "database.h"
#include "elidedlabel.h"
#include "fees.h"
#include "linklabel.h"
#include "messages.h"
#include "postalcode.h"
#include "reportlist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Column indexes in the order of the header captions passed to reportList: Name is 0, Note is 8.
enum Column { Name, Show, Closing, FirstDog, Competitions, Price, Paid, Difference, Note };
// Each row keeps its dog id in column 0 under this role; both click signals read it from there.
constexpr int DogIdRole = Qt::UserRole + 1;

// The owner view's colour for a balance, black when balanceColour gives none. It is returned as a
// colour name so it serves both a QColor and a style sheet.
QString colourOf(Money amount)
{
    return ui::balanceColour(amount, ui::BalanceReader::OwnerView).value_or(QColor(0, 0, 0)).name();
}

} // namespace

OwnerView::OwnerView(Database &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("picMajitelInfo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Detailní informace o vystavovateli"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    top->addWidget(heading, 1);
    auto *back = new ui::LinkLabel(QStringLiteral("Zpět"), this);
    back->setObjectName(QStringLiteral("Label21"));
    top->addWidget(back);
    layout->addLayout(top);

    auto *address = new QGridLayout;
    // Captions go in grid column 0 and values in column 1, one row per entry in this order; the
    // enum numbers only name the labels.
    const QList<std::pair<Line, const char *>> lines = {{Line::Name, "Jméno:"},     {Line::Street, "Ulice:"},
                                                        {Line::PostalCode, "PSČ:"}, {Line::Town, "Město:"},
                                                        {Line::Phone, "Telefon:"},  {Line::Email, "Email:"}};
    for (int row = 0; row < lines.size(); ++row) {
        const Line which = lines[row].first;
        // Only the email value is a link, so that its release can emit mailWanted; the other
        // values shorten long text.
        QLabel *value = which == Line::Email ? new ui::LinkLabel(QString(), this) : new ui::ElidedLabel(this);
        value->setObjectName(QStringLiteral("lblInfoLine%1").arg(int(which)));
        address->addWidget(new QLabel(QString::fromUtf8(lines[row].second), this), row, 0);
        address->addWidget(value, row, 1);
        // m_lines is indexed by the enum value: Line::Email (32) lands in m_lines[32], and the
        // array has int(Line::Phone) + 1 = 34 slots, so every value fits.
        m_lines[int(which)] = value;
    }
    address->setColumnStretch(1, 1);
    layout->addLayout(address);

    layout->addWidget(new QLabel(QStringLiteral("Seznam psů"), this));
    // The long texts give way, so that the money stays in sight.
    m_dogs = ui::reportList(this, QStringLiteral("lvwDogs"),
                            {QStringLiteral("Jméno"), QStringLiteral("Výstava"), QStringLiteral("Uzávěrka"),
                             QStringLiteral("První pes"), QStringLiteral("Soutěže"), QStringLiteral("Cena"),
                             QStringLiteral("Uhrazeno"), QStringLiteral("Rozdíl"), QStringLiteral("Poznámka")},
                            {}, {Show, Competitions, Note});
    // Price and Difference headers are aligned right, as LoadOwnerDogs aligns the same cells in
    // each row.
    for (int column : {Price, Difference})
        m_dogs->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_dogs, 1);

    auto *totals = new QGridLayout;
    const QList<std::pair<Line, const char *>> sums = {
        {Line::Price, "Cena:"}, {Line::Paid, "Uhrazeno:"}, {Line::Balance, "Bilance:"}};
    for (int row = 0; row < sums.size(); ++row) {
        // Each total shows "0 Kč" until showTotals replaces it, and is stored in m_lines like the
        // address lines.
        auto *value = new QLabel(QStringLiteral("0 Kč"), this);
        value->setObjectName(QStringLiteral("lblInfoLine%1").arg(int(sums[row].first)));
        totals->addWidget(new QLabel(QString::fromUtf8(sums[row].second), this), row, 0);
        totals->addWidget(value, row, 1);
        m_lines[int(sums[row].first)] = value;
    }
    auto *countCaption = new QLabel(QStringLiteral("Celkem psů:"), this);
    countCaption->setObjectName(QStringLiteral("Label20"));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("Label19"));
    // The count sits in row 3, under the three totals in rows 0 to 2; the payments link goes to
    // row 0, column 3, and the stretching column 2 pushes it to the right.
    totals->addWidget(countCaption, 3, 0);
    totals->addWidget(m_count, 3, 1);
    m_payments = new ui::LinkLabel(QStringLiteral("Seznam přijatých plateb"), this);
    m_payments->setObjectName(QStringLiteral("lblSeznamPlateb1"));
    totals->addWidget(m_payments, 0, 3);
    totals->setColumnStretch(2, 1);
    layout->addLayout(totals);

    // The payments link reads m_ownerId when clicked, so it always lists the payments of the owner
    // last opened.
    connect(back, &ui::LinkLabel::pressed, this, &OwnerView::backWanted);
    connect(m_payments, &ui::LinkLabel::clicked, this, [this] { emit paymentsWanted(m_ownerId); });
    // The cast holds because the Email line was created as a LinkLabel in the loop above.
    connect(static_cast<ui::LinkLabel *>(line(Line::Email)), &ui::LinkLabel::released, this,
            [this] { emit mailWanted(line(Line::Email)->text()); });
    connect(m_dogs, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *row) { emit dogClicked(row->data(0, DogIdRole).toInt()); });
    connect(m_dogs, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *row) { emit dogDoubleClicked(row->data(0, DogIdRole).toInt()); });
}

QString OwnerView::open(int ownerId)
{
    // The id is set before LoadOwnerDogs, which queries by it. The address is cleared first, so a
    // missing owner row leaves empty lines and an empty title.
    m_ownerId = ownerId;
    for (Line which : AddressLines)
        line(which)->clear();
    QString title;
    if (const auto owner = m_db.selectFirst(QStringLiteral("SELECT * FROM Majitele WHERE ID = ?"), {ownerId})) {
        title = owner->text("Jmeno");
        line(Line::Name)->setText(owner->text("Jmeno"));
        line(Line::Street)->setText(owner->text("Ulice"));
        // A null postal code shows as empty text instead of a formatted number.
        line(Line::PostalCode)->setText(owner->isNull("PSC") ? QString() : formatPostalCode(owner->integer("PSC")));
        line(Line::Town)->setText(owner->text("Mesto"));
        line(Line::Phone)->setText(owner->text("Telefon"));
        line(Line::Email)->setText(owner->text("Email"));
    }
    // The dogs are loaded even when no owner row was found; the query then lists any dogs whose
    // MajitelID equals this id.
    LoadOwnerDogs();
    return title;
}

void OwnerView::LoadOwnerDogs()
{
    // One row per dog, ordered by name with the CZ collation and then by id. ShowName is the show
    // of the dog's earliest PsiVeVystavach row by rowid, and Competitions is a comma-joined,
    // sorted list.
    m_dogs->clear();
    FeeTotals totals;
    for (const DbRow &dog : m_db.select(
             QStringLiteral("SELECT p.ID, p.Jmeno, p.PohlaviPes, p.PrvniUzaverka, p.PrvniPes, p.Poznamka, "
                            "(SELECT v.Nazev FROM PsiVeVystavach e JOIN Vystavy v ON v.ID = e.VystavaID "
                            " WHERE e.PesID = p.ID ORDER BY e.rowid LIMIT 1) AS ShowName, "
                            "(SELECT group_concat(Nazev, ', ') FROM (SELECT s.Nazev FROM Vazby_Souteze z "
                            " JOIN Souteze s ON s.ID = z.ID_Souteze WHERE z.ID_Psa = p.ID "
                            " ORDER BY s.Nazev COLLATE CZ)) AS Competitions "
                            "FROM Psi p WHERE p.MajitelID = ? ORDER BY p.Jmeno COLLATE CZ, p.ID"),
             {m_ownerId})) {
        const int id = dog.integer("ID");
        // The fees are computed for each dog on its own from the database, apart from the list
        // query.
        const DogFees fees = ComputeDogFees(m_db, id);
        auto *row = new QTreeWidgetItem(m_dogs);
        row->setData(0, DogIdRole, id);
        row->setIcon(Name, ui::commandIcon(QStringLiteral("node-dog")));
        row->setText(Name, dog.text("Jmeno"));
        // Blue when PohlaviPes is set, red otherwise, the same colours the show tree gives its dog
        // nodes.
        row->setForeground(Name, dog.flag("PohlaviPes") ? QColor(0, 0, 255) : QColor(255, 0, 0));
        row->setText(Show, dog.text("ShowName"));
        row->setText(Closing, dog.flag("PrvniUzaverka") ? QStringLiteral("I") : QStringLiteral("II"));
        row->setText(FirstDog, dog.flag("PrvniPes") ? QStringLiteral("Ano") : QString());
        row->setText(Competitions, dog.text("Competitions"));
        row->setTextAlignment(Price, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(Difference, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(Note, dog.text("Poznamka"));
        // Every dog's fees reach the totals before the range check below. When
        // FeeTotals::amounts() then gives no value, showTotals warns instead of showing sums.
        totals.add(fees);
        // Amounts beyond the money range are left out.
        if (!fees.InRange)
            continue;
        // The price is shown only when the fees carry a ShowID; Paid and Difference are shown for
        // every dog in range.
        if (fees.ShowID)
            row->setText(Price, PlainMoney(fees.Price));
        row->setText(Paid, PlainMoney(fees.Paid));
        row->setText(Difference, PlainMoney(fees.Balance));
        row->setForeground(Difference, QColor(colourOf(fees.Balance)));
    }
    // The count is the number of rows, including dogs whose amounts were left out.
    m_count->setText(QString::number(m_dogs->topLevelItemCount()));
    showTotals(totals.amounts());
}

void OwnerView::showTotals(const std::optional<FeeTotals::Amounts> &totals)
{
    // All three totals are cleared first, so after the warning none of them goes on showing an
    // earlier owner's sums.
    for (Line which : TotalLines)
        line(which)->clear();
    if (!totals) {
        ui::Messages::warning(window(), QString(), AmountsOutOfRangeText());
        return;
    }
    line(Line::Price)->setText(PlainMoney(totals->Price));
    line(Line::Paid)->setText(PlainMoney(totals->Paid));
    line(Line::Balance)->setText(PlainMoney(totals->Balance));
    // A label has no per-item foreground, so the balance colour is set through its style sheet.
    line(Line::Balance)->setStyleSheet(QStringLiteral("color: %1").arg(colourOf(totals->Balance)));
}
