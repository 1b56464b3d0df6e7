/*
 * Edits one show's name and its 36 fees. The constructor reads EditShowID once into m_showId and
 * puts two pages in a stacked widget: the 18 class rows per closing date, and the simple pair,
 * whose boxes share the m_prices arrays at indexes 18 and 19. loadShow then fills them; a failed
 * load disables OK and closes the dialog. Switching modes copies the puppy class into the pair or
 * spreads a changed pair over the classes. SaveShow writes only the class boxes to the row, then
 * the mode to the INI file.
 */
#include "frmvystava.h"

#include "apppaths.h"
#include "database.h"
#include "dialoglayout.h"
#include "errorguard.h"
#include "formsettings.h"
#include "inifile.h"
#include "messages.h"
#include "numberedit.h"
#include "schema.h"
#include "sharedstate.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString IniSection = QStringLiteral("Main");
const QString IniKey = QStringLiteral("Ignorovat tridy");

// One label per class; box index / 2 picks it, so boxes 16 and 17 both read "Třída dospívajících".
const char *const ClassLabels[] = {"Třída puppy", "Třída dorost", "Třída mladých", "Mezitřída", "Třída otevřená",
                                   "Třída vítězů", "Třída pracovní", "Třída veteránů", "Třída dospívajících"};

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The fee column of box `index` of the first (column 0) or second closing date.
QString columnOf(int column, int index)
{
    // Example: column 1, index 5 asks feeColumnName for false, class 3 and false, which is the
    // further-dog fee of class 3 at the second closing.
    return schema::feeColumnName(column == 0, index / 2 + 1, index % 2 == 0);
}

} // namespace

frmVystava::frmVystava(Database &db, const AppPaths &paths, QWidget *parent)
    : QDialog(parent), m_db(db), m_paths(paths), m_showId(sharedState().EditShowID)
{
    setObjectName(QStringLiteral("frmVystava"));
    setWindowTitle(QStringLiteral("Výstava"));

    auto *nameFrame = new QGroupBox(QStringLiteral("Název"), this);
    auto *nameLayout = new QVBoxLayout(nameFrame);
    m_name = new QLineEdit(nameFrame);
    m_name->setObjectName(QStringLiteral("txtName"));
    nameLayout->addWidget(m_name);

    auto *fees = new QGroupBox(QStringLiteral("Poplatky v Kč"), this);
    auto *feeLayout = new QVBoxLayout(fees);
    m_perClass = new QCheckBox(QStringLiteral("Rozlišovat ceny podle tříd"), fees);
    m_perClass->setObjectName(QStringLiteral("chkRozliseni"));
    feeLayout->addWidget(m_perClass);
    m_rows = new QStackedWidget(fees);
    m_rows->addWidget(buildClassRows());
    m_rows->addWidget(buildPair());
    feeLayout->addWidget(m_rows, 1);

    const ui::OkCancelColumn buttons = ui::okCancelColumn(this);
    auto *left = new QVBoxLayout;
    left->addWidget(nameFrame);
    left->addWidget(fees, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons.layout);

    ui::connectGuarded(buttons.ok, &QPushButton::clicked, this, [this] { SaveShow(); });
    // clicked, not toggled, so the setChecked in loadShow does not run the copying in modeClicked.
    connect(m_perClass, &QCheckBox::clicked, this, &frmVystava::modeClicked);

    ui::setFixedClientSize(this, 6345, 8985);
    ui::LoadFormSettings(this);
    // The && reads m_loaded after the lambda has set it, so it ends true only when ui::guarded's
    // result is true and loadShow returned true.
    m_loaded = ui::guarded(this, [this] { m_loaded = loadShow(); }) && m_loaded;
    // A show that could not be read is never written back.
    if (!m_loaded) {
        buttons.ok->setEnabled(false);
        // Queued, so the reject runs once the event loop is running rather than inside the
        // constructor.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

QLineEdit *frmVystava::priceBox(int column, int index, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    // Names run from txtPrice1_0 to txtPrice2_19; the pair boxes take indexes 18 and 19.
    box->setObjectName(QStringLiteral("txtPrice%1_%2").arg(column + 1).arg(index));
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(70);
    ui::SetNumberStyle(box);
    ui::selectWholeOnFocus(box); // typing replaces the fee
    m_prices[column][index] = box;
    return box;
}

QWidget *frmVystava::buildClassRows()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    grid->addWidget(heading(QStringLiteral("I. uzávěrka"), page), 0, 1);
    grid->addWidget(heading(QStringLiteral("II. uzávěrka"), page), 0, 2);
    int line = 1;
    for (int index = 0; index < ClassBoxes; ++index) {
        // Before box 16 a rule and a caption row go in, which shifts every later box two grid rows
        // down.
        if (index == 16) {
            auto *rule = new QFrame(page);
            rule->setFrameShape(QFrame::HLine);
            grid->addWidget(rule, line++, 0, 1, 3);
            auto *special = new QLabel(QStringLiteral(" Speciální třída pro německého ovčáka"), page);
            special->setAutoFillBackground(true);
            special->setStyleSheet(QStringLiteral("background: white"));
            grid->addWidget(special, line++, 0, 1, 3);
        }
        const QString label = QString::fromUtf8(ClassLabels[index / 2]) +
                              (index % 2 == 0 ? QStringLiteral(", první pes") : QStringLiteral(", další pes"));
        grid->addWidget(new QLabel(label, page), line, 0);
        grid->addWidget(priceBox(0, index, page), line, 1);
        grid->addWidget(priceBox(1, index, page), line, 2);
        ++line;
        // A little air between the classes.
        if (index % 2 == 1 && index != 15 && index != 17)
            grid->setRowMinimumHeight(line++, 6);
    }
    grid->setRowStretch(line, 1);
    return page;
}

// The simple pair, shown in place of the class rows.
QWidget *frmVystava::buildPair()
{
    // Kept in a member so setSimpleMode can pick this page; the class page is found as widget 0.
    m_pairPanel = new QWidget(this);
    m_pairPanel->setObjectName(QStringLiteral("Picture1"));
    auto *grid = new QGridLayout(m_pairPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(heading(QStringLiteral("I. uzávěrka"), m_pairPanel), 0, 1);
    grid->addWidget(heading(QStringLiteral("II. uzávěrka"), m_pairPanel), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("První pes"), m_pairPanel), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Další pes"), m_pairPanel), 2, 0);
    for (int column = 0; column < 2; ++column) {
        // Indexes 18 and 19 lie beyond ClassBoxes, so the loops that load and save the class fees
        // never reach the pair boxes.
        grid->addWidget(priceBox(column, PairFirst, m_pairPanel), 1, column + 1);
        grid->addWidget(priceBox(column, PairFurther, m_pairPanel), 2, column + 1);
    }
    grid->setRowStretch(3, 1);
    return m_pairPanel;
}

// A stored fee that is not a whole number shows as 0.
bool frmVystava::loadShow()
{
    const std::optional<DbRow> show =
        m_db.selectFirst(QStringLiteral("SELECT * FROM Vystavy WHERE ID = ?"), {m_showId});
    if (!show) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Výstava nebyla nalezena."));
        return false;
    }
    m_name->setText(show->text("Nazev"));
    for (int column = 0; column < 2; ++column)
        for (int index = 0; index < ClassBoxes; ++index) {
            bool whole = false;
            // An empty, fractional or negative stored value fails the check and shows as "0"; for
            // example, "12.5" or "-3".
            const qint64 fee = show->value(columnOf(column, index)).toString().toLongLong(&whole);
            m_prices[column][index]->setText(whole && fee >= 0 ? QString::number(fee) : QStringLiteral("0"));
        }
    // Only the exact text "1" selects the simple mode; a missing key or any other value means fees
    // per class.
    const bool simple = ReadIni(IniSection, IniKey, m_paths.iniFile()) == u"1";
    m_perClass->setChecked(!simple);
    setSimpleMode(simple);
    // In the simple mode the pair starts from the puppy class, boxes 0 and 1.
    if (simple)
        pairFromPuppyClass();
    return true;
}

void frmVystava::setSimpleMode(bool simple)
{
    m_rows->setCurrentWidget(simple ? m_pairPanel : m_rows->widget(0));
}

// Ticked: every class takes what the user changed in the pair; unticked: the pair starts from the puppy class.
void frmVystava::modeClicked(bool perClass)
{
    setSimpleMode(!perClass);
    if (perClass)
        spreadPair();
    else
        pairFromPuppyClass();
}

// Copies boxes 0 and 1 into the pair and records their values in m_pairShown; setText also clears
// the modified flag, so spreadPair treats the pair as untouched. A puppy first-dog fee of 350 sets
// m_pairShown[0][0] to 350.
void frmVystava::pairFromPuppyClass()
{
    for (int column = 0; column < 2; ++column) {
        m_prices[column][PairFirst]->setText(m_prices[column][0]->text());
        m_prices[column][PairFurther]->setText(m_prices[column][1]->text());
        m_pairShown[column][0] = m_prices[column][PairFirst]->text().toInt();
        m_pairShown[column][1] = m_prices[column][PairFurther]->text().toInt();
    }
}

// Only a pair box the user typed into or changed stands for its nine class
// rows: a show whose fees differ by class keeps the fees nobody saw.
void frmVystava::spreadPair()
{
    for (int column = 0; column < 2; ++column)
        for (int dog = 0; dog < 2; ++dog) {
            QLineEdit *pairBox = m_prices[column][dog == 0 ? PairFirst : PairFurther];
            // Example: if the pair shows 350 and the user leaves it alone, the classes keep their
            // own fees; typing 400 puts "400" into boxes 0, 2 and so on up to 16 of that column.
            if (!pairBox->isModified() && pairBox->text().trimmed().toInt() == m_pairShown[column][dog])
                continue;
            for (int index = dog; index < ClassBoxes; index += 2)
                m_prices[column][index]->setText(pairBox->text());
        }
}

// The row first, then the mode: a failed write leaves the INI as it was. An empty fee is 0.
void frmVystava::SaveShow()
{
    // SaveShow is public, so it checks m_loaded itself rather than relying on the disabled OK
    // button.
    if (!m_loaded)
        return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        ui::Messages::error(this, windowTitle(), QStringLiteral("Neplatný název výstavy"));
        return;
    }
    const bool simple = !m_perClass->isChecked();
    // Only the class boxes are saved, so the pair has to be spread into them first.
    if (simple)
        spreadPair();
    Fields fields = {{"Nazev", name}};
    for (int column = 0; column < 2; ++column)
        for (int index = 0; index < ClassBoxes; ++index)
            fields.append({columnOf(column, index), m_prices[column][index]->text().trimmed().toInt()});
    m_db.update(QStringLiteral("Vystavy"), m_showId, fields);
    QString error;
    if (!WriteIni(IniSection, IniKey, simple ? QStringLiteral("1") : QStringLiteral("0"), m_paths.iniFile(), &error))
        ui::Messages::error(this, windowTitle(), error); // the row is stored; only the mode is not
    accept();
}

void frmVystava::done(int result)
{
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
