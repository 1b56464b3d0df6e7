/*
 * Adds or changes one row of Meny, chosen by EditCurrencyID in the shared state, where 0 adds a
 * new row. The constructor builds the fields and wires the live OK check and the main-currency
 * rule. Only then does it call LoadCurrency, so the loaded text and tick pass through both
 * handlers. SaveCurrency checks the input again, updates or inserts the row in one transaction,
 * strips Hlavni from every other row when this one is main, and refreshes the main-currency
 * abbreviation after the commit.
 */
#include "frmeditcurrency.h"

#include "errorguard.h"

#include "currency.h"
#include "database.h"
#include "dialoglayout.h"
#include "formsettings.h"
#include "messages.h"
#include "money.h"
#include "sharedstate.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <tuple>
#include <utility>

using namespace tamlo;

frmEditCurrency::frmEditCurrency(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmEditCurrency"));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *fields = new QGridLayout(frame);
    // Each label is the buddy of its edit, so the label's mnemonic moves focus there; both are
    // returned so the rate row can keep its label.
    const auto addField = [&](int row, const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, frame);
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(name);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        return std::pair{label, edit};
    };
    m_name = addField(0, QStringLiteral("Název"), QStringLiteral("txtEditCurr0")).second;
    m_abbreviation = addField(1, QStringLiteral("Zkratka"), QStringLiteral("txtEditCurr1")).second;
    // The rate caption is left empty here; LoadCurrency sets it from currencyRateCaption().
    std::tie(m_rateLabel, m_rate) = addField(2, QString(), QStringLiteral("txtEditCurr2"));
    m_rateLabel->setObjectName(QStringLiteral("lblRate"));
    m_main = new QCheckBox(QStringLiteral("Používat jako hlavní měnu"), frame);
    m_main->setObjectName(QStringLiteral("chkMainCurr"));
    fields->addWidget(m_main, 3, 0, 1, 2);
    auto *note = new QLabel(QStringLiteral("Tuto volbu nelze změnit, pokud již byla přijata alespoň jedna platba."),
                            frame);
    note->setWordWrap(true);
    fields->addWidget(note, 4, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    const ui::OkCancelColumn buttons = ui::okCancelColumn(this);
    m_ok = buttons.ok;
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons.layout);

    for (QLineEdit *edit : {m_name, m_abbreviation, m_rate})
        connect(edit, &QLineEdit::textChanged, this, &frmEditCurrency::UpdateCurrencyOkState);
    // toggled also fires on the setChecked in LoadCurrency, so a stored main currency opens with
    // rate "1" and a disabled rate box, replacing the loaded rate.
    connect(m_main, &QCheckBox::toggled, this, &frmEditCurrency::applyMainBoxRule);
    ui::connectGuarded(m_ok, &QPushButton::clicked, this, [this] { SaveCurrency(); });

    ui::setFixedClientSize(this, 5700, 2700);
    LoadCurrency();
}

void frmEditCurrency::LoadCurrency()
{
    ui::LoadFormSettings(this);
    const int id = sharedState().EditCurrencyID;
    if (id != 0) {
        setWindowTitle(QStringLiteral("Upravit měnu"));
        // If the row is missing, the boxes stay empty and the OK button stays disabled.
        if (const auto currency =
                m_db.selectFirst(QStringLiteral("SELECT Nazev, Zkratka, Kurs, Hlavni FROM Meny WHERE ID = ?"), {id})) {
            m_name->setText(currency->text("Nazev"));
            m_abbreviation->setText(currency->text("Zkratka"));
            m_rate->setText(currency->money("Kurs").toPlainText(u','));
            m_main->setChecked(currency->flag("Hlavni"));
        }
    } else {
        setWindowTitle(QStringLiteral("Přidat měnu"));
        // The first currency is ticked as main, which through applyMainBoxRule fixes its rate at
        // 1.
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Meny")) == 0)
            m_main->setChecked(true);
    }
    m_rateLabel->setText(currencyRateCaption());
    // Payments carry the rate of their day: the main currency is frozen once any exists.
    m_main->setEnabled(m_db.count(QStringLiteral("SELECT COUNT(*) FROM Uhrady")) == 0);
    UpdateCurrencyOkState();
    m_name->setFocus();
}

// Unticking enables the rate box again but leaves the "1" in it.
void frmEditCurrency::applyMainBoxRule(bool main)
{
    if (main)
        m_rate->setText(QStringLiteral("1"));
    m_rate->setEnabled(!main);
}

// Name and abbreviation must be non-blank after trimming, while the rate need only be non-empty:
// "abc" as a rate enables OK and is then refused by SaveCurrency.
void frmEditCurrency::UpdateCurrencyOkState()
{
    m_ok->setEnabled(!m_name->text().trimmed().isEmpty() && !m_abbreviation->text().trimmed().isEmpty() &&
                     !m_rate->text().isEmpty());
}

void frmEditCurrency::refuse(const QString &text)
{
    ui::Messages::error(this, windowTitle(), text);
}

void frmEditCurrency::SaveCurrency()
{
    const QString name = m_name->text().trimmed();
    const QString abbreviation = m_abbreviation->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Zadejte název měny."));
        m_name->setFocus();
        return;
    }
    if (abbreviation.isEmpty()) {
        refuse(QStringLiteral("Zadejte zkratku měny."));
        m_abbreviation->setFocus();
        return;
    }
    // The comma is the decimal separator; a rate that fails to parse or has zero or negative
    // units, such as "0" or "-2", is refused.
    const std::optional<Money> rate = Money::parse(m_rate->text(), u',');
    if (!rate || rate->units() <= 0) {
        refuse(QStringLiteral("Kurs musí být kladné číslo, desetinná místa se oddělují čárkou."));
        m_rate->setFocus();
        return;
    }

    const bool main = m_main->isChecked();
    const Fields values = {
        {"Nazev", name}, {"Zkratka", abbreviation}, {"Kurs", QVariant::fromValue(*rate)}, {"Hlavni", main}};
    Transaction transaction(m_db);
    int id = sharedState().EditCurrencyID;
    // A row deleted meanwhile is stored anew rather than lost.
    if (id == 0 || m_db.update(QStringLiteral("Meny"), id, values) == 0)
        id = m_db.insert(QStringLiteral("Meny"), values);
    // Ticking this currency as main clears Hlavni on every other row in the same transaction, so
    // only this row keeps it.
    if (main)
        m_db.exec(QStringLiteral("UPDATE Meny SET Hlavni = 0 WHERE ID <> ?"), {id});
    transaction.commit();
    // Runs after the commit, so it reads the rows as stored.
    refreshMainCurrencyAbbrev(m_db);
    accept();
}

void frmEditCurrency::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
