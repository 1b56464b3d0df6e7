/*
 * Runs the settings dialog with three tabs: the show dates and catalogue numbering, the currency
 * page, and the tree's display options. The activate method loads every control from the database
 * and the stored flags. If loading fails, OK is disabled and the dialog rejects itself once its
 * event loop runs. SaveSettings writes the three dates in one transaction and then the option
 * flags, and it does so only on OK. The numbering buttons, the clean-up and the wizard act on
 * stored data at once; after the clean-up or the wizard is accepted, activate reloads the
 * controls, so OK never writes back values read before those changes.
 */
#include "fm_settings.h"

#include "currencypage.h"
#include "database.h"
#include "datebox.h"
#include "dialoglayout.h"
#include "dialogs.h"
#include "errorguard.h"
#include "formsettings.h"
#include "messages.h"
#include "numbering.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showdata.h"
#include "showtree.h"
#include "treehost.h"
#include "waitcursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// This is the section under which the ShowGrid, ShowClasses and ShowSiblings flags are read and
// written.
const QString Sys = QStringLiteral("Sys");
const QString Caption = QStringLiteral("Nastavení");

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *created = new QPushButton(text, parent);
    created->setObjectName(name);
    return created;
}

// Each of the dates may be left out.
ui::DateBox *dateBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new ui::DateBox(ui::DateBox::Blank::Allowed, ui::DateBox::notADate(caption), parent);
    box->setObjectName(name);
    return box;
}

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

fm_Settings::fm_Settings(Database &db, ShowTree &tree, TreeHost &host, QWidget *parent)
    : QDialog(parent), m_db(db), m_tree(tree), m_host(host)
{
    setObjectName(QStringLiteral("fm_Settings"));
    setWindowTitle(Caption);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabSettings"));
    m_tabs->addTab(buildSystemTab(), QStringLiteral(" Systém "));
    m_currencies = new CurrencyPage(m_db, this);
    m_tabs->addTab(m_currencies, QStringLiteral(" Měny "));
    // The currency editor stores only currencies: what is typed here waits for OK.
    connect(m_currencies, &CurrencyPage::editorClosed, m_currencies, &CurrencyPage::LoadCurrencyList);
    m_tabs->addTab(buildLookTab(), QStringLiteral(" Vzhled "));

    const ui::OkCancelColumn buttons = ui::okCancelColumn(this);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons.layout);

    m_ok = buttons.ok;
    ui::connectGuarded(m_ok, &QPushButton::clicked, this, [this] { SaveSettings(); });
    // The clicked signal fires only for user clicks, not for setChecked, so loading the box never
    // marks the tree layout as changed.
    connect(m_classes, &QCheckBox::clicked, this, [] { sharedState().TreeLayoutChanged = true; });

    ui::LoadFormSettings(this);
    // The flag is reset after the form settings load, so a later true means something changed
    // while this dialog was open.
    sharedState().TreeLayoutChanged = false;
    activate();
}

QWidget *fm_Settings::buildSystemTab()
{
    auto *tab = new QWidget(this);
    auto *dates = new QGroupBox(QStringLiteral("Data"), tab);
    auto *dateGrid = new QGridLayout(dates);
    const QString captions[] = {QStringLiteral("Datum konání výstavy"), QStringLiteral("Datum první uzávěrky"),
                                QStringLiteral("Datum druhé uzávěrky")};
    m_showDate = dateBox(QStringLiteral("dtMeeting"), captions[0], dates);
    m_firstClosing = dateBox(QStringLiteral("dtPrvniUzaverka"), captions[1], dates);
    m_secondClosing = dateBox(QStringLiteral("dtDruhaUzaverka"), captions[2], dates);
    // The counter pairs each box with its caption in rows 0 to 2. The wrapped note then spans both
    // columns in row 3.
    int row = 0;
    for (ui::DateBox *box : {m_showDate, m_firstClosing, m_secondClosing}) {
        dateGrid->addWidget(new QLabel(captions[row], dates), row, 0);
        dateGrid->addWidget(box, row++, 1);
    }
    dateGrid->addWidget(wrappedLabel(QStringLiteral("Datum konání výstavy po nastavení nelze měnit, pokud je už na "
                                                    "výstavu přihlášen přinejmenším jeden pes."),
                                     dates),
                        3, 0, 1, 2);

    auto *numbers = new QGroupBox(QStringLiteral("Pořadová čísla psů"), tab);
    auto *numberRow = new QHBoxLayout(numbers);
    m_generate = button(QStringLiteral("cmdGenerateNumbers"), QStringLiteral("Vygenerovat pořadová čísla"), numbers);
    m_remove = button(QStringLiteral("cmdRemoveNumbers"), QStringLiteral("Zrušit pořadová čísla"), numbers);
    numberRow->addWidget(m_generate);
    numberRow->addWidget(m_remove);

    auto *database = new QGroupBox(QStringLiteral("Databáze"), tab);
    auto *databaseRow = new QHBoxLayout(database);
    auto *clear = button(QStringLiteral("cmdClearDatabase"), QStringLiteral("Smazat data"), database);
    databaseRow->addWidget(clear);
    databaseRow->addWidget(wrappedLabel(QStringLiteral("Smazáním obsahu databáze přijdete o všechna data. Po "
                                                       "stisknutí tlačítka budete dotázáni, zda chcete skutečně "
                                                       "data smazat."),
                                        database),
                           1);

    auto *wizard = new QGroupBox(QStringLiteral("Průvodce"), tab);
    auto *wizardRow = new QHBoxLayout(wizard);
    m_wizard = button(QStringLiteral("Command1"), QStringLiteral("Spustit průvodce"), wizard);
    wizardRow->addWidget(m_wizard);
    wizardRow->addStretch(1);

    auto *layout = new QVBoxLayout(tab);
    // The casts give the initializer list a single element type, QWidget pointer.
    for (QWidget *frame : {static_cast<QWidget *>(dates), static_cast<QWidget *>(numbers),
                           static_cast<QWidget *>(database), static_cast<QWidget *>(wizard)})
        layout->addWidget(frame);
    layout->addStretch(1);

    ui::connectGuarded(m_generate, &QPushButton::clicked, this, [this] { generateNumbers(); });
    ui::connectGuarded(m_remove, &QPushButton::clicked, this, [this] { removeNumbers(); });
    ui::connectGuarded(clear, &QPushButton::clicked, this, [this] { clearDatabase(); });
    ui::connectGuarded(m_wizard, &QPushButton::clicked, this, [this] { runWizard(); });
    return tab;
}

QWidget *fm_Settings::buildLookTab()
{
    auto *tab = new QWidget(this);
    auto *options = new QGroupBox(QStringLiteral("Volby"), tab);
    auto *optionList = new QVBoxLayout(options);
    const auto option = [options, optionList](const QString &name, const QString &text) {
        auto *box = new QCheckBox(text, options);
        box->setObjectName(name);
        optionList->addWidget(box);
        return box;
    };
    m_grids = option(QStringLiteral("chkGrids"), QStringLiteral("Zobrazovat mřížky v seznamech"));
    m_remember = option(QStringLiteral("chkRememberItem"), QStringLiteral("Zapamatovat rozbalení hlavního stromečku"));
    m_classes = option(QStringLiteral("chkShowClasses"), QStringLiteral("Zobrazit ve stromečku třídy"));
    m_siblings = option(QStringLiteral("chkSourozenci"),
                        QStringLiteral("Po vybrání psa ve stromečku označit všechny psy stejného majitele"));
    m_siblings->hide(); // kept for the stored value; nothing acts on it
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(options);
    layout->addStretch(1);
    return tab;
}

// Controls that failed to load must never be written back: OK stays off and
// the dialog closes once it runs.
void fm_Settings::activate()
{
    // OK is enabled only when the guarded load ran to its end.
    m_loaded = ui::guarded(this, [this] { LoadSettings(); });
    m_ok->setEnabled(m_loaded);
    if (!m_loaded) {
        // The reject call is queued so it runs inside the dialog's event loop. A direct call here
        // could come before the dialog is even shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The currency list loads only after the settings loaded without error, and the wizard button
    // is enabled only when that dialog can be run.
    m_currencies->LoadCurrencyList();
    m_wizard->setEnabled(ui::Dialogs::isAvailable(QStringLiteral("frmWizard")));
}

// Every control shows exactly what is stored, and reading writes nothing (a
// database opened read-only is shown as well): the clean-up and the wizard
// store values, and OK must not write back what was typed before them.
void fm_Settings::LoadSettings()
{
    // Once the show date is fixed, its box is disabled, and a disabled box is skipped by the
    // checks in SaveSettings.
    m_showDate->setEnabled(!showDateIsFixed(m_db));
    m_showDate->setDate(storedShowDate(m_db));
    updateNumberingButtons();
    // An option is on only when stored exactly as "1".
    m_grids->setChecked(ReadRegistryFlag(Sys, QStringLiteral("ShowGrid")));
    m_classes->setChecked(ReadRegistryFlag(Sys, QStringLiteral("ShowClasses")));
    m_siblings->setChecked(ReadRegistryFlag(Sys, QStringLiteral("ShowSiblings")));
    m_remember->setChecked(sharedState().RememberTreeOption);
    // This reads the show with the lowest ID, the same row the UPDATE in SaveSettings targets.
    // With no show, both closing boxes stay blank.
    const std::optional<DbRow> show =
        m_db.selectFirst(QStringLiteral("SELECT Uzaverka1, Uzaverka2 FROM Vystavy ORDER BY ID LIMIT 1"));
    m_firstClosing->setDate(show ? show->date("Uzaverka1") : QDate());
    m_secondClosing->setDate(show ? show->date("Uzaverka2") : QDate());
}

void fm_Settings::SaveSettings()
{
    if (!m_loaded)
        return;
    // A box the user cannot change (the show date once dogs are entered) is never refused.
    for (ui::DateBox *box : {m_showDate, m_firstClosing, m_secondClosing})
        if (box->isEnabled() && !box->confirm(this, Caption))
            return;
    if (!confirmShowDateKept())
        return;
    {
        // Commit is reached only when every statement has run; a throw leaves the scope before it.
        Transaction transaction(m_db);
        // A blank date calls ensureShowDateRow instead of storing a date, and the UPDATE below
        // then works on the lowest-ID row.
        if (m_showDate->date().isValid())
            storeShowDate(m_db, m_showDate->date());
        else
            ensureShowDateRow(m_db);
        m_db.exec(QStringLiteral("UPDATE Vystavy SET Uzaverka1 = ?, Uzaverka2 = ? "
                                 "WHERE ID = (SELECT MIN(ID) FROM Vystavy)"),
                  {m_firstClosing->date(), m_secondClosing->date()});
        transaction.commit();
    }
    // The flags are written only after the dates are committed, so a database failure leaves them
    // unchanged too.
    WriteRegistryFlag(Sys, QStringLiteral("ShowGrid"), m_grids->isChecked());
    WriteRegistryFlag(Sys, QStringLiteral("ShowClasses"), m_classes->isChecked());
    WriteRegistryFlag(Sys, QStringLiteral("ShowSiblings"), m_siblings->isChecked());
    sharedState().RememberTreeOption = m_remember->isChecked();
    accept();
}

// A show date once set may be changed but not taken back by emptying the box.
bool fm_Settings::confirmShowDateKept()
{
    // The check refuses only a blank, enabled box when a valid date is already stored. For
    // example, emptying a stored date is refused, but leaving a never-set date blank is allowed.
    if (!m_showDate->isEnabled() || !m_showDate->isBlank() || !storedShowDate(m_db).isValid())
        return true;
    ui::Messages::warning(this, Caption, QStringLiteral("Zadejte datum výstavy."));
    m_showDate->focusWhole();
    return false;
}

void fm_Settings::done(int result)
{
    // This saves the form settings for every way of closing: OK, Cancel, and the queued reject
    // after a failed load.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

// Either every dog has a number or none has: exactly one button is offered.
void fm_Settings::updateNumberingButtons()
{
    showNumbered(hasCatalogueNumbers(m_db));
}

// The focus of the button turned off goes to OK, where Enter does what it
// always does, and not on along the tab order to the clean-up.
void fm_Settings::showNumbered(bool numbered)
{
    // When numbered is true, generating is turned off and removing is turned on; when false, the
    // reverse.
    QPushButton *turnedOff = numbered ? m_generate : m_remove;
    if (focusWidget() == turnedOff)
        m_ok->setFocus(Qt::OtherFocusReason);
    m_remove->setEnabled(numbered);
    m_generate->setEnabled(!numbered);
}

bool fm_Settings::ask(const QString &question)
{
    return ui::Messages::question(this, Caption, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void fm_Settings::generateNumbers()
{
    if (!ask(QStringLiteral("Určitě vygenerovat pořadová čísla psů?")))
        return;
    {
        const ui::WaitCursor busy;
        // The wait cursor is scoped to the work, so it is restored before the buttons change.
        GenerateCatalogueNumbers(m_tree, m_db);
    }
    showNumbered(true);
}

void fm_Settings::removeNumbers()
{
    if (!ask(QStringLiteral("Určitě zrušit pořadová čísla psů?")))
        return;
    // With no dogs, the method returns without touching the numbers or the buttons.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi")) == 0)
        return;
    {
        const ui::WaitCursor busy;
        RemoveCatalogueNumbers(m_db);
        // The tree is rebuilt while the wait cursor is still shown, so it no longer shows the
        // removed numbers.
        m_host.LoadData();
    }
    showNumbered(false);
}

// Only a clearing or a finished wizard changes what is stored; closed
// without one, they leave what was typed here waiting for OK.
void fm_Settings::clearDatabase()
{
    // A cancelled clean-up changes nothing, and the values typed here stay waiting for OK.
    if (ui::Dialogs::run(QStringLiteral("frmCisteniDB"), this) != QDialog::Accepted)
        return;
    // The dogs may be gone: numbering must not walk the old tree.
    if (sharedState().TreeLayoutChanged)
        m_host.LoadData();
    // The method reloads every control, including the currency list and the numbering buttons,
    // from what the clean-up left behind.
    activate();
}

void fm_Settings::runWizard()
{
    // Only an accepted wizard reloads the controls; a cancelled one leaves the typed values in
    // place.
    if (ui::Dialogs::run(QStringLiteral("frmWizard"), this) == QDialog::Accepted)
        activate();
}
