#pragma once

#include "benchreport.h"
#include "benchtiming.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
class fm_main;
class QDialog;
class QTreeWidgetItem;

namespace tamlo {
class AppPaths;
class Database;
} // namespace tamlo

namespace tamlo::bench {

struct ChildOptions
{
    int runs = 5;
    QString showDb;  // data.db in the program folder of the generated show
    QString emptyDb; // data.db as supplied, in a program folder of its own
};

// Measures one generated show through the program's own windows. It runs in
// a process of its own, so that the peak memory it reports is this show's.
class ChildBench
{
public:
    explicit ChildBench(ChildOptions options);
    ~ChildBench();
    ChildBench(const ChildBench &) = delete;
    ChildBench &operator=(const ChildBench &) = delete;

    QList<Figure> run();

private:
    void measureStartUp();
    Steps startUp(const QString &dbPath);
    void openShow();
    void measureLoadData();
    void showClassLevel(bool on);
    void measureNodes();
    void measureDogCard();
    void measureRing();
    void measureBreed();
    void measureOwnerView();
    Steps showNode(const QString &key);
    Steps showOwnerView(int ownerId);
    void measureLists();
    void measureDogList();
    void measureExhibitorList();
    void measurePaymentOverview();
    void measureBreedList();
    Steps fill(const std::function<QDialog *()> &make);
    void measureNumbering();
    void measureNumberRemoval();
    void rebuildTree();
    void measureDocuments();
    void measureCatalogue();
    void measureDogListDocument(bool html);
    Steps document(const std::function<QDialog *()> &make, const std::shared_ptr<qint64> &bytes);
    Steps documentFloor(const QString &sql, const std::shared_ptr<qint64> &bytes) const;
    Steps floor(const QString &sql, const QList<qint64> &params = {}) const;
    void add(const QString &key, const QString &label, const Timing &timing, std::optional<Timing> floor);
    void compare(const QString &key, const QString &label, const Steps &figure, const Steps &floor);
    void addPeakMemory();
    QTreeWidgetItem *node(const QString &key) const;
    int scalar(const QString &sql, const QVariantList &params = {}) const;

    ChildOptions m_options;
    QList<Figure> m_figures;
    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<fm_main> m_window;
    sqlite3 *m_raw = nullptr;
    Timing m_treeFloor;
};

// Tells the benchmark's progress on stderr; stdout carries only the result.
void progress(const QString &text);

} // namespace tamlo::bench
