/*
 * Lists classes 1 to 10 with their dog counts and lets the user rename them in place. The names
 * live in sharedState().ClassNames, indexed by class number, not in the database; the database
 * only gives the counts. renamed writes the new name there and sets RefreshMainTree, which the
 * constructor clears at each opening. The Add and Remove buttons are shown but disabled.
 */
#include "fm_classes.h"

#include "commands.h"
#include "database.h"
#include "errorguard.h"
#include "formsettings.h"
#include "inplacerename.h"
#include "messages.h"
#include "reportlist.h"
#include "sharedstate.h"
#include "twips.h"

#include <QAction>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// The loop runs n from 1 to 10, so ClassNames[0] is never read here.
constexpr int ListedClasses = 10;
// Holds the class number, while Qt::UserRole holds the "C" + number key.
constexpr int ClassRole = Qt::UserRole + 1;
const QString Caption = QStringLiteral("Třídy");
const QString Unused = QStringLiteral("-nepoužito-");

} // namespace

fm_classes::fm_classes(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("fm_classes"));
    setWindowTitle(Caption);
    ui::makeSizable(this);
    // Cleared at each opening, so it reports only renames made during this opening.
    sharedState().RefreshMainTree = false;

    // The list always shows the ten classes: nothing to add or delete.
    QToolBar *bar = ui::windowToolBar(this, QStringLiteral("tbrPlemena"));
    ui::addWindowButton(bar, QStringLiteral("Add"), QStringLiteral("Přidat"), QStringLiteral("add"))->setEnabled(false);
    QAction *rename =
        ui::addWindowButton(bar, QStringLiteral("Edit"), QStringLiteral("Přejmenovat"), QStringLiteral("edit"));
    ui::addWindowButton(bar, QStringLiteral("Remove"), QStringLiteral("Smazat"), QStringLiteral("delete"))
        ->setEnabled(false);
    m_list = ui::reportList(this, QStringLiteral("lvwClasses"),
                            {QStringLiteral("Název třídy"), QStringLiteral("Počet psů")});
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    ui::InPlaceRename::Hooks hooks;
    hooks.finished = [this](QTreeWidgetItem *row, const QString &text) { renamed(row, text); };
    hooks.cancelled = [this](QTreeWidgetItem *) { refuseEmpty(); };
    m_rename = new ui::InPlaceRename(m_list, 0, hooks);
    // Starts an edit on the current row; does nothing when there is none.
    connect(rename, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *row = m_list->currentItem())
            m_rename->start(row);
    });

    ui::addEscapeButton(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_list, 1);
    resize(ui::twipsToPixels(7200, logicalDpiX()), ui::twipsToPixels(5265, logicalDpiY()));
    ui::LoadFormSettings(this);
    ui::guarded(this, [this] { fill(); });
}

// One row per class at its own position, a class without a name as unused.
// The special breed has classes of its own: its dogs are not counted here.
void fm_classes::fill()
{
    m_list->clear();
    const SharedState &state = sharedState();
    for (int n = 1; n <= ListedClasses; ++n) {
        auto *row = new QTreeWidgetItem(m_list);
        row->setData(0, Qt::UserRole, u'C' + QString::number(n));
        row->setData(0, ClassRole, n);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        // A class without a name shows Unused, with no icon and an empty count. It stays editable,
        // so it can be given a name here.
        if (state.ClassNames[n].isEmpty()) {
            row->setText(0, Unused);
            continue;
        }
        row->setText(0, state.ClassNames[n]);
        row->setIcon(0, ui::commandIcon(QStringLiteral("node-class")));
        // Dogs of SpecialBreedID are left out of the count.
        row->setText(
            1, QString::number(m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE Trida = ? AND PlemenoID <> ?"),
                                          {n, SpecialBreedID})));
    }
}

void fm_classes::renamed(QTreeWidgetItem *row, const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        refuseEmpty();
        return;
    }
    // The class number comes from ClassRole; for example, the third row writes ClassNames[3]. The
    // count cell is not updated.
    sharedState().ClassNames[row->data(0, ClassRole).toInt()] = name;
    sharedState().RefreshMainTree = true;
    row->setText(0, name);
}

void fm_classes::refuseEmpty()
{
    // Only the message is shown; the row keeps the text it had.
    ui::Messages::error(this, Caption, QStringLiteral("Název musí být zadán!"));
}

void fm_classes::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
