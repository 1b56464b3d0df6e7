/*
 * A dialog that adds a competition, or edits the one whose ID the shared state holds in
 * EditCompetitionID, where 0 means add. The constructor builds the four text boxes, the pairs
 * check box and the buttons, then has load fill them from the Souteze row. When that row is
 * missing it schedules a reject. OK runs accept, which refuses an empty or duplicate name before
 * save writes the row. done stores the form settings whenever the dialog closes.
 */
#include "frmsoutez.h"

#include "database.h"
#include "errorguard.h"
#include "formsettings.h"
#include "messages.h"
#include "numberedit.h"
#include "recorduses.h"
#include "sharedstate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Indexes into m_boxes and into the captions list, so its order must match both. The boxes are
// laid out and tabbed in a different order: Name, Price, Parameter1, Parameter2.
enum Box { Name, Parameter1, Parameter2, Price };

} // namespace

frmSoutez::frmSoutez(Database &db, QWidget *parent) : QDialog(parent), m_db(db), m_id(sharedState().EditCompetitionID)
{
    setObjectName(QStringLiteral("frmSoutez"));
    setWindowTitle(m_id == 0 ? QStringLiteral("Přidat soutěž") : QStringLiteral("Upravit soutěž"));
    auto *grid = new QGridLayout;
    const QStringList captions = {QStringLiteral("Název soutěže"), QStringLiteral("Název parametru 1"),
                                  QStringLiteral("Název parametru 2"), QStringLiteral("Cena za účast (Kč)")};
    // Rows are added in this visual order, so the price box sits second even though its index is
    // 3. Object names keep the enum number, e.g. txtNazev3 for the price.
    for (int box : {Name, Price, Parameter1, Parameter2}) {
        auto *label = new QLabel(captions[box], this);
        label->setObjectName(QStringLiteral("lblNazev%1").arg(box));
        m_boxes[box] = new QLineEdit(this);
        m_boxes[box]->setObjectName(QStringLiteral("txtNazev%1").arg(box));
        label->setBuddy(m_boxes[box]);
        // The box goes on the row its label has just taken, which is the last row, rowCount() - 1.
        grid->addWidget(label, grid->rowCount(), 0);
        grid->addWidget(m_boxes[box], grid->rowCount() - 1, 1);
        // A change in any box rechecks only the name, so OK is enabled exactly when the trimmed
        // name is not empty.
        connect(m_boxes[box], &QLineEdit::textChanged, this,
                [this] { m_ok->setEnabled(!m_boxes[Name]->text().trimmed().isEmpty()); });
    }
    ui::SetNumberStyle(m_boxes[Price]);
    m_pairs = new QCheckBox(QStringLiteral("Soutěž je určena pro páry"), this);
    m_pairs->setObjectName(QStringLiteral("chkPairs"));
    m_pairsNote =
        new QLabel(QStringLiteral("(Tuto volbu není možno přepínat, je-li v soutěži už přihlášen nějaký pes)"), this);
    m_pairsNote->setObjectName(QStringLiteral("lblErr"));
    m_pairsNote->setWordWrap(true);
    m_pairsNote->hide();
    grid->addWidget(m_pairs, grid->rowCount(), 0, 1, 2);
    grid->addWidget(m_pairsNote, grid->rowCount(), 0, 1, 2);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ui::connectGuarded(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setTabOrder(m_boxes[Name], m_boxes[Price]);
    setTabOrder(m_boxes[Price], m_boxes[Parameter1]);
    setTabOrder(m_boxes[Parameter1], m_boxes[Parameter2]);
    setTabOrder(m_boxes[Parameter2], m_pairs);
    setTabOrder(m_pairs, m_ok);
    setTabOrder(m_ok, cancel);

    // A new competition's price defaults to 0; load overwrites it when editing. OK stays off until
    // a name is typed, or until load's setText on the name box fires textChanged.
    m_boxes[Price]->setText(QStringLiteral("0"));
    m_ok->setEnabled(false);
    ui::LoadFormSettings(this);
    bool loaded = false;
    ui::guarded(this, [this, &loaded] { loaded = load(); });
    // The reject is queued through a zero timer because the dialog is still being constructed; it
    // runs once the event loop takes over.
    if (!loaded)
        QTimer::singleShot(0, this, &QDialog::reject);
    m_boxes[Name]->setFocus();
}

// A competition deleted meanwhile is said so; the dialog then closes.
bool frmSoutez::load()
{
    // When adding, there is nothing to load and the boxes keep their defaults.
    if (m_id == 0)
        return true;
    const std::optional<DbRow> competition =
        m_db.selectFirst(QStringLiteral("SELECT * FROM Souteze WHERE ID = ?"), {m_id});
    if (!competition) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Soutěž nebyla nalezena."));
        return false;
    }
    m_boxes[Name]->setText(competition->text("Nazev"));
    m_boxes[Parameter1]->setText(competition->text("NazevPar1"));
    m_boxes[Parameter2]->setText(competition->text("NazevPar2"));
    m_boxes[Price]->setText(QString::number(competition->integer("Cena")));
    m_pairs->setChecked(competition->flag("Parova"));
    // Once any dog is registered, the pairs box is locked and the note explaining this is shown.
    const bool registered = dogsInCompetition(m_db, m_id) > 0;
    m_pairsNote->setVisible(registered);
    m_pairs->setEnabled(!registered);
    return true;
}

void frmSoutez::accept()
{
    const QString name = m_boxes[Name]->text().trimmed();
    if (name.isEmpty())
        return;
    // The CZ collation ignores case, so "Agility" and "agility" count as duplicates. The edited
    // row itself is excluded by its ID.
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Souteze WHERE Nazev = ? COLLATE CZ AND ID <> ?"),
                   {name, m_id}) > 0) {
        ui::Messages::warning(this, QString(), QStringLiteral("Soutěž %1 už existuje. použijte jiný název.").arg(name));
        return;
    }
    // The dialog closes only when save succeeds; save rejects the dialog itself when the row has
    // vanished.
    if (save())
        QDialog::accept();
}

// An empty price is 0; a competition deleted meanwhile is not brought back.
bool frmSoutez::save()
{
    // Only the name is trimmed. toInt gives 0 for an empty or non-numeric price, so both "" and
    // "abc" are stored as 0.
    const Fields fields = {{"Nazev", m_boxes[Name]->text().trimmed()},
                           {"NazevPar1", m_boxes[Parameter1]->text()},
                           {"NazevPar2", m_boxes[Parameter2]->text()},
                           {"Parova", m_pairs->isChecked() ? 1 : 0},
                           {"Cena", m_boxes[Price]->text().toInt()}};
    if (m_id == 0) {
        m_db.insert(QStringLiteral("Souteze"), fields);
        return true;
    }
    // A result of 0 updated rows means the competition was deleted meanwhile. The dialog is
    // rejected instead of inserting the row again.
    if (m_db.update(QStringLiteral("Souteze"), m_id, fields) == 0) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Soutěž nebyla nalezena."));
        QDialog::reject();
        return false;
    }
    return true;
}

void frmSoutez::done(int result)
{
    // Both accept and reject end here, including the deferred reject from the constructor, so the
    // settings are saved on every close.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
