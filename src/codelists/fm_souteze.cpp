/*
 * Lists the competitions from the Souteze table with their price and registered-dog count, and
 * drives the editors through the shared EditCompetitionID. Each action stores an ID there, runs
 * the named dialog modally, then rebuilds the whole list from the database and reselects the row
 * by its name. Deleting is refused while dogs are registered; otherwise the links and the record
 * are removed in one transaction. The Logged button stays off until a row is current and the
 * registered-dogs dialog is available.
 */
#include "fm_souteze.h"

#include "commands.h"
#include "database.h"
#include "dialogs.h"
#include "errorguard.h"
#include "formsettings.h"
#include "helpers.h"
#include "listsort.h"
#include "messages.h"
#include "recorduses.h"
#include "reportlist.h"
#include "sharedstate.h"
#include "twips.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString Caption = QStringLiteral("Soutěže");
// Kept apart from Qt::UserRole, which holds the row's text key, so the plain integer ID is read
// back without parsing.
constexpr int IdRole = Qt::UserRole + 1;
constexpr int NameTwips = 2540; // the narrowest the name column gives way to

// A row filled without IdRole yields 0, since an empty QVariant converts to 0.
int competitionOf(const QTreeWidgetItem *row)
{
    return row->data(0, IdRole).toInt();
}

// Picks the wording by count: 1 takes one form, 2 to 4 another, anything else a third, so 3 gives
// the "psi" sentence and 5 the "psů" one. It is only called with a count above zero.
QString refusal(int dogs)
{
    const QString prefix = QStringLiteral("Soutěž nelze odstranit, ");
    if (dogs == 1)
        return prefix + QStringLiteral("je v ní přihlášen 1 pes.");
    if (dogs >= 2 && dogs <= 4)
        return prefix + QStringLiteral("jsou v ní přihlášeni %1 psi.").arg(dogs);
    return prefix + QStringLiteral("je v ní přihlášeno %1 psů.").arg(dogs);
}

} // namespace

fm_Souteze::fm_Souteze(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("fm_Souteze"));
    setWindowTitle(Caption);
    ui::makeSizable(this);
    QToolBar *bar = ui::windowToolBar(this, QStringLiteral("tbrSouteze"));
    // Every toolbar button is wired through connectGuarded; the action is returned so the Logged
    // one can be kept and enabled later.
    const auto button = [this, bar](const QString &key, const QString &text, const QString &icon, auto handler) {
        QAction *action = ui::addWindowButton(bar, key, text, icon);
        ui::connectGuarded(action, &QAction::triggered, this, handler);
        return action;
    };
    button(QStringLiteral("Add"), QStringLiteral("Přidat"), QStringLiteral("add"), [this] { addCompetition(); });
    button(QStringLiteral("Edit"), QStringLiteral("Upravit"), QStringLiteral("edit"), [this] { editCompetition(); });
    button(QStringLiteral("Remove"), QStringLiteral("Smazat"), QStringLiteral("delete"),
           [this] { DeleteCompetition(); });
    bar->addSeparator();
    m_logged = button(QStringLiteral("Logged"), QStringLiteral("Přihlášení"), QStringLiteral("dog"),
                      [this] { showRegisteredDogs(); });
    m_logged->setEnabled(false);

    // A long name gives way, so that the price and the count stay in sight.
    m_list = ui::reportList(this, QStringLiteral("lvwSouteze"),
                            {QStringLiteral("Název soutěže"), QStringLiteral("Cena"), QStringLiteral("Přihlášeno psů")},
                            {NameTwips}, {0});
    ui::makeSortable(m_list);
    m_list->installEventFilter(this);
    ui::connectGuarded(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editCompetition(); });
    // A clicked row is always current, so only the dialog's availability decides here.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this] { m_logged->setEnabled(ui::Dialogs::isAvailable(QStringLiteral("frmPsiVSoutezi"))); });

    ui::addEscapeButton(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    resize(ui::twipsToPixels(9810, logicalDpiX()), ui::twipsToPixels(7635, logicalDpiY()));
    ui::LoadFormSettings(this);
    // The first fill runs guarded and after the saved settings are applied.
    ui::guarded(this, [this] { FillCompetitionList(); });
}

void fm_Souteze::FillCompetitionList()
{
    // The list is rebuilt from scratch, so any row pointer taken before this call is dangling
    // afterwards.
    m_list->clear();
    for (const DbRow &competition : m_db.select(QStringLiteral("SELECT ID, Nazev, Cena FROM Souteze ORDER BY ID"))) {
        const int id = competition.integer("ID");
        auto *row = new ui::ListItem(m_list);
        row->setText(0, competition.text("Nazev"));
        row->setText(1, QString::number(competition.integer("Cena")));
        // One count query per competition.
        row->setText(2, QString::number(dogsInCompetition(m_db, id)));
        // The text key is "C" plus the ID, so competition 12 gets "C12".
        row->setData(0, Qt::UserRole, u'C' + QString::number(id));
        row->setData(0, IdRole, id);
        row->setIcon(0, ui::commandIcon(QStringLiteral("competitions")));
    }
    // An empty table leaves no current row, which keeps Logged disabled below.
    if (QTreeWidgetItem *first = m_list->topLevelItem(0))
        m_list->setCurrentItem(first);
    m_logged->setEnabled(m_list->currentItem() && ui::Dialogs::isAvailable(QStringLiteral("frmPsiVSoutezi")));
}

void fm_Souteze::addCompetition()
{
    // Zero stands for a new competition, where editing stores the row's ID. After the modal editor
    // closes the list is refilled and the first row ends up selected.
    sharedState().EditCompetitionID = 0;
    ui::Dialogs::run(QStringLiteral("frmSoutez"), this);
    FillCompetitionList();
}

void fm_Souteze::editCompetition()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    // Taken before the refill, because clear() deletes this row.
    const QString name = row->text(0);
    sharedState().EditCompetitionID = competitionOf(row);
    ui::Dialogs::run(QStringLiteral("frmSoutez"), this);
    FillCompetitionList();
    selectByName(name);
}

void fm_Souteze::showRegisteredDogs()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    const QString name = row->text(0);
    // The refill afterwards updates the count column with whatever registrations the dialog
    // changed.
    sharedState().EditCompetitionID = competitionOf(row);
    ui::Dialogs::run(QStringLiteral("frmPsiVSoutezi"), this);
    FillCompetitionList();
    selectByName(name);
}

// A renamed competition is not found: the first row stays selected.
void fm_Souteze::selectByName(const QString &name)
{
    const QList<QTreeWidgetItem *> found = m_list->findItems(name, Qt::MatchExactly, 0);
    if (found.isEmpty())
        return;
    m_list->setCurrentItem(found.first());
    m_list->scrollToItem(found.first());
}

// Decided on a fresh count, so a dog registered meanwhile still blocks it.
void fm_Souteze::DeleteCompetition()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    // The ID is read before the row is deleted further down.
    const int id = competitionOf(row);
    if (const int dogs = dogsInCompetition(m_db, id); dogs > 0) {
        ui::Messages::information(this, Caption, refusal(dogs));
        return;
    }
    if (ui::Messages::question(this, Caption, QStringLiteral("Určitě chcete odstranit soutěž %1?").arg(row->text(0)),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    sharedState().EditCompetitionID = id;
    Transaction transaction(m_db);
    // Links first, then the record, committed together.
    m_db.exec(QStringLiteral("DELETE FROM Vazby_Souteze WHERE ID_Souteze = ?"), {id});
    m_db.deleteById(QStringLiteral("Souteze"), id);
    transaction.commit();
    // Removes the row from the list without a refill, so the other rows keep their order and
    // selection state.
    delete row;
    // After the deletion a current row alone is not enough; it must also be selected.
    m_logged->setEnabled(m_list->currentItem() && m_list->currentItem()->isSelected() &&
                         ui::Dialogs::isAvailable(QStringLiteral("frmPsiVSoutezi")));
}

void fm_Souteze::done(int result)
{
    // Runs for accept, reject and Escape alike, since all of them end in done().
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool fm_Souteze::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on the list is consumed and runs the guarded deletion; every other event goes on to
    // the base filter.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ui::guarded(this, [this] { DeleteCompetition(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
