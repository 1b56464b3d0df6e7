/*
 * Collects one payment for the dog whose ID CurrentDogID held at construction. As the amount is
 * typed it is multiplied by the chosen currency's stored rate, and saving inserts a row into
 * Uhrady with the amount, currency, rate, converted amount, method and account. The constructor
 * builds the form and loads the dog. Only if the dog exists does it fill the currencies and then
 * the accounts; otherwise the dialog rejects itself once the event loop runs. loadDog writes
 * DogOwnerID to the shared state before fillAccounts reads it, so that order matters.
 */
#include "frmplatba.h"

#include "clock.h"
#include "database.h"
#include "datebox.h"
#include "dialoglayout.h"
#include "errorguard.h"
#include "fees.h"
#include "formsettings.h"
#include "messages.h"
#include "numberedit.h"
#include "sharedstate.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

using namespace tamlo;

namespace {

// Shown in the converted label whenever no figure can be computed: empty text, more than nine
// characters, no currency, or a product beyond the money range.
const QString NoAmount = QStringLiteral("...");

} // namespace

frmPlatba::frmPlatba(Database &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_dogId(sharedState().CurrentDogID)
{
    setObjectName(QStringLiteral("frmPlatba"));
    setWindowTitle(QStringLiteral("Příjem platby"));
    auto *frame = new QGroupBox(this);
    auto *form = new QFormLayout(frame);
    m_amount = new QLineEdit(QStringLiteral("0"), frame);
    m_amount->setObjectName(QStringLiteral("txtCastka"));
    ui::SetNumberStyle(m_amount, 9);
    m_currency = new QComboBox(frame);
    m_currency->setObjectName(QStringLiteral("cmbMena"));
    m_converted = new QLabel(NoAmount, frame);
    m_converted->setObjectName(QStringLiteral("lblPrepocteno"));
    m_received = new ui::DateBox(ui::DateBox::Blank::Refused,
                                 ui::DateBox::notADate(QStringLiteral("Datum přijetí platby")), frame);
    m_received->setObjectName(QStringLiteral("dtPrijata"));
    m_method = new QComboBox(frame);
    m_method->setObjectName(QStringLiteral("cmbZpusob"));
    m_account = new QLineEdit(frame);
    m_account->setObjectName(QStringLiteral("acUcet"));
    form->addRow(QStringLiteral("Částka"), m_amount);
    form->addRow(QStringLiteral("Měna"), m_currency);
    form->addRow(QString(), m_converted);
    form->addRow(QStringLiteral("Přijato"), m_received);
    form->addRow(QStringLiteral("Způsob úhrady"), m_method);
    form->addRow(QStringLiteral("Číslo účtu"), m_account);

    const ui::OkCancelColumn buttons = ui::okCancelColumn(this);
    m_ok = buttons.ok;
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons.layout);

    // The method's index is what SavePayment stores as Uhrada, and index 0 is the one whose
    // account box is enabled, so the dialog opens with the account box usable.
    m_method->addItems(PaymentMethodNames());
    m_method->setCurrentIndex(0);
    // Only a transfer has an account; what was typed stays all the same.
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int index) { m_account->setEnabled(index == 0); });
    // LastPaymentDate is written only by a successful SavePayment, so the first payment of a
    // session opens on today.
    const QDate last = sharedState().LastPaymentDate;
    m_received->setDate(last.isValid() ? last : Clock::today());
    ui::LoadFormSettings(this);
    ui::connectGuarded(m_amount, &QLineEdit::textChanged, this, [this] { ShowConvertedAmount(); });
    ui::connectGuarded(m_currency, &QComboBox::currentIndexChanged, this, [this] { ShowConvertedAmount(); });
    ui::connectGuarded(m_ok, &QPushButton::clicked, this, [this] { SavePayment(); });
    ui::selectWholeOnFocus(m_amount);
    // Lets eventFilter move the default button as focus enters and leaves the account box.
    m_account->installEventFilter(this);

    // The && is evaluated left to right, so m_loaded is read only after the lambda has set it from
    // loadDog. If ui::guarded returns false, m_loaded ends false even when the dog was found.
    m_loaded = ui::guarded(this, [this] {
        m_loaded = loadDog();
        if (m_loaded) {
            fillCurrencies();
            fillAccounts();
        }
    }) && m_loaded;
    // OK needs a found dog and at least one currency; an empty Meny table leaves the dialog open
    // but unable to save.
    m_ok->setEnabled(m_loaded && m_currency->count() > 0);
    // A payment is never stored for a dog that does not exist.
    if (!m_loaded)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    m_amount->setFocus();
}

bool frmPlatba::loadDog()
{
    const std::optional<DbRow> dog =
        m_db.selectFirst(QStringLiteral("SELECT Jmeno, ChovnaStanice, MajitelID FROM Psi WHERE ID = ?"), {m_dogId});
    if (!dog) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Pes nebyl nalezen."));
        return false;
    }
    setWindowTitle(QStringLiteral("Příjem platby - %1 %2").arg(dog->text("Jmeno"), dog->text("ChovnaStanice")));
    // fillAccounts reads this to offer the accounts of the owner's other dogs as well.
    sharedState().DogOwnerID = dog->integer("MajitelID");
    return true;
}

// The main currency is chosen first (the last one marked, should there be several).
void frmPlatba::fillCurrencies()
{
    // Stays -1 when no row is flagged Hlavni; qMax below then picks the first currency. With three
    // currencies where the second and third are flagged, main ends at 2.
    int main = -1;
    {
        // Without the blocker, each added item could fire currentIndexChanged and run
        // ShowConvertedAmount with a half-filled list; it runs once afterwards instead.
        const QSignalBlocker quiet(m_currency);
        for (const DbRow &currency :
             m_db.select(QStringLiteral("SELECT ID, Nazev, Zkratka, Hlavni FROM Meny ORDER BY ID"))) {
            // The item data is the currency ID, which ShowConvertedAmount and SavePayment read
            // back through currentData.
            m_currency->addItem(QStringLiteral("%1 (%2)").arg(currency.text("Nazev"), currency.text("Zkratka")),
                                currency.integer("ID"));
            if (currency.flag("Hlavni"))
                main = m_currency->count() - 1;
        }
        m_currency->setCurrentIndex(m_currency->count() == 0 ? -1 : qMax(0, main));
    }
    ShowConvertedAmount();
}

// Accounts of earlier payments for any dog of the owner, repeats kept.
void frmPlatba::fillAccounts()
{
    QStringList accounts;
    // Only NULL accounts are left out; the rows come in payment order, oldest first.
    for (const DbRow &row : m_db.select(QStringLiteral("SELECT u.Ucet FROM Uhrady u JOIN Psi p ON p.ID = u.ID_Psa "
                                                      "WHERE p.MajitelID = ? AND u.Ucet IS NOT NULL ORDER BY u.ID"),
                                        {sharedState().DogOwnerID}))
        accounts << row.text("Ucet");
    // The completer is a child of the account box and goes with it; matching ignores case.
    auto *completer = new QCompleter(accounts, m_account);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_account->setCompleter(completer);
}

// The rate as stored now; a currency deleted meanwhile has none (0).
Money frmPlatba::rateOf(int currency) const
{
    // Runs on every change of amount or currency, so a rate edited elsewhere shows at once.
    const std::optional<DbRow> row = m_db.selectFirst(QStringLiteral("SELECT Kurs FROM Meny WHERE ID = ?"), {currency});
    return row ? row->money("Kurs") : Money();
}

void frmPlatba::ShowConvertedAmount()
{
    const QString text = m_amount->text();
    // Text longer than nine characters is treated as no amount rather than converted.
    if (text.isEmpty() || text.size() > 9 || m_currency->currentIndex() < 0) {
        m_converted->setText(NoAmount);
        return;
    }
    // toLongLong gives 0 for text that is not a number, so such text shows a converted zero.
    // Amount 150 at a rate of 25 shows 3750 in the main currency; a product beyond the money range
    // leaves NoAmount.
    const std::optional<Money> converted = Money::fromWhole(text.toLongLong()).checkedMultipliedBy(rateOf(m_currency->currentData().toInt()));
    m_converted->setText(converted ? MoneyFormat(*converted) : NoAmount);
}

// An amount of value zero is no payment; an amount beyond the money range is refused, never wrapped.
void frmPlatba::SavePayment()
{
    // OK is disabled in these cases already; this keeps a direct call from saving for a missing
    // dog or with no currency.
    if (!m_loaded || m_currency->currentIndex() < 0)
        return;
    const QString text = m_amount->text();
    // Text that is not a number, or that is too long for qint64, parses as 0 and is refused below
    // as no payment.
    const qint64 whole = text.toLongLong();
    const Money amount = Money::fromWhole(whole);
    const int currency = m_currency->currentData().toInt();
    const Money rate = rateOf(currency);
    const std::optional<Money> converted = amount.checkedMultipliedBy(rate);
    if (text.isEmpty() || whole == 0 || !converted) {
        ui::Messages::information(this, windowTitle(), QStringLiteral("Částka nesprávně zadána"));
        return;
    }
    // The date box may still refuse the date or ask for it to be confirmed; the save stops if
    // confirm returns false.
    if (!m_received->confirm(this, windowTitle()))
        return;
    // Every view sums the payments of the dog and of its owner: those sums must stay within the money range.
    if (!PaymentKeepsTotalsInRange(m_db, m_dogId, *converted)) {
        ui::Messages::information(this, windowTitle(),
                                  QStringLiteral("Platbu nelze přijmout, součet plateb za psa nebo za jeho majitele "
                                                 "by byl příliš vysoký."));
        return;
    }
    // The day comes from the date box and the time of day from the clock at the moment of saving.
    const QDateTime received(m_received->date(), Clock::now().time());
    // The rate used is stored with the payment, so a later rate change does not alter the amount
    // recorded in the main currency. The account text is stored whatever the method.
    m_db.insert(QStringLiteral("Uhrady"), {{"ID_Psa", m_dogId},
                                           {"Datum", received},
                                           {"Castka", QVariant::fromValue(amount)},
                                           {"Mena", currency},
                                           {"Kurs", QVariant::fromValue(rate)},
                                           {"Kc", QVariant::fromValue(*converted)},
                                           {"Uhrada", m_method->currentIndex()},
                                           {"Ucet", m_account->text()}});
    // Set only after the insert, so a refused or failed save leaves the next default date
    // unchanged.
    sharedState().LastPaymentDate = m_received->date();
    accept();
}

void frmPlatba::done(int result)
{
    // Every way of closing passes here, the queued reject included, so the form's settings are
    // always saved.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

// In the account box Enter picks a suggestion rather than confirming the dialog.
bool frmPlatba::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_account && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_ok->setDefault(event->type() == QEvent::FocusOut);
    return QDialog::eventFilter(watched, event);
}
