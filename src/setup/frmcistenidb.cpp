/*
 * Empties the database between shows. The constructor builds one checkbox per entry of
 * optionalTables() and keeps each box with its chkTable index in m_boxes. ClearDatabase asks for
 * confirmation and then, in one transaction, always empties the dog, ring, link and show-entry
 * tables, clears the show date and moves every breed back to ring 0. It then hands each ticked
 * index to clearTable, in the shown order. After the commit it sets TreeLayoutChanged in the
 * shared state and accepts.
 */
#include "frmcistenidb.h"

#include "errorguard.h"

#include "database.h"
#include "schema.h"
#include "dialoglayout.h"
#include "formsettings.h"
#include "messages.h"
#include "sharedstate.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString Title = QStringLiteral("Smazat data");

// The optional tables by chkTable index, in the order shown and cleared.
const QList<std::pair<int, QString>> &optionalTables()
{
    // Built once; the list's order is both the order of the boxes on screen and the order in which
    // clearTable is called, so the awards (index 0) go last.
    static const QList<std::pair<int, QString>> tables = {
        {1, QStringLiteral("Plemena (budou odstraněna pouze vlastní)")},
        {2, QStringLiteral("Majitelé")},
        {4, QStringLiteral("Soutěže")},
        {5, QStringLiteral("Měny")},
        {6, QStringLiteral("Ceny výstav a soutěží")},
        {7, QStringLiteral("Úhrady")},
        {8, QStringLiteral("Výstavy")},
        {0, QStringLiteral("Ocenění")},
    };
    return tables;
}

} // namespace

frmCisteniDB::frmCisteniDB(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmCisteniDB"));
    setWindowTitle(Title);

    auto *info = new QLabel(QStringLiteral("Seznamy PSŮ a KRUHŮ a veškeré vazby budou kompletně smazány. Z "
                                           "následujících položek zatrhněte další tabulky, které se mají smazat. "
                                           "Smazání je NEVRATNÁ operace."),
                            this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(frame);
    for (const auto &[index, caption] : optionalTables()) {
        auto *box = new QCheckBox(caption, frame);
        // The object name carries the same index that clearTable switches on; for example, the box
        // "Majitelé" is chkTable2.
        box->setObjectName(QStringLiteral("chkTable%1").arg(index));
        frameLayout->addWidget(box);
        m_boxes.append({index, box});
    }

    auto *clear = new QPushButton(QStringLiteral("Smazat"), this);
    clear->setObjectName(QStringLiteral("cmdCleaa"));
    auto *cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter starts nothing that cannot be undone unless "Smazat" itself has the focus.
    cancel->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(frame);
    layout->addStretch(1);
    layout->addLayout(buttons);

    ui::connectGuarded(clear, &QPushButton::clicked, this, [this] { ClearDatabase(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    ui::setFixedClientSize(this, 6600, 5100);
    ui::LoadFormSettings(this);
    // Focus is set after the form settings are loaded, so the dialog opens on Storno.
    cancel->setFocus();
}

void frmCisteniDB::ClearDatabase()
{
    // No is the default button, so Enter on the warning keeps the data.
    const QMessageBox::StandardButton answer = ui::Messages::show(
        this, {QMessageBox::Warning, Title,
               QStringLiteral("Vymazání databáze je zásadní krok. Ve vybraných tabulkách ztratíte veškerá data bez "
                              "možnosti opravy. Jste si jist?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    // Any answer but Yes rejects the whole dialog rather than returning to the boxes.
    if (answer != QMessageBox::Yes) {
        reject();
        return;
    }

    Transaction transaction(m_db);
    // These four tables are emptied whatever the boxes say; the transaction is committed only
    // after the ticked tables are done too.
    for (const char *table : {"Psi", "Kruhy", "Vazby_Souteze", "PsiVeVystavach"})
        m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_db.exec(QStringLiteral("UPDATE Ostatni SET DatumVystavy = NULL"));
    // The rings are gone: the breeds go back under the root of the show tree.
    m_db.exec(QStringLiteral("UPDATE Plemena SET ID_Kruhu = 0 WHERE ID_Kruhu <> 0"));
    for (const auto &[index, box] : std::as_const(m_boxes))
        if (box->isChecked())
            clearTable(index);
    transaction.commit();

    ui::Messages::information(this, Title, QStringLiteral("Vybrané položky byly vymazány."));
    // Set only after the commit and the message, so a clearing that stops early leaves the flag
    // untouched.
    sharedState().TreeLayoutChanged = true;
    accept();
}

void frmCisteniDB::clearTable(int index)
{
    switch (index) {
    case 1:
        m_db.exec(QStringLiteral("DELETE FROM Plemena WHERE Vlastni <> 0"));
        break;
    case 2:
        m_db.exec(QStringLiteral("DELETE FROM Majitele"));
        break;
    case 4:
        m_db.exec(QStringLiteral("DELETE FROM Souteze"));
        break;
    case 5:
        m_db.exec(QStringLiteral("DELETE FROM Meny"));
        break;
    // feeColumns() is joined into one SET list: columns A, B and C give "A = 0, B = 0, C = 0".
    case 6:
        // The one show that always stays is the one with the lowest ID.
        m_db.exec(QStringLiteral("UPDATE Vystavy SET %1 WHERE ID = (SELECT MIN(ID) FROM Vystavy)")
                      .arg(schema::feeColumns().join(QStringLiteral(" = 0, ")) + QStringLiteral(" = 0")));
        break;
    case 7:
        m_db.exec(QStringLiteral("DELETE FROM Uhrady"));
        break;
    case 8:
        // Every show but the one with the lowest ID is deleted, so one Vystavy row remains
        // whenever any existed.
        m_db.exec(QStringLiteral("DELETE FROM Vystavy WHERE ID > (SELECT MIN(ID) FROM Vystavy)"));
        break;
    case 0:
        // PsiOceneni is emptied before Oceneni, within the same transaction.
        m_db.exec(QStringLiteral("DELETE FROM PsiOceneni"));
        m_db.exec(QStringLiteral("DELETE FROM Oceneni"));
        break;
    default:
        break;
    }
}

void frmCisteniDB::done(int result)
{
    // Accept and reject both end here, so the window settings are saved on every close.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
