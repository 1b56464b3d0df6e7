#include "childbench.h"

#include "apppaths.h"
#include "database.h"
#include "detailspane.h"
#include "dialogregistry.h"
#include "dialogs.h"
#include "dogcard.h"
#include "fm_main.h"
#include "linklabel.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showgenerator.h"
#include "showtree.h"
#include "sqlitefloor.h"
#include "startup.h"
#include "templates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QWindow>

#include <cstdio>
#include <stdexcept>

namespace tamlo::bench {

namespace {

// Lets the window lay itself out and paint what changed, as it would before the user sees it.
void settle()
{
    QCoreApplication::processEvents();
}

// Until the window is on screen with its tree built, as a user first sees it.
void waitUntilTreeShown(fm_main &window)
{
    QElapsedTimer waited;
    waited.start();
    const auto shown = [&window] {
        const QWindow *handle = window.windowHandle();
        return handle && handle->isExposed() && window.tree()->topLevelItemCount() > 0;
    };
    while (!shown()) {
        if (waited.elapsed() > 60000)
            throw std::runtime_error("the main window never showed its tree");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    settle();
}

std::unique_ptr<Database> openDatabase(const AppPaths &paths)
{
    std::unique_ptr<Database> db = openShowDatabase(paths);
    if (!db)
        throw DbError(QStringLiteral("cannot open ") + paths.database());
    return db;
}

// A left click as the mouse gives it: press and release over the middle of the widget.
void click(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace

void progress(const QString &text)
{
    std::fprintf(stderr, "tamlo-bench: %s\n", qPrintable(text));
}

ChildBench::ChildBench(ChildOptions options) : m_options(std::move(options)) {}

ChildBench::~ChildBench()
{
    ui::Dialogs::unregisterAll();
}

QList<Figure> ChildBench::run()
{
    measureStartUp();
    measureLoadData();
    measureNodes();
    measureLists();
    measureNumbering();
    measureDocuments();
    addPeakMemory();
    return m_figures;
}

namespace {

// Floor of the tree: every dog with its breed and ring, in the tree's order, in one query.
const QString TreeFloorQuery = QStringLiteral(
    "SELECT k.ID, k.Nazev, b.ID, b.Nazev, b.NazevOrig, p.ID, p.Jmeno, p.Cislo, p.PohlaviPes, p.Trida "
    "FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID LEFT JOIN Kruhy k ON k.ID = b.ID_Kruhu "
    "ORDER BY k.Nazev COLLATE CZ, k.ID, b.Nazev COLLATE CZ, b.ID, p.PohlaviPes DESC, p.Trida, p.Jmeno COLLATE CZ, "
    "p.ID");

} // namespace

// Both start-ups run before the show's own connection opens, so each is alone in the process.
void ChildBench::measureStartUp()
{
    progress(QStringLiteral("start-up"));
    const auto [empty, show] = measureByTurns(m_options.runs, startUp(m_options.emptyDb), startUp(m_options.showDb));
    openShow();
    m_treeFloor = measure(m_options.runs, floor(TreeFloorQuery));
    add(QStringLiteral("startup.empty"), QStringLiteral("Start-up to the tree shown, empty database"), empty, {});
    add(QStringLiteral("startup.show"), QStringLiteral("Start-up to the tree shown, generated show"), show, {});
    // The first runs differ by the process's own first-time costs, not by the show: no first figure.
    add(QStringLiteral("startup.difference"), QStringLiteral("Start-up, generated show minus empty database"),
        {None, show.median - empty.median}, m_treeFloor);
}

// What main() does, from opening the database to the tree on screen; the
// window and its database go again after each run.
Steps ChildBench::startUp(const QString &dbPath)
{
    const auto paths = std::make_shared<AppPaths>(QFileInfo(dbPath).absolutePath());
    const auto db = std::make_shared<std::unique_ptr<Database>>();
    const auto window = std::make_shared<std::unique_ptr<fm_main>>();
    return {[] { resetSharedState(); },
            [=] {
                installTemplates(*paths);
                *db = openDatabase(*paths);
                *window = std::make_unique<fm_main>(**db, *paths);
                registerDialogs(**window, **db);
                (*window)->show();
                waitUntilTreeShown(**window);
            },
            [=] {
                ui::Dialogs::unregisterAll();
                window->reset();
                db->reset();
            }};
}

// The window every later figure is measured in, on the show's one connection.
void ChildBench::openShow()
{
    const QStringList before = QSqlDatabase::connectionNames();
    m_paths = std::make_unique<AppPaths>(QFileInfo(m_options.showDb).absolutePath());
    resetSharedState();
    m_db = openDatabase(*m_paths);
    m_raw = newConnectionHandle(before);
    m_window = std::make_unique<fm_main>(*m_db, *m_paths);
    registerDialogs(*m_window, *m_db);
    m_window->show();
    waitUntilTreeShown(*m_window);
}

Steps ChildBench::floor(const QString &sql, const QList<qint64> &params) const
{
    return {{}, [=, raw = m_raw] { stepAll(raw, sql, params); }, {}};
}

void ChildBench::add(const QString &key, const QString &label, const Timing &timing, std::optional<Timing> floor)
{
    m_figures.append({key, label, QStringLiteral("ms"), timing.first, timing.median, floor ? floor->median : None});
}

// The figure and its floor by turns, so that other work on the machine weighs on both alike.
void ChildBench::compare(const QString &key, const QString &label, const Steps &figure, const Steps &floor)
{
    const auto [timing, floorTiming] = measureByTurns(m_options.runs, figure, floor);
    add(key, label, timing, floorTiming);
}

QTreeWidgetItem *ChildBench::node(const QString &key) const
{
    QTreeWidgetItem *found = m_window->tree()->nodeByKey(key);
    if (!found)
        throw std::runtime_error(("the show tree has no node " + key).toStdString());
    return found;
}

int ChildBench::scalar(const QString &sql, const QVariantList &params) const
{
    return m_db->scalar(sql, params).toInt();
}

void ChildBench::measureLoadData()
{
    progress(QStringLiteral("LoadData"));
    for (const bool classes : {false, true}) {
        showClassLevel(classes);
        const Steps loading{{},
                            [this] {
                                m_window->LoadData();
                                settle();
                            },
                            {}};
        // Floor: the tree's rows, TreeFloorQuery; the class nodes are a few per breed.
        compare(classes ? QStringLiteral("loaddata.classes") : QStringLiteral("loaddata"),
                classes ? QStringLiteral("LoadData, class level on") : QStringLiteral("LoadData, class level off"),
                loading, floor(TreeFloorQuery));
    }
    showClassLevel(false);
}

// As the settings window leaves it: the option stored and the layout marked
// changed; the refresh after the dialog reads the option and rebuilds.
void ChildBench::showClassLevel(bool on)
{
    WriteRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowClasses"), on);
    sharedState().TreeLayoutChanged = true;
    m_window->activate();
    settle();
}

void ChildBench::measureNodes()
{
    progress(QStringLiteral("ShowNodeInfo"));
    measureDogCard();
    measureRing();
    measureBreed();
    measureOwnerView();
}

// The dog in the middle of the tree.
void ChildBench::measureDogCard()
{
    QList<QTreeWidgetItem *> dogs;
    for (QTreeWidgetItem *each : m_window->tree()->nodesInCreationOrder())
        if (ShowTree::kindOf(each) == ShowTree::Kind::Dog)
            dogs << each;
    if (dogs.isEmpty())
        throw std::runtime_error("the show tree holds no dogs");
    const int dogId = ShowTree::idOf(dogs.at(dogs.size() / 2));
    // Floor of the dog card: the dog, its breed, owner, show fee table, competitions, awards, payments and the
    // owner's other dogs in one row (the code lists of a few rows left out).
    const QString dogCardFloorQuery = QStringLiteral(
        "SELECT p.*, b.Nazev, b.NazevOrig, m.*, v.*, "
        "(SELECT SUM(s.Cena) FROM Souteze s WHERE s.ID IN "
        " (SELECT z.ID_Souteze FROM Vazby_Souteze z WHERE z.ID_Psa = p.ID)) AS CompetitionFees, "
        "(SELECT SUM(u.Kc) FROM Uhrady u WHERE u.ID_Psa = p.ID) AS Paid, "
        "(SELECT group_concat(a.IDOceneni) FROM PsiOceneni a WHERE a.IDPsa = p.ID) AS Awards, "
        "(SELECT group_concat(z.ID_Souteze) FROM Vazby_Souteze z WHERE z.ID_Psa = p.ID) AS Competitions, "
        "(SELECT group_concat(q.ID || ' ' || q.Jmeno || ' ' || q.ChovnaStanice, '|') FROM Psi q "
        " WHERE q.MajitelID = p.MajitelID) AS OwnerDogs "
        "FROM Psi p LEFT JOIN Plemena b ON b.ID = p.PlemenoID LEFT JOIN Majitele m ON m.ID = p.MajitelID "
        "LEFT JOIN PsiVeVystavach e ON e.PesID = p.ID LEFT JOIN Vystavy v ON v.ID = e.VystavaID WHERE p.ID = ?1");
    compare(QStringLiteral("node.dog"), QStringLiteral("ShowNodeInfo, dog card"), showNode(ShowTree::dogKey(dogId)),
            floor(dogCardFloorQuery, {dogId}));
}

void ChildBench::measureRing()
{
    const int ringId = scalar(QStringLiteral("SELECT b.ID_Kruhu FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID "
                                             "WHERE b.ID_Kruhu <> 0 GROUP BY b.ID_Kruhu "
                                             "ORDER BY COUNT(*) DESC, b.ID_Kruhu LIMIT 1"));
    // Floor of the ring panel: its five counts in one row.
    const QString ringFloorQuery =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM Plemena WHERE ID_Kruhu = ?1 AND Pouzivat <> 0), "
                       "(SELECT COUNT(*) FROM Plemena WHERE ID_Kruhu = ?1), (SELECT COUNT(*) FROM Plemena), "
                       "(SELECT COUNT(*) FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID WHERE b.ID_Kruhu = ?1), "
                       "(SELECT COUNT(*) FROM Psi)");
    compare(QStringLiteral("node.ring"), QStringLiteral("ShowNodeInfo, ring with the most dogs"),
            showNode(ShowTree::ringKey(ringId)), floor(ringFloorQuery, {ringId}));
}

void ChildBench::measureBreed()
{
    const int breedId = scalar(
        QStringLiteral("SELECT PlemenoID FROM Psi GROUP BY PlemenoID ORDER BY COUNT(*) DESC, PlemenoID LIMIT 1"));
    // Floor of the breed panel: its names, FCI group and counts in one row.
    const QString breedFloorQuery =
        QStringLiteral("SELECT b.Nazev, b.NazevOrig, b.FCI, (SELECT COUNT(*) FROM Psi WHERE PlemenoID = ?1), "
                       "(SELECT COUNT(*) FROM Psi) FROM Plemena b WHERE b.ID = ?1");
    compare(QStringLiteral("node.breed"), QStringLiteral("ShowNodeInfo, breed with the most dogs"),
            showNode(ShowTree::breedKey(breedId)), floor(breedFloorQuery, {breedId}));
}

void ChildBench::measureOwnerView()
{
    const int ownerId = tools::BusyOwnerID;
    const int ownerDogs = scalar(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE MajitelID = ?"), {ownerId});
    // Floor of the owner view: the owner with each dog's show fee table, competitions and payments, a row a dog.
    const QString ownerViewFloorQuery = QStringLiteral(
        "SELECT m.*, p.ID, p.Jmeno, p.PohlaviPes, p.PrvniUzaverka, p.PrvniPes, p.Poznamka, p.Trida, p.PlemenoID, "
        "v.*, (SELECT group_concat(s.Nazev, ', ') FROM Vazby_Souteze z JOIN Souteze s ON s.ID = z.ID_Souteze "
        " WHERE z.ID_Psa = p.ID) AS Competitions, "
        "(SELECT SUM(s.Cena) FROM Souteze s WHERE s.ID IN "
        " (SELECT z.ID_Souteze FROM Vazby_Souteze z WHERE z.ID_Psa = p.ID)) AS CompetitionFees, "
        "(SELECT SUM(u.Kc) FROM Uhrady u WHERE u.ID_Psa = p.ID) AS Paid "
        "FROM Majitele m JOIN Psi p ON p.MajitelID = m.ID "
        "LEFT JOIN PsiVeVystavach e ON e.PesID = p.ID LEFT JOIN Vystavy v ON v.ID = e.VystavaID "
        "WHERE m.ID = ?1 ORDER BY p.Jmeno COLLATE CZ, p.ID");
    compare(QStringLiteral("node.owner"), QStringLiteral("Owner view, owner with %1 dogs").arg(ownerDogs),
            showOwnerView(ownerId), floor(ownerViewFloorQuery, {ownerId}));
}

// A click on a node: selected first, then shown. Another node is shown before
// each run, so every run repaints the ancestors and fills the panel afresh.
Steps ChildBench::showNode(const QString &key)
{
    QTreeWidgetItem *target = node(key);
    QTreeWidgetItem *other = node(ShowTree::RootKey);
    fm_main *window = m_window.get();
    return {[=] {
                window->ShowNodeInfo(other);
                window->tree()->selectNode(target);
                settle();
            },
            [=] {
                window->ShowNodeInfo(target);
                settle();
            },
            {}};
}

// The owner's name on the card of one of its dogs, clicked as a link.
Steps ChildBench::showOwnerView(int ownerId)
{
    QTreeWidgetItem *dog = nullptr;
    for (const DbRow &row :
         m_db->select(QStringLiteral("SELECT ID FROM Psi WHERE MajitelID = ? ORDER BY ID"), {ownerId}))
        if (!dog)
            dog = m_window->tree()->dogNode(row.integer("ID"));
    if (!dog)
        throw std::runtime_error("the busy owner has no dog in the show tree");
    fm_main *window = m_window.get();
    auto *link = window->detailsPane()->dogCard()->findChild<ui::LinkLabel *>(QStringLiteral("lblInfoLine17"));
    if (!link)
        throw std::runtime_error("the dog card has no owner link");
    return {[=] {
                window->tree()->selectNode(dog);
                window->ShowNodeInfo(dog);
                settle();
            },
            [=] {
                click(link);
                settle();
            },
            [=] {
                if (!window->detailsPane()->showsOwner())
                    throw std::runtime_error("the owner link did not open the owner view");
            }};
}

} // namespace tamlo::bench
