/*
 * Edits the registrations of the competition in the shared EditCompetitionID. The left tree lists
 * every dog with a tick box, and ticking adds the dog to the entries list. For a pair competition,
 * the current entry shows candidate partners, and one ticked candidate is recorded on the entry's
 * owner cell. Nothing is written until OK, which replaces all of the competition's links in one
 * transaction.
 */
#include "frmpsivsoutezi.h"

#include "commands.h"
#include "database.h"
#include "errorguard.h"
#include "formsettings.h"
#include "listsort.h"
#include "reportlist.h"
#include "sharedstate.h"
#include "twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Holds the dog's integer ID on both the left tree and the entries; Qt::UserRole carries the owner
// name or the candidate key.
constexpr int IdRole = Qt::UserRole + 1;
constexpr int PartnerRole = Qt::UserRole + 2; // "P" + the partner's ID, on an entry's owner cell
const QColor Red(255, 0, 0);

// Gives 0 for a row without IdRole, which matches no dog.
int idOf(const QTreeWidgetItem *row)
{
    return row->data(0, IdRole).toInt();
}

} // namespace

frmPsiVSoutezi::frmPsiVSoutezi(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmPsiVSoutezi"));
    setWindowTitle(QStringLiteral("Seznam psů v soutěži"));
    ui::makeSizable(this);
    m_dogs = ui::reportList(this, QStringLiteral("tvwDogs"), {QStringLiteral("Pes")});
    m_dogs->setHeaderHidden(true);
    m_entries =
        ui::reportList(this, QStringLiteral("lvwDogs1"), {QStringLiteral("Jméno"), QStringLiteral("Jméno majitele")});
    ui::makeSortable(m_entries);
    m_partnerPanel = new QWidget(this);
    m_partnerPanel->setObjectName(QStringLiteral("picSecondDog"));
    m_candidates = ui::reportList(m_partnerPanel, QStringLiteral("lvwDogs2"),
                                  {QStringLiteral("Jméno"), QStringLiteral("Jméno majitele")});
    ui::makeSortable(m_candidates);
    auto *panel = new QVBoxLayout(m_partnerPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel(QStringLiteral("Do páru"), m_partnerPanel));
    panel->addWidget(m_candidates);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ui::connectGuarded(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_dogs, 0, 0, 3, 1);
    grid->addWidget(m_entries, 0, 1);
    grid->addWidget(m_partnerPanel, 1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(0, 2);
    grid->setRowStretch(1, 1);

    // Only a top-level dog's tick counts; changes on child rows and on other columns are ignored.
    connect(m_dogs, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *dog, int column) {
        if (column == 0 && !dog->parent())
            dogTicked(dog);
    });
    // However the current entry changes (click, keys), the candidates follow it.
    ui::connectGuarded(m_entries, &QTreeWidget::currentItemChanged, this,
                       [this](QTreeWidgetItem *entry) { showCandidates(entry); });
    // Only a change in column 0, the tick, counts.
    connect(m_candidates, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *candidate, int column) {
        if (column == 0)
            partnerTicked(candidate);
    });

    resize(ui::twipsToPixels(9000, logicalDpiX()), ui::twipsToPixels(6585, logicalDpiY()));
    // Runs before the saved settings are applied, so a stored width still wins.
    ui::openWideEnough(m_entries);
    ui::LoadFormSettings(this);
    // Whatever height was restored, the dialog opens at the fixed height, but keeps the restored
    // width.
    resize(width(), ui::twipsToPixels(6585, logicalDpiY()));
    ui::guarded(this, [this] { InitCompetitionDogs(); });
}

void frmPsiVSoutezi::InitCompetitionDogs()
{
    m_competition = sharedState().EditCompetitionID;
    // Cleared here because dogTicked adds only dogs that have no entry yet.
    m_entries->clear();
    const std::optional<DbRow> competition =
        m_db.selectFirst(QStringLiteral("SELECT * FROM Souteze WHERE ID = ?"), {m_competition});
    QStringList headers = {QStringLiteral("Jméno"), QStringLiteral("Jméno majitele")};
    // One extra header per non-empty parameter name, so a competition with only NazevPar1 set
    // shows three columns.
    for (const char *parameter : {"NazevPar1", "NazevPar2"})
        if (competition && !competition->text(parameter).isEmpty())
            headers << competition->text(parameter);
    m_entries->setHeaderLabels(headers);
    // A missing competition counts as not a pair competition, and the partner panel stays hidden.
    m_pairs = competition && competition->flag("Parova");
    m_partnerPanel->setVisible(m_pairs);
    fillDogs();
}

// Every dog, ticked when registered; the ticked ones are the competition's entries.
void frmPsiVSoutezi::fillDogs()
{
    // Signals are blocked while filling, so setting the ticks fires no itemChanged; registered
    // dogs are passed to dogTicked by hand instead.
    const QSignalBlocker quiet(m_dogs);
    m_dogs->clear();
    const QList<DbRow> dogs = m_db.select(
        QStringLiteral("SELECT p.ID, p.Jmeno, p.ChovnaStanice, m.Jmeno AS Majitel, "
                       "EXISTS (SELECT 1 FROM Vazby_Souteze v WHERE v.ID_Souteze = ? AND v.ID_Psa = p.ID) AS Prihlasen "
                       "FROM Psi p LEFT JOIN Majitele m ON m.ID = p.MajitelID ORDER BY p.Jmeno COLLATE CZ, p.ID"),
        {m_competition});
    for (const DbRow &dog : dogs) {
        // Name and kennel are joined by a space, then trimmed, so a dog without a kennel shows no
        // trailing space.
        auto *row = new QTreeWidgetItem(m_dogs, {(dog.text("Jmeno") + u' ' + dog.text("ChovnaStanice")).trimmed()});
        row->setData(0, IdRole, dog.integer("ID"));
        row->setData(0, Qt::UserRole, dog.text("Majitel"));
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        row->setCheckState(0, dog.flag("Prihlasen") ? Qt::Checked : Qt::Unchecked);
        if (dog.flag("Prihlasen"))
            dogTicked(row);
    }
}

// A linear search over the entries, returning null when the dog has none.
QTreeWidgetItem *frmPsiVSoutezi::entryOf(int dogId) const
{
    for (int i = 0; i < m_entries->topLevelItemCount(); ++i)
        if (idOf(m_entries->topLevelItem(i)) == dogId)
            return m_entries->topLevelItem(i);
    return nullptr;
}

// A ticked dog joins the entries (its first child row follows its tick); an untick removes it.
void frmPsiVSoutezi::dogTicked(QTreeWidgetItem *dog)
{
    const bool ticked = dog->checkState(0) == Qt::Checked;
    if (QTreeWidgetItem *child = dog->child(0))
        child->setCheckState(0, dog->checkState(0));
    QTreeWidgetItem *entry = entryOf(idOf(dog));
    if (ticked && !entry) {
        // The entry copies the dog's label and the owner name stored under Qt::UserRole.
        entry = new ui::ListItem(m_entries, {dog->text(0), dog->data(0, Qt::UserRole).toString()});
        entry->setData(0, IdRole, idOf(dog));
    } else if (!ticked && entry) {
        delete entry; // the current entry moves on, and the candidates with it
        // If the candidates being shown belonged to the removed dog, they are rebuilt for
        // whichever entry is now current, or cleared when none is.
        if (idOf(dog) == m_candidatesOf)
            showCandidates(m_entries->currentItem());
    }
}

// The bitches of the dog's breeder, any breed, never the dog itself.
void frmPsiVSoutezi::showCandidates(QTreeWidgetItem *entry)
{
    // Blocked so that setting the restored tick does not run partnerTicked.
    const QSignalBlocker quiet(m_candidates);
    m_candidates->clear();
    // Reset first, so an early return leaves no stale owner for partnerTicked.
    m_candidatesOf = 0;
    if (!m_pairs || !entry)
        return;
    m_candidatesOf = idOf(entry);
    const std::optional<DbRow> dog =
        m_db.selectFirst(QStringLiteral("SELECT Chovatel FROM Psi WHERE ID = ?"), {idOf(entry)});
    if (!dog)
        return;
    // The stored partner key, if any, is compared with each candidate key to restore its tick.
    const QString partner = entry->data(1, PartnerRole).toString();
    for (const DbRow &bitch : m_db.select(QStringLiteral("SELECT ID, Jmeno, Chovatel FROM Psi "
                                                         "WHERE Chovatel = ? AND NOT PohlaviPes <> 0 AND ID <> ?"),
                                          {dog->text("Chovatel"), idOf(entry)})) {
        // Same shape as the stored partner key: "P" plus the ID, so bitch 17 gives "P17".
        const QString key = u'P' + QString::number(bitch.integer("ID"));
        auto *row = new ui::ListItem(m_candidates, {bitch.text("Jmeno"), bitch.text("Chovatel")});
        row->setData(0, Qt::UserRole, key);
        row->setIcon(0, ui::commandIcon(QStringLiteral("node-dog")));
        row->setForeground(0, Red);
        row->setForeground(1, Red);
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        row->setCheckState(0, key == partner ? Qt::Checked : Qt::Unchecked);
    }
}

// One partner per dog, recorded by the ticked row itself; unticking clears it.
void frmPsiVSoutezi::partnerTicked(QTreeWidgetItem *candidate)
{
    // The entry is looked up again because it may have been removed since the candidates were
    // shown.
    QTreeWidgetItem *entry = entryOf(m_candidatesOf);
    // Blocked so that unticking the other candidates does not run this method again.
    const QSignalBlocker quiet(m_candidates);
    if (!entry) {
        // With no entry to record it on, the tick is undone.
        candidate->setCheckState(0, Qt::Unchecked);
        return;
    }
    const bool ticked = candidate->checkState(0) == Qt::Checked;
    for (int i = 0; i < m_candidates->topLevelItemCount(); ++i)
        if (m_candidates->topLevelItem(i) != candidate)
            m_candidates->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    // The key is stored on column 1 of the entry; unticking stores an empty value, which accept()
    // reads as no partner.
    entry->setData(1, PartnerRole, ticked ? candidate->data(0, Qt::UserRole) : QVariant());
}

// The registrations are replaced together: each dog once, a partner only for pairs.
void frmPsiVSoutezi::accept()
{
    QList<int> registered;
    for (int i = 0; i < m_dogs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *dog = m_dogs->topLevelItem(i);
        if (dog->checkState(0) != Qt::Checked)
            continue;
        registered << idOf(dog);
        const QTreeWidgetItem *entry = entryOf(idOf(dog));
        const QString partner = entry ? entry->data(1, PartnerRole).toString() : QString();
        if (m_pairs && !partner.isEmpty())
            registered << partner.mid(1).toInt();
    }
    Transaction transaction(m_db);
    // All old links of this competition go first, so unticked dogs lose their registration.
    m_db.exec(QStringLiteral("DELETE FROM Vazby_Souteze WHERE ID_Souteze = ?"), {m_competition});
    // A dog that is both ticked and another dog's partner is written only once.
    QSet<int> written;
    for (int dogId : registered)
        if (!written.contains(dogId)) {
            written.insert(dogId);
            m_db.exec(QStringLiteral("INSERT INTO Vazby_Souteze (ID_Souteze, ID_Psa) VALUES (?, ?)"),
                      {m_competition, dogId});
        }
    transaction.commit();
    // The dialog closes only after the commit, so a failure leaves it open.
    QDialog::accept();
}

void frmPsiVSoutezi::done(int result)
{
    // Saved on OK and on Cancel alike.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
