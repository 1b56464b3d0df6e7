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
    static constexpr int SpecialToFeeClass[] = {0, 2, 3, 9, 7};
    if (breedId == SpecialBreedID && classNumber >= 1 && classNumber <= 4)
        return SpecialToFeeClass[classNumber];
    return classNumber;
}

QString FeeColumnName(const FeeInputs &dog)
{
    const int feeClass = FeeClassMap(dog.Trida, dog.PlemenoID);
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
    return schema::hasColumn(u"Vystavy", column) ? column : QString();
}

QString dogFeeColumn(const Database &db, int dogId)
{
    const std::optional<DbRow> dog = db.selectFirst(
        QStringLiteral("SELECT PrvniUzaverka, Trida, PlemenoID, PrvniPes FROM Psi WHERE ID = ?"), {dogId});
    return dog ? pricingColumn(*dog) : QString();
}

void addShowFees(const Database &db, int dogId, DogFees &fees)
{
    const QString column = dogFeeColumn(db, dogId);
    const QString fee = column.isEmpty() ? QStringLiteral("0") : QStringLiteral("v.") + column;
    const QList<DbRow> entries = db.select(QStringLiteral("SELECT p.VystavaID, %1 AS Fee FROM PsiVeVystavach p "
                                                          "LEFT JOIN Vystavy v ON v.ID = p.VystavaID "
                                                          "WHERE p.PesID = ? ORDER BY p.rowid")
                                               .arg(fee),
                                           {dogId});
    for (const DbRow &entry : entries) {
        fees.ShowFee += Money::fromWhole(entry.integer64("Fee"));
        fees.ShowID = entry.integer("VystavaID");
    }
}

} // namespace

DogFees ComputeDogFees(const Database &db, int dogId)
{
    DogFees fees;
    addShowFees(db, dogId, fees);
    // Each competition counts once, however often the dog is registered in it.
    fees.CompetitionFees = Money::fromWhole(
        db.sumWhole(QStringLiteral("SELECT SUM(Cena) FROM Souteze WHERE ID IN (SELECT ID_Souteze FROM Vazby_Souteze "
                                   "WHERE ID_Psa = ?)"),
                    {dogId}));
    fees.Paid = db.sumMoney(QStringLiteral("SELECT SUM(Kc) FROM Uhrady WHERE ID_Psa = ?"), {dogId});
    fees.Price = fees.ShowFee + fees.CompetitionFees;
    fees.Balance = fees.Paid - fees.Price;
    return fees;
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
        const std::pair key{std::pair{dog.integer("PlemenoID"), dog.integer("Trida")},
                            (dog.flag("PrvniUzaverka") ? 2 : 0) | (dog.flag("PrvniPes") ? 1 : 0)};
        auto column = known.constFind(key);
        if (column == known.cend())
            column = known.insert(key, pricingColumn(dog));
        columns.insert(dog.integer("ID"), *column);
    }
    return columns;
}

void addAllShowFees(const Database &db, QHash<int, DogFees> &fees)
{
    const QHash<int, DbRow> shows = readShows(db);
    const QHash<int, QString> columns = feeColumnsOfDogs(db);
    fees.reserve(columns.size());
    for (auto dog = columns.cbegin(); dog != columns.cend(); ++dog)
        fees.insert(dog.key(), DogFees()); // every dog, also one entered in no show
    for (const DbRow &entry : db.select(QStringLiteral("SELECT PesID, VystavaID FROM PsiVeVystavach ORDER BY rowid"))) {
        const int dogId = entry.integer("PesID");
        DogFees &dog = fees[dogId];
        const QString column = columns.value(dogId);
        const auto show = shows.constFind(entry.integer("VystavaID"));
        if (!column.isEmpty() && show != shows.cend())
            dog.ShowFee += Money::fromWhole(show->integer64(column));
        dog.ShowID = entry.integer("VystavaID");
    }
}

} // namespace

QHash<int, DogFees> ComputeFeesOfAllDogs(const Database &db)
{
    QHash<int, DogFees> fees;
    addAllShowFees(db, fees);
    // Each competition counts once, however often the dog is registered in it.
    for (const DbRow &row : db.select(QStringLiteral(
             "SELECT v.ID_Psa, SUM(s.Cena) AS Fees FROM (SELECT DISTINCT ID_Psa, ID_Souteze FROM Vazby_Souteze) v "
             "JOIN Souteze s ON s.ID = v.ID_Souteze GROUP BY v.ID_Psa")))
        fees[row.integer("ID_Psa")].CompetitionFees = Money::fromWhole(row.integer64("Fees"));
    for (const DbRow &row : db.select(QStringLiteral("SELECT ID_Psa, SUM(Kc) AS Paid FROM Uhrady GROUP BY ID_Psa")))
        fees[row.integer("ID_Psa")].Paid = row.money("Paid");
    for (DogFees &dog : fees) {
        dog.Price = dog.ShowFee + dog.CompetitionFees;
        dog.Balance = dog.Paid - dog.Price;
    }
    return fees;
}

QString MoneyFormat(Money amount)
{
    return MoneyFormat(amount, sharedState().MainCurrencyAbbrev);
}

QString MoneyFormat(Money amount, const QString &abbreviation)
{
    // Hundredths, rounded half away from zero.
    const qint64 units = amount.units();
    const qint64 cents = (std::llabs(units) + 50) / 100;
    QString whole = QString::number(cents / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u' ');
    QString text;
    text.reserve(whole.size() + abbreviation.size() + 6);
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
    return amount.toPlainText(point.isEmpty() ? QChar(u',') : point.front()) + u' ' + abbreviation;
}

QString FeeTotalsText(Money totalPrice, Money totalPaid)
{
    const QString plus = totalPaid > totalPrice ? QStringLiteral("+") : QString();
    return QStringLiteral("Poplatky celkem: ") + MoneyFormat(totalPrice) + QStringLiteral(", uhrazeno celkem: ") +
           MoneyFormat(totalPaid) + QStringLiteral(", bilance: ") + plus + MoneyFormat(totalPaid - totalPrice);
}

} // namespace tamlo
