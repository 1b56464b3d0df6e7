#include "fm_main.h"

#include "aboutpanel.h"
#include "apppaths.h"
#include "commands.h"
#include "currency.h"
#include "database.h"
#include "detailspane.h"
#include "dialogs.h"
#include "dogcard.h"
#include "helpers.h"
#include "linklabel.h"
#include "messages.h"
#include "ownerview.h"
#include "errorguard.h"
#include "formsettings.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "shell.h"
#include "showdata.h"
#include "showtree.h"
#include "statuspath.h"
#include "treeactions.h"
#include "treemenus.h"
#include "twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString Sys = QStringLiteral("Sys");
const QString SplitterKey = QStringLiteral("Splitters\\fm_main");

// The windows the command keys open; the dispatch reads nothing after them.
const QHash<QString, QString> &windowsByKey()
{
    static const QHash<QString, QString> windows = {
        {"TABLES:VYSTAVY", "frmVystavy"},
        {"TABLES:SOUTEZE", "fm_Souteze"},
        {"TABLES:VYSTAVOVATELE", "frmVystavovatele"},
        {"TABLES:PLATBY", "frmPrehledPlateb"},
        {"TABLES:OCENENI", "frmOceneni"},
        {"TABLES:RODICE", "frmParents"},
        {"TABLES:BARVY", "fm_Colors"},
        {"TABLES:TRIDY", "fm_classes"},
        {"EXPORT:KATALOG", "frmTiskKatalog"},
        {"EXPORT:SEZNAMPSU", "frmTiskSeznamuPsu"},
        {"EXPORT:DIPLOMY", "fmDiplom"},
        {"EXPORT:PREHLEDPLEMEN", "frmPrehledPlemen"},
        {"EXPORT:SEZNAMVYSTAVOVATELU", "frmTiskSeznamVystavovatelu"},
        {"EXPORT:POSUDKOVELISTY", "frmTiskPosudku"},
        {"EXPORT:POZVANKY", "frmTiskPozvanek"},
        {"EXPORT:PLATBY", "frmTiskPlateb"},
        {"SETTINGS", "fm_Settings"},
        {"TABLES:PSI", "fm_DogsList"},
        {"TABLES:PLEMENA", "fm_Plemena"},
        {"ADD:DOG", "fm_Dog"},
    };
    return windows;
}

// The nodes of the path from the top level down to `node`.
QList<QTreeWidgetItem *> pathTo(QTreeWidgetItem *node)
{
    QList<QTreeWidgetItem *> path;
    for (QTreeWidgetItem *step = node; step; step = step->parent())
        path.prepend(step);
    return path;
}

} // namespace

fm_main::fm_main(Database &db, const AppPaths &paths, QWidget *parent) : QMainWindow(parent), m_db(db), m_paths(paths)
{
    setObjectName(QStringLiteral("fm_main"));
    // Without its lock every change is refused: the caption says so for as long as it runs.
    setWindowTitle(db.isReadOnly() ? QStringLiteral("Tamlo (jen pro čtení)") : QStringLiteral("Tamlo"));
    resize(1000, 700);
    buildLayout();
    load();
}

void fm_main::buildLayout()
{
    m_commandBar = ui::buildCommandBar(this, QStringLiteral("STANDARD"), [this](const QString &key) { dispatch(key); });
    addToolBar(Qt::TopToolBarArea, m_commandBar);

    m_tree = new ShowTree(m_db, this);
    m_actions = new TreeActions(*this, *this, *m_tree, m_db);
    m_pane = new DetailsPane(m_db, this);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("vbuSplit"));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_pane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);

    statusBar()->setObjectName(QStringLiteral("sbMain"));
    m_statusPath = new StatusPath(statusBar());

    ui::connectGuarded(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { ShowNodeInfo(node); });
    ui::connectGuarded(m_tree, &QTreeWidget::itemCollapsed, this,
                       [this](QTreeWidgetItem *node) { ShowNodeInfo(node); });
    ui::connectGuarded(m_pane, &DetailsPane::historyBack, this, [this] { stepHistory(true); });
    ui::connectGuarded(m_pane, &DetailsPane::historyForward, this, [this] { stepHistory(false); });
    ui::connectGuarded(m_pane->dogCard(), &DogCard::dogWanted, this, [this](const QString &key) { goToDog(key); });
    wirePaneLinks();
    connect(m_pane->aboutPanel(), &AboutPanel::hoverText, m_statusPath, &StatusPath::showText);
    connect(m_pane->aboutPanel(), &AboutPanel::mailWanted, this, [](const QUrl &mail) { ui::Shell::open(mail); });
}

// The start-up sequence; after the database is open every step goes on past
// a failing one.
void fm_main::load()
{
    refreshCommandStates();
    sharedState().ShowClassesFlag = ReadRegistryFlag(Sys, QStringLiteral("ShowClasses"));
    tolerateDbError([this] { ensureShowExists(m_db); });
    ui::LoadFormSettings(this);
    restoreSplitter();
    sharedState().fillClassTables();
    // Known before the first build, so the nodes expanded last time are expanded again at start-up.
    sharedState().RememberTreeOption = !ReadRegistryValue(Sys, QStringLiteral("RememberTree")).isEmpty();
    tolerateDbError([this] { LoadData(); });
    restoreRememberedNode();
    tolerateDbError([this] { settleMainCurrency(m_db); });
}

void fm_main::restoreSplitter()
{
    const std::optional<int> left = ReadRegistryNumber(SplitterKey, QStringLiteral("Left"));
    if (!left || *left <= 0)
        return;
    const int pixels = ui::twipsToPixels(*left, logicalDpiX());
    m_splitter->setSizes({pixels, qMax(1, width() - pixels)});
}

void fm_main::restoreRememberedNode()
{
    const QString key = ReadRegistryValue(Sys, QStringLiteral("RememberTree"));
    // Class nodes are never selected again: the class level may be off now.
    if (key.isEmpty() || ShowTree::kindOfKey(key) == ShowTree::Kind::Class)
        return;
    if (QTreeWidgetItem *node = m_tree->nodeByKey(key))
        m_tree->selectNode(node);
}

// A window that is not part of the program yet is not offered.
void fm_main::refreshCommandStates()
{
    for (auto it = windowsByKey().cbegin(); it != windowsByKey().cend(); ++it)
        if (QAction *action = ui::commandAction(m_commandBar, it.key()))
            action->setEnabled(ui::Dialogs::isAvailable(it.value()));
    const QList<std::pair<QWidget *, const char *>> links = {
        {m_pane->dogCard()->link(QStringLiteral("lblEdit")), "fm_Dog"},
        {m_pane->dogCard()->link(QStringLiteral("lblNovaPlatba")), "frmPlatba"},
        {m_pane->dogCard()->link(QStringLiteral("lblSeznamPlateb")), "frmUhrady"},
        {m_pane->dogCard()->link(QStringLiteral("picEditMajitele")), "frmEditMan"},
        {m_pane->ownerView()->paymentsLink(), "frmUhrady"},
        {m_pane->findChild<QWidget *>(QStringLiteral("lblEditKruh")), "frmNazevKruhu"}};
    for (const auto &[link, window] : links)
        link->setEnabled(ui::Dialogs::isAvailable(QString::fromLatin1(window)));
}

// The selection survives a rebuild by its key. When its node is gone nothing
// is selected and the pane is cleared: the selection never moves on its own
// to a node the user did not pick.
void fm_main::LoadData()
{
    const QString selected = m_tree->selectedKey();
    m_tree->LoadData();
    if (selected.isEmpty())
        return;
    if (QTreeWidgetItem *node = m_tree->nodeByKey(selected))
        m_tree->selectNode(node);
    else
        clearSelection();
}

void fm_main::clearSelection()
{
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    clearPane();
}

// Nothing shown, so no path is painted either.
void fm_main::clearPane()
{
    m_pane->clear();
    paintAncestors(nullptr);
    m_statusPath->show({});
    sharedState().CurrentDogID = 0;
    sharedState().CurrentOwnerID = 0;
}

// Records the node in the history, shows its panel with figures read afresh,
// its title and icon, its path in the status bar and its ancestors painted.
void fm_main::ShowNodeInfo(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString key = ShowTree::keyOf(node);
    if (!m_navigating) {
        m_pane->history().record(key);
        m_pane->updateHistoryButtons();
    }
    const ShowTree::Kind kind = ShowTree::kindOf(node);
    if (kind != ShowTree::Kind::Dog)
        m_pane->setTitle(node->text(0), node->icon(0));
    if (kind == ShowTree::Kind::Class) {
        m_pane->showClass(ShowTree::idOf(node->parent()), ShowTree::classNumberOf(node));
    } else if (ShowTree::holdsBreeds(kind)) {
        m_pane->showRing(ShowTree::idOf(node));
    } else if (kind == ShowTree::Kind::Breed) {
        if (const auto breed = m_db.selectFirst(QStringLiteral("SELECT Nazev, NazevOrig FROM Plemena WHERE ID = ?"),
                                                {ShowTree::idOf(node)}))
            m_pane->setTitle(breed->text("Nazev") + QStringLiteral(" (") + breed->text("NazevOrig") + u')',
                             node->icon(0));
        m_pane->showBreed(ShowTree::idOf(node));
    } else if (kind == ShowTree::Kind::Dog) {
        showDog(node);
    }
    paintAncestors(node);
    m_statusPath->show(pathTo(node));
}

// The card names the dog and its owner for the links and dialogs that follow.
void fm_main::showDog(QTreeWidgetItem *node)
{
    const std::optional<QString> title = fillDogCard(ShowTree::idOf(node));
    if (!title)
        return; // gone behind the tree: the pane keeps what it showed
    m_pane->setTitle(*title, node->icon(0));
    SharedState &state = sharedState();
    state.CurrentDogID = ShowTree::idOf(node);
    state.CurrentOwnerID = m_pane->dogCard()->ownerId();
    state.IsSpecialBreedDog = ShowTree::breedIdOfDogNode(node) == SpecialBreedID;
    node->setForeground(0, m_pane->dogCard()->isMale() ? QColor(0, 0, 255) : QColor(255, 0, 0));
}

// A step shows the remembered node without selecting it; a node gone since is skipped.
void fm_main::stepHistory(bool back)
{
    NavigationHistory &history = m_pane->history();
    const QString key = back ? history.back() : history.forward();
    if (QTreeWidgetItem *node = key.isEmpty() ? nullptr : m_tree->nodeByKey(key)) {
        m_navigating = true;
        const auto done = qScopeGuard([this] { m_navigating = false; });
        ShowNodeInfo(node);
    }
    m_pane->updateHistoryButtons();
}

// The shown node's ancestors are painted green on light green; every other
// node but the dogs (which keep their own colours) goes back to black on white.
// Without a node, none is painted.
void fm_main::paintAncestors(QTreeWidgetItem *node)
{
    const auto paint = [](QTreeWidgetItem *each, const QColor &text, const QColor &back) {
        // Unchanged nodes are left alone: every change repaints and refreshes an open editor.
        if (each->foreground(0).color() != text)
            each->setForeground(0, text);
        if (each->background(0).color() != back)
            each->setBackground(0, back);
    };
    QSet<QTreeWidgetItem *> ancestors;
    for (QTreeWidgetItem *up = node ? node->parent() : nullptr; up; up = up->parent())
        ancestors.insert(up);
    // Dogs are never ancestors and keep their colours: only the branches are visited.
    for (QTreeWidgetItem *each : m_tree->branchNodes())
        paint(each, ancestors.contains(each) ? QColor(0, 144, 0) : QColor(0, 0, 0),
              ancestors.contains(each) ? QColor(192, 255, 192) : QColor(255, 255, 255));
}

void fm_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        activate();
    }
}

void fm_main::activate()
{
    SharedState &state = sharedState();
    state.ShowClassesFlag = ReadRegistryFlag(Sys, QStringLiteral("ShowClasses"));
    if (state.PaymentsOwnerID != 0) {
        // The owner's payments were listed: only the owner view is refreshed, for the owner it shows.
        state.PaymentsOwnerID = 0;
        if (m_pane->showsOwner())
            tolerateDbError([this] { m_pane->ownerView()->LoadOwnerDogs(); });
        return;
    }
    if (state.RefreshMainTree || state.TreeLayoutChanged) {
        tolerateDbError([this] { LoadData(); });
        state.RefreshMainTree = false;
        state.TreeLayoutChanged = false;
    }
    QTreeWidgetItem *node = m_tree->selectedNode();
    if (!node)
        return;
    m_tree->revealNode(node);
    tolerateDbError([&] { ShowNodeInfo(node); });
}

bool fm_main::openDialog(const QString &name)
{
    // A window that is not part of the program yet is never opened, not even by a key.
    if (!ui::Dialogs::isAvailable(name))
        return false;
    const std::optional<int> result = ui::Dialogs::run(name, this);
    return result.has_value();
}

bool fm_main::runDialog(const QString &name)
{
    if (!openDialog(name))
        return false;
    activate();
    return true;
}

void fm_main::showSelectedNode()
{
    if (QTreeWidgetItem *node = m_tree->selectedNode())
        ShowNodeInfo(node);
    else
        clearPane();
}

// The bars and the status bar offer no menu: Qt's would let the user hide the command bar.
QMenu *fm_main::createPopupMenu()
{
    return nullptr;
}

// Every dialog the window opens is followed by the refresh.
void fm_main::dispatch(const QString &key)
{
    bool opened = false;
    if (key == u"ADD:CIRCLE")
        m_actions->AddRing();
    else if (key == u"ADD:DOG")
        m_actions->AddDog();
    else if (key == u"TABLES:PLEMENA")
        opened = openBreedList();
    else if (key == u"TABLES:PSI")
        opened = openDogList();
    else if (key == u"HELP:GENERAL")
        openHelp();
    else if (key == u"HELP:ABOUT")
        m_pane->showAbout();
    else if (windowsByKey().contains(key))
        opened = openDialog(windowsByKey().value(key));
    // Any other key is a drop-down button, which only opens its bar.
    if (opened)
        activate();
}

bool fm_main::openBreedList()
{
    if (!openDialog(QStringLiteral("fm_Plemena")))
        return false;
    const SharedState &state = sharedState();
    if (state.BreedsChanged)
        LoadData();
    if (state.GotoBreedID >= 1) {
        m_tree->setFocus();
        if (QTreeWidgetItem *node = m_tree->breedNode(state.GotoBreedID)) {
            m_tree->selectNode(node);
            ShowNodeInfo(node);
        }
    }
    return true;
}

bool fm_main::openDogList()
{
    if (!openDialog(QStringLiteral("fm_DogsList")))
        return false;
    if (sharedState().DogChosenInList) {
        m_tree->setFocus();
        if (QTreeWidgetItem *node = m_tree->selectedNode())
            ShowNodeInfo(node);
    }
    return true;
}

void fm_main::openHelp()
{
    const QString help = m_paths.helpFile();
    ui::Shell::openFile(help, this,
                        {windowTitle(), QStringLiteral("Nápovědu %1 se nepodařilo otevřít.").arg(quotedPath(help))});
}

void fm_main::closeEvent(QCloseEvent *event)
{
    ui::SaveFormSettings(this);
    saveSplitter();
    saveTreeState();
    QString error;
    if (!settings::flush(&error))
        ui::Messages::error(this, {}, error);
    QMainWindow::closeEvent(event);
}

void fm_main::saveSplitter()
{
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.isEmpty())
        return;
    const int twips = qBound(0, qRound(ui::pixelsToTwips(sizes.first(), logicalDpiX())), 32767);
    WriteRegistryValue(SplitterKey, QStringLiteral("Left"), QString::number(twips));
}

void fm_main::saveTreeState()
{
    if (!sharedState().RememberTreeOption) {
        WriteRegistryValue(Sys, QStringLiteral("RememberTree"), QString());
        return;
    }
    if (const QString selected = m_tree->selectedKey(); !selected.isEmpty())
        WriteRegistryValue(Sys, QStringLiteral("RememberTree"), selected);
    WriteRegistryValue(Sys, QStringLiteral("ExpandedItems"), m_tree->expandedKeys().join(u'|'));
}
