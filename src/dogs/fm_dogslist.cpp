/*
 * Shows every dog in a sortable list with sex, owner, breed, shows, competitions, awards and money
 * columns, plus a status bar that counts males and bitches and totals fees. LoadDogList reads the
 * dogs and, in a few more queries, their fees, shows, competitions and awards, then fills each row
 * through addRow. addRow also records the dog's Facts in m_facts under its ID. ApplyFilter hides
 * rows by those stored Facts without querying again, so m_facts must follow every change to a row.
 * A right-click toggles an award through ToggleDogAward, and a double-click selects the dog's node
 * in the show tree and closes the dialog.
 */
#include "fm_dogslist.h"

#include "balance.h"
#include "commands.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "fees.h"
#include "formsettings.h"
#include "helpers.h"
#include "listsort.h"
#include "messages.h"
#include "popupmenu.h"
#include "reportlist.h"
#include "sharedstate.h"
#include "showtree.h"
#include "waitcursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Each enumerator is a column index matching the headings passed to reportList in the constructor,
// so reordering one without the other puts text under the wrong heading.
enum Column { Name, Sex, Owner, Breed, Note, Show, Closing, Fee, Competitions, CompetitionFees, Awards, Paid, Balance };
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// addRow stores the dog ID in column 0's UserRole data; m_facts and every database call here key
// on this value.
int dogIdOf(const QTreeWidgetItem *row)
{
    return row->data(0, Qt::UserRole).toInt();
}

// Duplicate IDs collapse, so a dog linked twice to the same show or award counts once for
// filtering.
QSet<int> idsOf(const QList<DbRow> &rows)
{
    QSet<int> ids;
    for (const DbRow &row : rows)
        ids.insert(row.integer("ID"));
    return ids;
}

// Names keep the order of the rows given; an empty list yields an empty string.
QString joinedNames(const QList<DbRow> &rows, const QString &separator)
{
    QStringList names;
    for (const DbRow &row : rows)
        names << row.text("Nazev");
    return names.join(separator);
}

// Rows of ID and Nazev by the dog they belong to ("Dog"), in the order they were entered.
QHash<int, QList<DbRow>> rowsByDog(const Database &db, const QString &sql, const Params &params = {})
{
    // A dog with no rows gets no key; callers read with value(), which gives them an empty list.
    QHash<int, QList<DbRow>> rows;
    for (const DbRow &row : db.select(sql, params))
        rows[row.integer("Dog")].append(row);
    return rows;
}

const QString ShowsOfDogs = QStringLiteral("SELECT p.PesID AS Dog, Vystavy.ID, Vystavy.Nazev FROM PsiVeVystavach p "
                                           "JOIN Vystavy ON Vystavy.ID = p.VystavaID ORDER BY p.rowid");
const QString CompetitionsOfDogs =
    QStringLiteral("SELECT z.ID_Psa AS Dog, Souteze.ID, Souteze.Nazev FROM Vazby_Souteze z "
                   "JOIN Souteze ON z.ID_Souteze = Souteze.ID ORDER BY z.rowid");
// The query ends with a space and no ORDER BY so that callers can append either ORDER BY or a
// WHERE clause; both call sites order by a.rowid.
const QString AwardsOfDogs = QStringLiteral("SELECT a.IDPsa AS Dog, Oceneni.ID, Oceneni.Nazev FROM PsiOceneni a "
                                            "JOIN Oceneni ON a.IDOceneni = Oceneni.ID ");

// True when at least one link row exists for the pair.
bool holdsAward(const Database &db, int dogId, int awardId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM PsiOceneni WHERE IDPsa = ? AND IDOceneni = ?"),
                    {dogId, awardId}) > 0;
}

} // namespace

fm_DogsList::fm_DogsList(Database &db, ShowTree &tree, QWidget *parent) : QDialog(parent), m_db(db), m_tree(tree)
{
    setObjectName(QStringLiteral("fm_DogsList"));
    setWindowTitle(QStringLiteral("Seznam psů"));
    ui::makeSizable(this);
    m_list = ui::reportList(this, QStringLiteral("lvwList"),
                            {QStringLiteral("Jméno"), QStringLiteral("Pohlaví"), QStringLiteral("Majitel"),
                             QStringLiteral("Plemeno"), QStringLiteral("Poznámka"), QStringLiteral("Výstava"),
                             QStringLiteral("Uzávěrka"), QStringLiteral("Cena"), QStringLiteral("Soutěže"),
                             QStringLiteral("Soutěže"), QStringLiteral("Ocenění"), QStringLiteral("Uhrazeno"),
                             QStringLiteral("Bilance")});
    ui::makeSortable(m_list);
    // The viewport filter catches right-button releases that open the award menu.
    m_list->viewport()->installEventFilter(this);
    ui::connectGuarded(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { SelectDogInTree(); });

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbDogs"));
    status->setSizeGripEnabled(false);
    m_count = new QLabel(status);
    m_totals = new QLabel(status);
    status->addWidget(m_count);
    status->addWidget(m_totals, 1);
    ui::addEscapeButton(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildCommandBar may return null; then no bar is added and the filter command cannot be
    // reached.
    m_bar = ui::buildCommandBar(this, QStringLiteral("DOGLIST"), [this](const QString &key) { runCommand(key); });
    if (m_bar) {
        m_bar->setObjectName(QStringLiteral("cmdBar"));
        layout->addWidget(m_bar);
    }
    layout->addWidget(m_list, 1);
    layout->addWidget(status);

    resize(1000, 500);
    // Loading runs last because it writes to m_count and m_totals and looks up the bar's filter
    // action, which must exist by then.
    ui::guarded(this, [this] { LoadDogList(); });
}

void fm_DogsList::LoadDogList()
{
    const ui::WaitCursor busy;
    ui::LoadFormSettings(this);
    // Reset on each load, so the flag becomes true only when SelectDogInTree picks a dog
    // afterwards.
    sharedState().DogChosenInList = false;
    m_list->clear();
    // Cleared together with the rows, so no facts stay behind for dogs that are gone.
    m_facts.clear();
    FeeTotals totals;
    // The inner joins leave out any dog whose breed or owner has no match, while the counts below
    // read Psi alone and still include it.
    const QList<DbRow> dogs = m_db.select(QStringLiteral("SELECT Psi.ID AS IDPsa, Psi.Jmeno, Psi.ChovnaStanice, "
                                                         "Psi.PohlaviPes, Psi.Poznamka, Psi.PrvniUzaverka, "
                                                         "Majitele.Jmeno AS JmenoMajitele, Plemena.Nazev AS "
                                                         "NazevPlemene, Plemena.NazevOrig, Psi.DatumNar, Psi.Trida, "
                                                         "Psi.PlemenoID, Plemena.ID_Kruhu "
                                                         "FROM Psi JOIN Plemena ON Psi.PlemenoID = Plemena.ID JOIN "
                                                         "Majitele ON Majitele.ID = Psi.MajitelID "
                                                         "ORDER BY Psi.Jmeno COLLATE CZ, Psi.ID"));
    // Everything a row shows is read in a few queries, not a few per dog.
    const ListData data{ComputeFeesOfAllDogs(m_db), rowsByDog(m_db, ShowsOfDogs), rowsByDog(m_db, CompetitionsOfDogs),
                        rowsByDog(m_db, AwardsOfDogs + QStringLiteral("ORDER BY a.rowid"))};
    // Rows filled before they join the list, which then takes them in one step.
    QList<QTreeWidgetItem *> rows;
    rows.reserve(dogs.size());
    for (const DbRow &dog : dogs) {
        rows << new ui::ListItem();
        totals.add(addRow(rows.last(), dog, data));
    }
    ui::addRowsAtOnce(m_list, rows);
    m_count->setText(statusText(m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE PohlaviPes <> 0")),
                                m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE NOT PohlaviPes <> 0"))));
    m_totals->setText(FeeTotalsText(totals));
    m_unfilteredStatus = {m_count->text(), m_totals->text()};
    // When the totals report that amounts are out of range, a warning is shown once per load.
    if (!totals.amounts())
        ui::Messages::warning(this, windowTitle(), AmountsOutOfRangeText());
    // The filter command is enabled only when its dialog is available; without a bar the lookup is
    // skipped.
    if (QAction *filter = m_bar ? ui::commandAction(m_bar, QStringLiteral("DOGLIST:FILTER")) : nullptr)
        filter->setEnabled(ui::Dialogs::isAvailable(QStringLiteral("frmDogListFilter")));
}

// Returns the dog's fees even when out of range, so the caller's totals see every listed dog.
DogFees fm_DogsList::addRow(QTreeWidgetItem *row, const DbRow &dog, const ListData &data)
{
    const int dogId = dog.integer("IDPsa");
    const bool male = dog.flag("PohlaviPes");
    row->setText(Name, dog.text("Jmeno") + u' ' + dog.text("ChovnaStanice"));
    row->setData(0, Qt::UserRole, dogId);
    row->setIcon(Name, ui::commandIcon(QStringLiteral("node-dog")));
    row->setForeground(Name, male ? Blue : Red);
    row->setText(Sex, male ? QStringLiteral("Pes") : QStringLiteral("Fena"));
    row->setText(Owner, dog.text("JmenoMajitele"));
    const QString breed = dog.text("NazevPlemene");
    // Falls back to the original breed name when the local one is empty.
    row->setText(Breed, breed.isEmpty() ? dog.text("NazevOrig") : breed);
    row->setText(Note, dog.text("Poznamka"));
    row->setForeground(Note, Red);
    // operator[] creates the entry; showAwards later finds it through the ID already stored in
    // column 0.
    Facts &facts = m_facts[dogId];
    facts.dog = {row->text(Name),          dog.text("JmenoMajitele"), male, dog.date("DatumNar"), dog.integer("Trida"),
                 dog.integer("PlemenoID"), dog.integer("ID_Kruhu")};
    const QList<DbRow> shows = data.shows.value(dogId);
    facts.dog.shows = idsOf(shows);
    row->setText(Show, joinedNames(shows, QStringLiteral(" ")));
    // A true PrvniUzaverka flag shows "I", otherwise "II".
    row->setText(Closing, dog.flag("PrvniUzaverka") ? QStringLiteral("I") : QStringLiteral("II"));
    // Amounts beyond the money range are left out; the totals line says why.
    const DogFees fees = data.fees.value(dogId);
    // The fee cell is filled only when the dog has a show (nonzero ShowID) and its amounts are in
    // range.
    if (fees.ShowID && fees.InRange)
        row->setText(Fee, PlainMoney(fees.ShowFee));
    const QList<DbRow> competitions = data.competitions.value(dogId);
    facts.dog.competitions = idsOf(competitions);
    row->setText(Competitions, joinedNames(competitions, QStringLiteral(", ")));
    showAwards(row, data.awards.value(dogId));
    facts.fees = fees;
    facts.dog.balance = fees.Balance;
    // With amounts out of range the remaining money cells stay blank, but the fees are still kept
    // in Facts and returned.
    if (!fees.InRange)
        return fees;
    row->setText(CompetitionFees, PlainMoney(fees.CompetitionFees));
    row->setText(Paid, PlainMoney(fees.Paid));
    row->setText(Balance, PlainMoney(fees.Balance));
    // balanceColour may give no colour, which leaves the default foreground.
    if (const std::optional<QColor> colour = ui::balanceColour(fees.Balance, ui::BalanceReader::DogList))
        row->setForeground(Balance, *colour);
    return fees;
}

void fm_DogsList::showAwards(QTreeWidgetItem *row, const QList<DbRow> &awards)
{
    // The award set used by the filter is refreshed together with the cell, so a toggled award
    // takes part in filtering.
    m_facts[dogIdOf(row)].dog.awards = idsOf(awards);
    row->setText(Awards, joinedNames(awards, QStringLiteral(", ")));
}

QString fm_DogsList::statusText(int males, int bitches)
{
    // countWord picks one of the three given forms by the count; the verb agrees with the male
    // count only.
    const QString verb = countWord(males, QStringLiteral("je"), QStringLiteral("jsou"), QStringLiteral("je"));
    return QStringLiteral("V seznamu  %1 %2 %3 a %4 %5, celkem %6.")
        .arg(verb)
        .arg(males)
        .arg(countWord(males, QStringLiteral("pes"), QStringLiteral("psi"), QStringLiteral("psů")))
        .arg(bitches)
        .arg(countWord(bitches, QStringLiteral("fena"), QStringLiteral("feny"), QStringLiteral("fen")))
        .arg(males + bitches);
}

void fm_DogsList::runCommand(const QString &key)
{
    // Only the filter command is handled; other keys do nothing.
    if (key != u"DOGLIST:FILTER")
        return;
    if (ui::Dialogs::run(QStringLiteral("frmDogListFilter"), this) == QDialog::Accepted) {
        // Kept in m_filter so ToggleDogAward can apply the same filter again after an award
        // changes.
        m_filter = sharedState().ChosenDogListFilter;
        ApplyFilter(m_filter);
    }
}

// Rows the filter leaves out are hidden; the status bar then counts and
// totals the rows shown. With no criterion it is as at opening, counting
// also the dogs the list cannot show.
void fm_DogsList::ApplyFilter(const DogListFilter &filter)
{
    int males = 0;
    int bitches = 0;
    FeeTotals totals;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        const Facts &facts = m_facts[dogIdOf(row)];
        const bool shown = filter.matches(facts.dog);
        row->setHidden(!shown);
        if (!shown)
            continue;
        // Increments whichever counter the dog's sex selects.
        ++(facts.dog.male ? males : bitches);
        totals.add(facts.fees);
    }
    // An empty filter restores the texts saved at load, which count every dog in Psi rather than
    // only the listed rows.
    if (filter.isEmpty()) {
        m_count->setText(m_unfilteredStatus.first);
        m_totals->setText(m_unfilteredStatus.second);
        return;
    }
    m_count->setText(statusText(males, bitches));
    m_totals->setText(FeeTotalsText(totals));
}

// Awards by name, checked when held; the chosen one is given or taken away.
void fm_DogsList::ToggleDogAward(QTreeWidgetItem *row, const QPoint &globalPos)
{
    const int dogId = dogIdOf(row);
    QList<ui::MenuItem> items;
    // EXISTS marks each award this dog holds, so the menu shows it checked.
    for (const DbRow &award :
         m_db.select(QStringLiteral("SELECT o.ID, o.Nazev, EXISTS (SELECT 1 FROM PsiOceneni a WHERE a.IDPsa = ? AND "
                                    "a.IDOceneni = o.ID) AS Held FROM Oceneni o ORDER BY o.Nazev COLLATE CZ, o.ID"),
                     {dogId}))
        items << ui::MenuItem::action(award.integer("ID"), award.text("Nazev"), true, award.flag("Held"));
    const int chosen = ui::PopupMenus::exec(this, items, globalPos);
    // A result of 0 is taken as no choice, and nothing changes.
    if (chosen == 0)
        return;
    // Whether to add or remove is decided by the database, not by the menu's checked state.
    if (holdsAward(m_db, dogId, chosen))
        m_db.exec(QStringLiteral("DELETE FROM PsiOceneni WHERE IDPsa = ? AND IDOceneni = ?"), {dogId, chosen});
    else
        m_db.exec(QStringLiteral("INSERT INTO PsiOceneni (IDPsa, IDOceneni) VALUES (?, ?)"), {dogId, chosen});
    // Only this dog's awards are read again, in entry order, to refresh both the cell and its
    // Facts.
    showAwards(
        row,
        rowsByDog(m_db, AwardsOfDogs + QStringLiteral("WHERE a.IDPsa = ? ORDER BY a.rowid"), {dogId}).value(dogId));
    // An award the filter asks for may no longer hold.
    ApplyFilter(m_filter);
}

// A dog the tree does not show leaves the tree's selection as it was.
void fm_DogsList::SelectDogInTree()
{
    QTreeWidgetItem *row = m_list->currentItem();
    // The current item must also be selected; otherwise nothing happens and the dialog stays open.
    if (!row || !row->isSelected())
        return;
    // Set before the tree selection changes, and it stays true even when the dog has no node.
    sharedState().DogChosenInList = true;
    QApplication::processEvents();
    if (QTreeWidgetItem *node = m_tree.dogNode(dogIdOf(row)))
        m_tree.selectNode(node);
    QApplication::processEvents();
    accept();
}

void fm_DogsList::done(int result)
{
    // Both accept and reject pass through done, so settings are saved on every close.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool fm_DogsList::eventFilter(QObject *watched, QEvent *event)
{
    // Only right-button releases over a row open the menu; releases anywhere else open nothing.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            if (QTreeWidgetItem *row = m_list->itemAt(mouse->position().toPoint())) {
                // The global point places the popup menu at the cursor.
                const QPoint globalPos = mouse->globalPosition().toPoint();
                ui::guarded(this, [this, row, globalPos] { ToggleDogAward(row, globalPos); });
            }
    }
    // The event is always passed on, so the list still handles the release normally.
    return QDialog::eventFilter(watched, event);
}
