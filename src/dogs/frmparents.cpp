/*
 * Lists the distinct sire and dam names from Psi, filtered by three exclusive toolbar buttons, and
 * on a right click offers that parent's offspring. Picking one selects the dog in the show tree
 * and closes the window. Each list row carries its column name, so ShowOffspringMenu knows whether
 * to query Otec or Matka.
 */
#include "frmparents.h"

#include "commands.h"
#include "database.h"
#include "errorguard.h"
#include "formsettings.h"
#include "popupmenu.h"
#include "reportlist.h"
#include "showtree.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QColor Sire(0, 0, 255);
const QColor Dam(255, 0, 0);

} // namespace

frmParents::frmParents(Database &db, ShowTree &tree, QWidget *parent) : QDialog(parent), m_db(db), m_tree(tree)
{
    setObjectName(QStringLiteral("frmParents"));
    setWindowTitle(QStringLiteral("Rodiče"));
    ui::makeSizable(this);
    auto *bar = new QToolBar(this);
    // The group makes the three buttons exclusive, and any trigger rebuilds the list.
    auto *group = new QActionGroup(bar);
    const auto button = [&](const char *key, const char *caption) {
        QAction *action = bar->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(key));
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    m_both = button("Add", "Obojí");
    m_sires = button("Edit", "Psi");
    m_dams = button("Remove", "Feny");
    m_both->setChecked(true);
    m_list = ui::reportList(this, QStringLiteral("lvwList"), {QStringLiteral("Jméno")});
    // Right clicks are caught on the viewport, where the list's mouse events arrive, and handled
    // in eventFilter.
    m_list->viewport()->installEventFilter(this);
    auto *close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("cmdOK"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *list = new QHBoxLayout;
    list->addWidget(m_list, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(close);
    buttons->addStretch(1);
    list->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(list, 1);
    ui::connectGuarded(group, &QActionGroup::triggered, this, [this] { FilterParentList(); });
    resize(420, 480);
    ui::LoadFormSettings(this);
    ui::guarded(this, [this] { FilterParentList(); });
}

void frmParents::addParents(const QString &column, const QColor &colour)
{
    // The column is one of two fixed names, never text from the user.
    for (const DbRow &row : m_db.select(QStringLiteral("SELECT DISTINCT %1 AS Name FROM Psi WHERE %1 <> '' "
                                                      "ORDER BY %1 COLLATE CZ")
                                            .arg(column))) {
        // One row per distinct non-blank name in that column.
        auto *item = new QTreeWidgetItem(m_list, {row.text("Name")});
        item->setForeground(0, colour);
        item->setIcon(0, ui::commandIcon(QStringLiteral("node-dog")));
        // The column name stored here decides which column ShowOffspringMenu searches.
        item->setData(0, Qt::UserRole + 1, column);
    }
}

// Sires in blue first, then dams in red; a name that is both is listed twice.
void frmParents::FilterParentList()
{
    // The list is cleared first, so each switch rebuilds it from the database.
    m_list->clear();
    if (m_both->isChecked() || m_sires->isChecked())
        addParents(QStringLiteral("Otec"), Sire);
    if (m_both->isChecked() || m_dams->isChecked())
        addParents(QStringLiteral("Matka"), Dam);
}

// The offspring of the selected name; the one chosen is selected in the tree
// (when the tree shows it) and the list closes.
void frmParents::ShowOffspringMenu()
{
    const QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return;
    // Any stored value but Matka queries Otec, so only these two fixed names reach the SQL text.
    const QString column = row->data(0, Qt::UserRole + 1).toString() == u"Matka" ? QStringLiteral("Matka")
                                                                                 : QStringLiteral("Otec");
    QList<ui::MenuItem> dogs;
    for (const DbRow &dog : m_db.select(
             QStringLiteral("SELECT ID, Jmeno FROM Psi WHERE %1 = ? ORDER BY Jmeno COLLATE CZ, ID").arg(column),
             {row->text(0)}))
        dogs << ui::MenuItem::action(dog.integer("ID"), dog.text("Jmeno"));
    // Each menu item's number is the dog's ID; a result of 0 or less means no choice.
    const int chosen = ui::PopupMenus::exec(this, dogs, QCursor::pos());
    if (chosen <= 0)
        return;
    // A dog the tree has no node for is not selected, but the window still closes.
    if (QTreeWidgetItem *node = m_tree.dogNode(chosen))
        m_tree.selectNode(node);
    accept();
    // Focus moves to the tree once the window has closed.
    m_tree.setFocus();
}

void frmParents::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}

bool frmParents::eventFilter(QObject *watched, QEvent *event)
{
    // Only a right-button release with a current item opens the menu, and the event is still
    // passed on to QDialog afterwards.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && m_list->currentItem())
        ui::guarded(this, [this] { ShowOffspringMenu(); });
    return QDialog::eventFilter(watched, event);
}
