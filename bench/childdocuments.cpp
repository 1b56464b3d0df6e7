// The lists, the numbering, the documents and the memory of the child's measurements.
#include "childbench.h"

#include "apppaths.h"
#include "benchseams.h"
#include "database.h"
#include "fm_dogslist.h"
#include "fm_main.h"
#include "fm_plemena.h"
#include "frmprehledplateb.h"
#include "frmtiskkatalog.h"
#include "frmtiskseznamupsu.h"
#include "frmvystavovatele.h"
#include "numbering.h"
#include "sqlitefloor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <stdexcept>

namespace tamlo::bench {

namespace {

// Floor of numbering: every dog numbered in the tree's order by one statement.
const QString NumberingFloorQuery = QStringLiteral(
    "UPDATE Psi SET Cislo = n.Number FROM (SELECT p.ID AS DogID, ROW_NUMBER() OVER (ORDER BY k.Nazev COLLATE CZ, "
    "k.ID, b.Nazev COLLATE CZ, b.ID, p.PohlaviPes DESC, p.Trida, p.Jmeno COLLATE CZ, p.ID) AS Number "
    "FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID LEFT JOIN Kruhy k ON k.ID = b.ID_Kruhu) AS n "
    "WHERE Psi.ID = n.DogID");
// Floor of removing the numbers: the one statement that takes them all.
const QString RemovalFloorQuery = QStringLiteral("UPDATE Psi SET Cislo = 0 WHERE Cislo IS NULL OR Cislo <> 0");

// The size of the file the program handed to the desktop; a new .odt goes again, so runs leave no pile.
qint64 takeOutput()
{
    const QString path = takeOpenedFile();
    if (path.isEmpty())
        throw std::runtime_error("the document was not written");
    const qint64 bytes = QFileInfo(path).size();
    if (path.endsWith(QStringLiteral(".odt")))
        QFile::remove(path);
    return bytes;
}

QDialog *dogListDocument(Database &db, const AppPaths &paths, bool html)
{
    auto *dialog = new frmTiskSeznamuPsu(db, paths);
    if (auto *format = dialog->findChild<QCheckBox *>(QStringLiteral("chkHTML")))
        format->setChecked(html);
    return dialog;
}

// The peak resident memory of this process so far, in MB.
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return None;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return None;
}

} // namespace

// Each window is constructed as its opening would, which fills it; never run.
Steps ChildBench::fill(const std::function<QDialog *()> &make)
{
    const auto dialog = std::make_shared<std::unique_ptr<QDialog>>();
    return {{}, [=] { dialog->reset(make()); }, [=] { dialog->reset(); }};
}

void ChildBench::measureLists()
{
    progress(QStringLiteral("lists"));
    measureDogList();
    measureExhibitorList();
    measurePaymentOverview();
    measureBreedList();
}

void ChildBench::measureDogList()
{
    // Floor of the dog list: every dog with owner, breed, show fee table, competitions, awards and payments.
    const QString dogListFloorQuery = QStringLiteral(
        "SELECT p.ID, p.Jmeno, p.ChovnaStanice, p.PohlaviPes, p.Poznamka, p.PrvniUzaverka, p.PrvniPes, p.DatumNar, "
        "p.Trida, p.PlemenoID, m.Jmeno, b.Nazev, b.NazevOrig, b.ID_Kruhu, v.*, "
        "(SELECT group_concat(s.Nazev, ', ') FROM Vazby_Souteze z JOIN Souteze s ON s.ID = z.ID_Souteze "
        " WHERE z.ID_Psa = p.ID) AS Competitions, "
        "(SELECT SUM(s.Cena) FROM Souteze s WHERE s.ID IN "
        " (SELECT z.ID_Souteze FROM Vazby_Souteze z WHERE z.ID_Psa = p.ID)) AS CompetitionFees, "
        "(SELECT group_concat(o.Nazev, ', ') FROM PsiOceneni a JOIN Oceneni o ON o.ID = a.IDOceneni "
        " WHERE a.IDPsa = p.ID) AS Awards, "
        "(SELECT SUM(u.Kc) FROM Uhrady u WHERE u.ID_Psa = p.ID) AS Paid "
        "FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID JOIN Majitele m ON m.ID = p.MajitelID "
        "LEFT JOIN PsiVeVystavach e ON e.PesID = p.ID LEFT JOIN Vystavy v ON v.ID = e.VystavaID "
        "ORDER BY p.Jmeno COLLATE CZ, p.ID");
    compare(QStringLiteral("list.dogs"), QStringLiteral("Dog list (fm_DogsList) filled"),
            fill([this] { return new fm_DogsList(*m_db, *m_window->tree(), m_window.get()); }),
            floor(dogListFloorQuery));
}

void ChildBench::measureExhibitorList()
{
    // Floor of the exhibitor list: every owner with each of its dogs' fee inputs and payments, a row a dog.
    const QString exhibitorListFloorQuery =
        QStringLiteral("SELECT m.*, p.ID, p.PrvniUzaverka, p.Trida, p.PlemenoID, p.PrvniPes, v.*, "
                       "(SELECT SUM(s.Cena) FROM Souteze s WHERE s.ID IN "
                       " (SELECT z.ID_Souteze FROM Vazby_Souteze z WHERE z.ID_Psa = p.ID)) AS CompetitionFees, "
                       "(SELECT SUM(u.Kc) FROM Uhrady u WHERE u.ID_Psa = p.ID) AS Paid "
                       "FROM Majitele m LEFT JOIN Psi p ON p.MajitelID = m.ID "
                       "LEFT JOIN PsiVeVystavach e ON e.PesID = p.ID LEFT JOIN Vystavy v ON v.ID = e.VystavaID "
                       "ORDER BY m.Jmeno COLLATE CZ, m.ID");
    compare(QStringLiteral("list.exhibitors"), QStringLiteral("Exhibitor list (frmVystavovatele) filled"),
            fill([this] { return new frmVystavovatele(*m_db, *m_window->tree(), m_window.get()); }),
            floor(exhibitorListFloorQuery));
}

void ChildBench::measurePaymentOverview()
{
    // Floor of the payment overview: the window's own single query.
    const QString paymentOverviewFloorQuery =
        QStringLiteral("SELECT u.ID AS UID, u.Printed, u.Castka, u.Ucet, u.Datum, u.Kc, u.Uhrada, p.Jmeno AS DogName, "
                       "o.Prijmeni, o.Jmeno AS OwnerName, o.Mesto, m.Zkratka "
                       "FROM Uhrady u JOIN Psi p ON p.ID = u.ID_Psa JOIN Majitele o ON o.ID = p.MajitelID "
                       "LEFT JOIN Meny m ON m.ID = u.Mena ORDER BY p.MajitelID, u.ID");
    compare(QStringLiteral("list.payments"), QStringLiteral("Payment overview (frmPrehledPlateb) filled"),
            fill([this] { return new frmPrehledPlateb(*m_db, m_window.get()); }), floor(paymentOverviewFloorQuery));
}

void ChildBench::measureBreedList()
{
    // Floor of the breed list: the window's own query with its dog counts.
    const QString breedListFloorQuery = QStringLiteral(
        "SELECT p.ID, p.Nazev, p.NazevOrig, p.FCI, p.Parent, p.Vlastni, p.Pouzivat, p.ID_Kruhu, "
        "k.ID AS RingFound, k.Nazev AS RingName, COALESCE(d.Dogs, 0) AS Dogs "
        "FROM Plemena p LEFT JOIN Kruhy k ON k.ID = p.ID_Kruhu "
        "LEFT JOIN (SELECT PlemenoID, COUNT(*) AS Dogs FROM Psi GROUP BY PlemenoID) d ON d.PlemenoID = p.ID "
        "ORDER BY p.Parent <> 0, p.Nazev COLLATE CZ, p.ID");
    compare(QStringLiteral("list.breeds"), QStringLiteral("Breed list (fm_Plemena) filled"),
            fill([this] { return new fm_Plemena(*m_db, m_window.get()); }), floor(breedListFloorQuery));
}

// Each run leaves the tree as the settings window does after removing the numbers: rebuilt.
void ChildBench::measureNumbering()
{
    progress(QStringLiteral("numbering"));
    const Steps numbering{{},
                          [this] {
                              GenerateCatalogueNumbers(*m_window->tree(), *m_db);
                              QCoreApplication::processEvents();
                          },
                          [this] {
                              RemoveCatalogueNumbers(*m_db);
                              rebuildTree();
                          }};
    const Steps numberingFloor{
        {}, [this] { stepAll(m_raw, NumberingFloorQuery); }, [this] { stepAll(m_raw, RemovalFloorQuery); }};
    compare(QStringLiteral("numbering"), QStringLiteral("GenerateCatalogueNumbers, all dogs"), numbering,
            numberingFloor);
    measureNumberRemoval();
}

void ChildBench::measureNumberRemoval()
{
    const Steps removal{[this] { GenerateCatalogueNumbers(*m_window->tree(), *m_db); },
                        [this] { RemoveCatalogueNumbers(*m_db); }, [this] { rebuildTree(); }};
    const Steps removalFloor{
        [this] { stepAll(m_raw, NumberingFloorQuery); }, [this] { stepAll(m_raw, RemovalFloorQuery); }, {}};
    compare(QStringLiteral("numbering.remove"), QStringLiteral("RemoveCatalogueNumbers"), removal, removalFloor);
}

void ChildBench::rebuildTree()
{
    m_window->LoadData();
    QCoreApplication::processEvents();
}

// A dialog made as its command makes it, then its start button clicked; the
// run ends with the file written and handed to the desktop. `bytes` gets its size.
Steps ChildBench::document(const std::function<QDialog *()> &make, const std::shared_ptr<qint64> &bytes)
{
    const auto dialog = std::make_shared<std::unique_ptr<QDialog>>();
    const auto start = std::make_shared<QPushButton *>();
    return {[=] {
                dialog->reset(make());
                *start = (*dialog)->findChild<QPushButton *>(QStringLiteral("cmdOK"));
                if (!*start)
                    throw std::runtime_error("the document dialog has no start button");
                takeOpenedFile();
            },
            [=] { (*start)->click(); },
            [=] {
                *bytes = takeOutput();
                dialog->reset();
            }};
}

// A document's floor: its rows from one query, then as many bytes as the
// document has written to a file. Runs after the document's own first run.
Steps ChildBench::documentFloor(const QString &sql, const std::shared_ptr<qint64> &bytes) const
{
    const QString path = m_paths->programDir() + QStringLiteral("/floor.bin");
    return {{},
            [=, raw = m_raw] {
                stepAll(raw, sql);
                writeBytes(path, *bytes);
            },
            [=] { QFile::remove(path); }};
}

void ChildBench::measureDocuments()
{
    progress(QStringLiteral("documents"));
    measureCatalogue();
    measureDogListDocument(false);
    measureDogListDocument(true);
}

void ChildBench::measureCatalogue()
{
    // Floor of the catalogue: every dog with its owner, breed and ring in the tree's order.
    const QString catalogueFloorQuery = QStringLiteral(
        "SELECT k.Nazev, b.ID, b.Nazev, b.NazevOrig, b.Pouzivat, p.ID, p.Cislo, p.Jmeno, p.ChovnaStanice, "
        "p.PohlaviPes, p.Trida, p.DatumNar, p.PK, p.Otec, p.Matka, p.Chovatel, m.Jmeno "
        "FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID LEFT JOIN Kruhy k ON k.ID = b.ID_Kruhu "
        "LEFT JOIN Majitele m ON m.ID = p.MajitelID ORDER BY k.Nazev COLLATE CZ, k.ID, b.Nazev COLLATE CZ, b.ID, "
        "p.PohlaviPes DESC, p.Trida, p.Jmeno COLLATE CZ, p.ID");
    const auto bytes = std::make_shared<qint64>(0);
    compare(QStringLiteral("document.catalogue"), QStringLiteral("Catalogue (frmTiskKatalog) written, .odt"),
            document([this] { return new frmTiskKatalog(*m_db, *m_paths); }, bytes),
            documentFloor(catalogueFloorQuery, bytes));
}

// Grouped by breed, the dialog's first grouping.
void ChildBench::measureDogListDocument(bool html)
{
    // Floor of the dog list document: every dog with its breed and owner, by breed and name.
    const QString dogListDocumentFloorQuery = QStringLiteral(
        "SELECT b.ID, b.Nazev, b.NazevOrig, p.Jmeno, p.ChovnaStanice, p.PlemenoID, p.PohlaviPes, p.DatumNar, "
        "p.Trida, p.PK, m.Jmeno FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID "
        "LEFT JOIN Majitele m ON m.ID = p.MajitelID ORDER BY b.Nazev COLLATE CZ, b.ID, p.Jmeno COLLATE CZ, p.ID");
    const auto bytes = std::make_shared<qint64>(0);
    compare(html ? QStringLiteral("document.doglist.html") : QStringLiteral("document.doglist.odt"),
            html ? QStringLiteral("Dog list (frmTiskSeznamuPsu) written, HTML")
                 : QStringLiteral("Dog list (frmTiskSeznamuPsu) written, .odt"),
            document([this, html] { return dogListDocument(*m_db, *m_paths, html); }, bytes),
            documentFloor(dogListDocumentFloorQuery, bytes));
}

void ChildBench::addPeakMemory()
{
    m_figures.append({QStringLiteral("memory.peak"), QStringLiteral("Peak memory (VmHWM) of the measuring process"),
                      QStringLiteral("MB"), None, peakMemoryMb(), None});
}

} // namespace tamlo::bench
