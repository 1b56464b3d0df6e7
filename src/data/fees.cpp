/*
 * Computes each dog's show fee, competition fees, payments and balance from the database, and
 * formats money and totals for display. One dog goes through feePartsOf; every dog at once goes
 * through addAllShowFees and two grouped queries. Both paths gather FeeParts as exact MoneySum
 * values, and figuresOf converts them to Money, clearing InRange when a figure does not fit.
 * FeeTotals accumulates these figures over a group of dogs, and PaymentKeepsTotalsInRange reuses
 * the single-dog path for a dog and its owner's other dogs.
 */
#include "fees.h"

#include "classes.h"
#include "database.h"
#include "schema.h"
#include "sharedstate.h"

#include <QLocale>

#include <cstdlib>

namespace tamlo {

int FeeClassMap(int classNumber, int breedId)
{
    // Index 0 pads the table so the class number indexes it directly; the special breed's classes
    // outside 1 to 4 pass through unchanged.
    static constexpr int SpecialToFeeClass[] = {0, 2, 3, 9, 7};
    if (breedId == SpecialBreedID && classNumber >= 1 && classNumber <= 4)
        return SpecialToFeeClass[classNumber];
    return classNumber;
}

QString FeeColumnName(const FeeInputs &dog)
{
    const int feeClass = FeeClassMap(dog.Trida, dog.PlemenoID);
    // Fee classes outside 1 to 9 have no column, so class 0, for one, leaves the dog priced 0.
    if (feeClass < 1 || feeClass > 9)
        return {};
    return schema::feeColumnName(dog.PrvniUzaverka, feeClass, dog.PrvniPes);
}

namespace {

// The show column that prices the dog (its PrvniUzaverka, Trida, PlemenoID and PrvniPes); empty: priced 0.
QString pricingColumn(const DbRow &dog)
{
    const QString column = FeeColumnName(
        {dog.flag("PrvniUzaverka"), dog.integer("Trida"), dog.integer("PlemenoID"), dog.flag("PrvniPes")});
    // The name is later spliced into SQL, so a name the Vystavy table lacks is dropped and the dog
    // is priced 0.
    return schema::hasColumn(u"Vystavy", column) ? column : QString();
}

QString dogFeeColumn(const Database &db, int dogId)
{
    const std::optional<DbRow> dog = db.selectFirst(
        QStringLiteral("SELECT PrvniUzaverka, Trida, PlemenoID, PrvniPes FROM Psi WHERE ID = ?"), {dogId});
    return dog ? pricingColumn(*dog) : QString();
}

// SUM without SQLite's "integer overflow": the high and the low 32 bits of
// the values are summed apart, which cannot overflow, and joined exactly here.
QString exactSum(const QString &column)
{
    // Example: 2^32 + 5 adds 1 to High and 5 to Low; -1 adds -1 and 4294967295, which rejoin to -1
    // since the shift keeps the sign. Over no rows both sums are Null, read as 0.
    return QStringLiteral("SUM(%1 >> 32) AS High, SUM(%1 & 4294967295) AS Low").arg(column);
}

MoneySum exactSumOf(const DbRow &row, qint64 unitsPerValue)
{
    const __int128 sum = __int128(row.integer64("High")) * (__int128(1) << 32) + row.integer64("Low");
    // unitsPerValue scales the stored values to Money units: callers pass Money::Scale for
    // competition prices and 1 for payments.
    return MoneySum::ofUnits(sum * unitsPerValue);
}

// A dog's figures as exact sums, before they are checked against the money range.
struct FeeParts
{
    std::optional<int> showId;
    MoneySum showFee;
    MoneySum competitionFees;
    MoneySum paid;
};

DogFees figuresOf(const FeeParts &parts)
{
    DogFees fees;
    fees.ShowID = parts.showId;
    // The balance is formed from the exact sums, so it is checked on its own: paid and price may
    // each fit while their difference does not.
    const MoneySum price = parts.showFee + parts.competitionFees;
    const std::optional<Money> show = parts.showFee.value();
    const std::optional<Money> competitions = parts.competitionFees.value();
    const std::optional<Money> total = price.value();
    const std::optional<Money> paid = parts.paid.value();
    const std::optional<Money> balance = (parts.paid - price).value();
    // Any one figure out of range clears InRange and leaves every amount at its default, so no
    // partial set reaches the caller.
    if (!show || !competitions || !total || !paid || !balance) {
        fees.InRange = false;
        return fees;
    }
    fees.ShowFee = *show;
    fees.CompetitionFees = *competitions;
    fees.Price = *total;
    fees.Paid = *paid;
    fees.Balance = *balance;
    return fees;
}

FeeParts feePartsOf(const Database &db, int dogId)
{
    FeeParts parts;
    const QString column = dogFeeColumn(db, dogId);
    // Without a pricing column the query still selects a literal 0, so each entry still yields its
    // VystavaID.
    const QString fee = column.isEmpty() ? QStringLiteral("0") : QStringLiteral("v.") + column;
    // LEFT JOIN keeps entries whose show row is missing; their Fee is Null and reads as 0.
    const QList<DbRow> entries = db.select(QStringLiteral("SELECT p.VystavaID, %1 AS Fee FROM PsiVeVystavach p "
                                                          "LEFT JOIN Vystavy v ON v.ID = p.VystavaID "
                                                          "WHERE p.PesID = ? ORDER BY p.rowid")
                                               .arg(fee),
                                           {dogId});
    // Rows come in rowid order, so showId ends as the show of the last entry, while showFee sums
    // all of them.
    for (const DbRow &entry : entries) {
        parts.showFee += MoneySum::ofWhole(entry.integer64("Fee"));
        parts.showId = entry.integer("VystavaID");
    }
    // Each competition counts once, however often the dog is registered in it.
    if (const auto competitions = db.selectFirst(
            QStringLiteral("SELECT %1 FROM Souteze WHERE ID IN (SELECT ID_Souteze FROM Vazby_Souteze WHERE ID_Psa = ?)")
                .arg(exactSum(QStringLiteral("Cena"))),
            {dogId}))
        parts.competitionFees = exactSumOf(*competitions, Money::Scale);
    if (const auto payments = db.selectFirst(
            QStringLiteral("SELECT %1 FROM Uhrady WHERE ID_Psa = ?").arg(exactSum(QStringLiteral("Kc"))), {dogId}))
        parts.paid = exactSumOf(*payments, 1);
    return parts;
}

} // namespace

DogFees ComputeDogFees(const Database &db, int dogId)
{
    return figuresOf(feePartsOf(db, dogId));
}

// The owner's other dogs count as they stand; the dog paid for with the payment added.
bool PaymentKeepsTotalsInRange(const Database &db, int dogId, Money amount)
{
    FeeTotals owner;
    // A dog whose owner is Null matches only itself; an unknown ID selects nothing, which leaves
    // empty totals that are in range.
    for (const DbRow &dog : db.select(QStringLiteral("SELECT ID FROM Psi WHERE ID = ? OR MajitelID = "
                                                     "(SELECT MajitelID FROM Psi WHERE ID = ?)"),
                                      {dogId, dogId})) {
        FeeParts parts = feePartsOf(db, dog.integer("ID"));
        if (dog.integer("ID") == dogId)
            parts.paid += amount;
        const DogFees fees = figuresOf(parts);
        // Stops at the first dog whose own figures do not fit; the owner's sums are checked after
        // the loop.
        if (!fees.InRange)
            return false;
        owner.add(fees);
    }
    return owner.amounts().has_value();
}

namespace {

// Each show's fee table, by show ID.
QHash<int, DbRow> readShows(const Database &db)
{
    QHash<int, DbRow> shows;
    for (const DbRow &show : db.select(QStringLiteral("SELECT * FROM Vystavy")))
        shows.insert(show.integer("ID"), show);
    return shows;
}

QHash<int, QString> feeColumnsOfDogs(const Database &db)
{
    const QList<DbRow> dogs =
        db.select(QStringLiteral("SELECT ID, PrvniUzaverka, Trida, PlemenoID, PrvniPes FROM Psi"));
    QHash<int, QString> columns;
    columns.reserve(dogs.size());
    // Thousands of dogs share a handful of pricing columns: each is worked out once.
    QHash<std::pair<std::pair<int, int>, int>, QString> known;
    for (const DbRow &dog : dogs) {
        // The key holds every input of pricingColumn, with the two flags packed as bits:
        // PrvniUzaverka 2, PrvniPes 1, both set 3.
        const std::pair key{std::pair{dog.integer("PlemenoID"), dog.integer("Trida")},
                            (dog.flag("PrvniUzaverka") ? 2 : 0) | (dog.flag("PrvniPes") ? 1 : 0)};
        auto column = known.constFind(key);
        if (column == known.cend())
            column = known.insert(key, pricingColumn(dog));
        columns.insert(dog.integer("ID"), *column);
    }
    return columns;
}

void addAllShowFees(const Database &db, QHash<int, FeeParts> &parts)
{
    const QHash<int, DbRow> shows = readShows(db);
    const QHash<int, QString> columns = feeColumnsOfDogs(db);
    parts.reserve(columns.size());
    for (auto dog = columns.cbegin(); dog != columns.cend(); ++dog)
        parts.insert(dog.key(), FeeParts()); // every dog, also one entered in no show
    // A dog missing from Psi still gets a FeeParts through operator[] and, having no column, a fee
    // of 0; rowid order makes showId the last entry's show, as in feePartsOf.
    for (const DbRow &entry : db.select(QStringLiteral("SELECT PesID, VystavaID FROM PsiVeVystavach ORDER BY rowid"))) {
        const int dogId = entry.integer("PesID");
        FeeParts &dog = parts[dogId];
        const QString column = columns.value(dogId);
        const auto show = shows.constFind(entry.integer("VystavaID"));
        if (!column.isEmpty() && show != shows.cend())
            dog.showFee += MoneySum::ofWhole(show->integer64(column));
        dog.showId = entry.integer("VystavaID");
    }
}

} // namespace

QHash<int, DogFees> ComputeFeesOfAllDogs(const Database &db)
{
    QHash<int, FeeParts> parts;
    addAllShowFees(db, parts);
    // Each competition counts once, however often the dog is registered in it.
    for (const DbRow &row :
         db.select(QStringLiteral("SELECT v.ID_Psa, %1 FROM (SELECT DISTINCT ID_Psa, ID_Souteze FROM Vazby_Souteze) v "
                                  "JOIN Souteze s ON s.ID = v.ID_Souteze GROUP BY v.ID_Psa")
                       .arg(exactSum(QStringLiteral("s.Cena")))))
        parts[row.integer("ID_Psa")].competitionFees = exactSumOf(row, Money::Scale);
    for (const DbRow &row : db.select(
             QStringLiteral("SELECT ID_Psa, %1 FROM Uhrady GROUP BY ID_Psa").arg(exactSum(QStringLiteral("Kc")))))
        parts[row.integer("ID_Psa")].paid = exactSumOf(row, 1);
    QHash<int, DogFees> fees;
    fees.reserve(parts.size());
    for (auto dog = parts.cbegin(); dog != parts.cend(); ++dog)
        fees.insert(dog.key(), figuresOf(*dog));
    return fees;
}

void FeeTotals::add(const DogFees &fees)
{
    // Once one dog is out of range, the totals stay out of range; that dog's amounts are defaults
    // and add nothing.
    m_inRange = m_inRange && fees.InRange;
    m_price += fees.Price;
    m_paid += fees.Paid;
}

void FeeTotals::add(const FeeTotals &other)
{
    m_inRange = m_inRange && other.m_inRange;
    m_price += other.m_price;
    m_paid += other.m_paid;
}

std::optional<FeeTotals::Amounts> FeeTotals::amounts() const
{
    const std::optional<Money> price = m_price.value();
    const std::optional<Money> paid = m_paid.value();
    const std::optional<Money> balance = (m_paid - m_price).value();
    if (!m_inRange || !price || !paid || !balance)
        return std::nullopt;
    return Amounts{*price, *paid, *balance};
}

QString AmountsOutOfRangeText()
{
    return QStringLiteral("Částky uložené v databázi jsou tak vysoké, že jejich součet nelze spočítat.");
}

QString MoneyFormat(Money amount)
{
    return MoneyFormat(amount, sharedState().MainCurrencyAbbrev);
}

QString MoneyFormat(Money amount, const QString &abbreviation)
{
    // Hundredths, rounded half away from zero.
    const qint64 units = amount.units();
    // Units are ten-thousandths, so adding 50 and dividing by 100 rounds to hundredths: 12345678
    // units gives 123457 cents, printed as 1 234, the locale's decimal point and 57.
    const qint64 cents = (std::llabs(units) + 50) / 100;
    QString whole = QString::number(cents / 100);
    // Inserts a blank before every third digit from the right, so "1234567" becomes "1 234 567";
    // stopping above 0 keeps a blank from leading.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u' ');
    QString text;
    text.reserve(whole.size() + abbreviation.size() + 6);
    // An amount that rounds to zero gets no minus: -49 units gives 0 cents and prints without a
    // sign.
    if (units < 0 && cents > 0)
        text += u'-';
    text += whole;
    text += QLocale().decimalPoint();
    text += QChar(u'0' + int(cents % 100 / 10));
    text += QChar(u'0' + int(cents % 10));
    text += u' ';
    text += abbreviation;
    return text;
}

QString PlainMoney(Money amount)
{
    return PlainMoney(amount, sharedState().MainCurrencyAbbrev);
}

QString PlainMoney(Money amount, const QString &abbreviation)
{
    const QString point = QLocale().decimalPoint();
    // An empty locale decimal point falls back to a comma, and only the point's first character is
    // passed.
    return amount.toPlainText(point.isEmpty() ? QChar(u',') : point.front()) + u' ' + abbreviation;
}

QString FeeTotalsText(Money totalPrice, Money totalPaid)
{
    // A positive balance gets an explicit plus; a negative one already carries MoneyFormat's
    // minus.
    const QString plus = totalPaid > totalPrice ? QStringLiteral("+") : QString();
    return QStringLiteral("Poplatky celkem: ") + MoneyFormat(totalPrice) + QStringLiteral(", uhrazeno celkem: ") +
           MoneyFormat(totalPaid) + QStringLiteral(", bilance: ") + plus + MoneyFormat(totalPaid - totalPrice);
}

QString FeeTotalsText(const FeeTotals &totals)
{
    const std::optional<FeeTotals::Amounts> amounts = totals.amounts();
    return amounts ? FeeTotalsText(amounts->Price, amounts->Paid) : AmountsOutOfRangeText();
}

} // namespace tamlo
