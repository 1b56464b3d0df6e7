/*
 * Builds the two-page filter dialog for the dog list, fills its check lists from the shared class
 * names and the database, and on OK turns the widgets into a DogListFilter kept in the shared
 * state. Each check-list item carries a key under KeyRole: a letter prefix followed by a record
 * number. criteria() reads the checked numbers back through checkedIds, and the prefixes are what
 * let one list hold two kinds of record. Captions are tied to their lists in m_captions and turn
 * blue while their list has a checked item or their box holds text. The constructor must build
 * both pages before LoadFilterLists runs, because loading writes into their widgets.
 */
#include "frmdoglistfilter.h"

#include "clock.h"
#include "commands.h"
#include "database.h"
#include "datebox.h"
#include "doglistfilter.h"
#include "errorguard.h"
#include "formsettings.h"
#include "popupmenu.h"
#include "reportlist.h"
#include "sharedstate.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Holds the item's key string, a prefix followed by the record number, e.g. "R12" for breed 12.
constexpr int KeyRole = Qt::UserRole; // a list's prefix and the item's number
// Classes and awards share the letter C but live in different lists. Special classes share the
// class list, and "CNO3" read with prefix C leaves "NO3", which is not a number, so checkedIds
// keeps the two kinds apart.
const QString ClassPrefix = QStringLiteral("C");
const QString SpecialClassPrefix = QStringLiteral("CNO");
const QString RingPrefix = QStringLiteral("K");
const QString BreedPrefix = QStringLiteral("R");
const QString AwardPrefix = QStringLiteral("C");
// Shows (V) and competitions (S) share the entries list and are told apart only by these prefixes.
const QString ShowPrefix = QStringLiteral("V");
const QString CompetitionPrefix = QStringLiteral("S");
// Class numbers 1 to 10 are offered from both ClassNames and SpecialClassNames; a slot with an
// empty name is skipped.
constexpr int ListedClasses = 10; // of each class table
// Marks a breed as the user's own (Vlastni), which the breed menu's own-breed commands test.
constexpr int OwnRole = Qt::UserRole + 1;
// Caption colour while a criterion is in use, and the text colour of own breeds.
const QColor Blue(0, 0, 255);
// Caption colour of a criterion not in use.
const QColor Black(0, 0, 0);

// Starts at 1 because ShowBreedSelectionMenu takes 0 from the popup as no choice.
enum BreedCommand { SelectAll = 1, SelectOwn, ClearAll, ClearOwn };

// The numbers after `prefix` of the checked items whose key has exactly that prefix.
QSet<int> checkedIds(const QTreeWidget *list, const QString &prefix)
{
    QSet<int> ids;
    for (const QTreeWidgetItem *item : ui::topLevelItems(list)) {
        const QString key = item->data(0, KeyRole).toString();
        bool number = false;
        // The number is parsed before the prefix test but only counts when the key also starts
        // with the prefix; only top-level items are read.
        const int id = key.mid(prefix.size()).toInt(&number);
        if (item->checkState(0) == Qt::Checked && key.startsWith(prefix) && number)
            ids.insert(id);
    }
    return ids;
}

} // namespace

frmDogListFilter::frmDogListFilter(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmDogListFilter"));
    setWindowTitle(QStringLiteral("Filtr"));
    ui::makeSizable(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("XTab"));
    tabs->addTab(firstPage(), QStringLiteral(" Filtr 1 "));
    tabs->addTab(secondPage(), QStringLiteral(" Filtr 2 "));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    resize(560, 460);
    // Loading runs under ui::guarded only after both pages exist, since it fills their widgets.
    ui::guarded(this, [this] { LoadFilterLists(); });
}

QWidget *frmDogListFilter::firstPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    m_dogNameCaption = new QLabel(QStringLiteral("Jméno"), page);
    m_dogNameCaption->setObjectName(QStringLiteral("Label1"));
    m_dogName = new QLineEdit(page);
    m_dogName->setObjectName(QStringLiteral("txtJmeno"));
    m_ownerNameCaption = new QLabel(QStringLiteral("Jméno majitele"), page);
    m_ownerNameCaption->setObjectName(QStringLiteral("lblMajitel"));
    m_ownerName = new QLineEdit(page);
    m_ownerName->setObjectName(QStringLiteral("txtMajitel"));
    // Typing colours the caption blue; whitespace alone leaves it black, matching the trimming in
    // criteria().
    connect(m_dogName, &QLineEdit::textChanged, this,
            [this](const QString &text) { markText(m_dogNameCaption, text); });
    connect(m_ownerName, &QLineEdit::textChanged, this,
            [this](const QString &text) { markText(m_ownerNameCaption, text); });
    grid->addWidget(m_dogNameCaption, 0, 0);
    grid->addWidget(m_dogName, 1, 0);
    grid->addWidget(m_ownerNameCaption, 0, 1);
    grid->addWidget(m_ownerName, 1, 1);

    auto *awardsCaption = new QLabel(QStringLiteral("Ocenění"), page);
    awardsCaption->setObjectName(QStringLiteral("Label64"));
    m_awards = checkList(QStringLiteral("lvwOceneni"), awardsCaption, {QStringLiteral("Název")}, page);
    auto *entriesCaption = new QLabel(QStringLiteral("Přihlášen ve výstavě (soutěži)"), page);
    entriesCaption->setObjectName(QStringLiteral("Label6f"));
    m_entries = checkList(QStringLiteral("lvwVystavy"), entriesCaption, {QStringLiteral("Název")}, page);
    grid->addWidget(awardsCaption, 2, 0);
    grid->addWidget(m_awards, 3, 0);
    grid->addWidget(entriesCaption, 2, 1);
    grid->addWidget(m_entries, 3, 1);

    m_finance = new QGroupBox(QStringLiteral("Finance"), page);
    m_finance->setObjectName(QStringLiteral("fraFinance"));
    auto *finance = new QVBoxLayout(m_finance);
    const QStringList financeTexts = {QStringLiteral("Nedoplatek"), QStringLiteral("Přeplatek"),
                                      QStringLiteral("Vyrovnáno")};
    // Box order matters: criteria() reads index 0 as underpaid, 1 as overpaid and 2 as settled.
    for (int i = 0; i < 3; ++i) {
        m_financeBoxes[i] = new QCheckBox(financeTexts[i], m_finance);
        m_financeBoxes[i]->setObjectName(QStringLiteral("chkFinance%1").arg(i));
        finance->addWidget(m_financeBoxes[i]);
    }
    m_dates = new QGroupBox(QStringLiteral("Datum narození"), page);
    m_dates->setObjectName(QStringLiteral("fraDatum"));
    auto *dates = new QGridLayout(m_dates);
    const QString refusal = ui::DateBox::notADate(QStringLiteral("Datum narození"));
    // Both boxes allow a blank value and share one refusal text built from the frame's caption.
    m_from = new ui::DateBox(ui::DateBox::Blank::Allowed, refusal, m_dates);
    m_from->setObjectName(QStringLiteral("dtBorn"));
    m_to = new ui::DateBox(ui::DateBox::Blank::Allowed, refusal, m_dates);
    m_to->setObjectName(QStringLiteral("DTPicker1"));
    dates->addWidget(new QLabel(QStringLiteral("Od"), m_dates), 0, 0);
    dates->addWidget(m_from, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Do"), m_dates), 1, 0);
    dates->addWidget(m_to, 1, 1);
    m_sex = new QGroupBox(QStringLiteral("Pohlaví"), page);
    m_sex->setObjectName(QStringLiteral("fraPohlavi"));
    auto *sex = new QVBoxLayout(m_sex);
    // Only the male button is kept: the two radio buttons share a parent and exclude each other,
    // so female is m_male unchecked.
    m_male = new QRadioButton(QStringLiteral("Pes"), m_sex);
    m_male->setObjectName(QStringLiteral("optGender0"));
    auto *female = new QRadioButton(QStringLiteral("Fena"), m_sex);
    female->setObjectName(QStringLiteral("optGender1"));
    sex->addWidget(m_male);
    sex->addWidget(female);
    auto *frames = new QHBoxLayout;
    // A checkable group box is the switch for its criterion: criteria() reads each frame's checked
    // state as financeOn, datesOn and sexOn, whatever its inner widgets hold.
    for (QGroupBox *frame : {m_finance, m_dates, m_sex}) {
        frame->setCheckable(true);
        frames->addWidget(frame);
    }
    grid->addLayout(frames, 4, 0, 1, 2);
    return page;
}

QWidget *frmDogListFilter::secondPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    auto *classesCaption = new QLabel(QStringLiteral("Třída"), page);
    classesCaption->setObjectName(QStringLiteral("Label688"));
    // This one list holds both regular and special classes, told apart by their prefixes.
    m_classes = checkList(QStringLiteral("lvwTridy"), classesCaption, {QStringLiteral("Název")}, page);
    auto *ringsCaption = new QLabel(QStringLiteral("Kruh"), page);
    ringsCaption->setObjectName(QStringLiteral("Label6dd"));
    m_rings = checkList(QStringLiteral("lvwKruhy"), ringsCaption, {QStringLiteral("Název")}, page);
    auto *breedsCaption = new QLabel(QStringLiteral("Plemeno"), page);
    breedsCaption->setObjectName(QStringLiteral("Label654"));
    m_breeds = checkList(QStringLiteral("lvwPlemena"), breedsCaption,
                         {QStringLiteral("Český název"), QStringLiteral("Původní název")}, page);
    auto *menu = new QPushButton(QStringLiteral("..."), page);
    menu->setObjectName(QStringLiteral("cmdMenu"));
    // Opens the select/clear menu for the breed list.
    ui::connectGuarded(menu, &QPushButton::clicked, this, [this] { ShowBreedSelectionMenu(); });
    grid->addWidget(classesCaption, 0, 0);
    grid->addWidget(m_classes, 1, 0);
    grid->addWidget(ringsCaption, 0, 1);
    grid->addWidget(m_rings, 1, 1);
    auto *breedsHead = new QHBoxLayout;
    breedsHead->addWidget(breedsCaption, 1);
    breedsHead->addWidget(menu);
    grid->addLayout(breedsHead, 2, 0, 1, 2);
    grid->addWidget(m_breeds, 3, 0, 1, 2);
    return page;
}

QTreeWidget *frmDogListFilter::checkList(const QString &name, QLabel *caption, const QStringList &headers,
                                         QWidget *parent)
{
    QTreeWidget *list = ui::reportList(parent, name, headers);
    list->setRootIsDecorated(false);
    // Registers the caption so MarkActiveCriterion can find it; a list not made here has no entry
    // in m_captions.
    m_captions.insert(list, caption);
    // itemChanged fires on each check toggle, so the caption colour follows every click.
    connect(list, &QTreeWidget::itemChanged, this, [this, list] { MarkActiveCriterion(list); });
    return list;
}

QTreeWidgetItem *frmDogListFilter::addItem(QTreeWidget *list, const QString &key, const QString &text,
                                           const QString &icon)
{
    auto *item = new QTreeWidgetItem(list, {text});
    // Items can be ticked but not renamed, and each starts unchecked.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    item->setData(0, KeyRole, key);
    item->setCheckState(0, Qt::Unchecked);
    item->setIcon(0, ui::commandIcon(icon));
    return item;
}

void frmDogListFilter::LoadFilterLists()
{
    // Frames start switched off and the sex choice starts on male before the saved form settings
    // are loaded.
    for (QGroupBox *frame : {m_dates, m_sex, m_finance})
        frame->setChecked(false);
    m_male->setChecked(true);
    ui::LoadFormSettings(this);
    const SharedState &state = sharedState();
    // Regular and special classes go into the same list with keys C1 to C10 and CNO1 to CNO10.
    for (int n = 1; n <= ListedClasses; ++n)
        if (!state.ClassNames[n].isEmpty())
            addItem(m_classes, ClassPrefix + QString::number(n), state.ClassNames[n], QStringLiteral("node-class"));
    for (int n = 1; n <= ListedClasses; ++n)
        if (!state.SpecialClassNames[n].isEmpty())
            addItem(m_classes, SpecialClassPrefix + QString::number(n), state.SpecialClassNames[n],
                    QStringLiteral("node-class"));
    // Ordered by name with the CZ collation; ID breaks ties between equal names.
    for (const DbRow &ring : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Kruhy ORDER BY Nazev COLLATE CZ, ID")))
        addItem(m_rings, RingPrefix + QString::number(ring.integer("ID")), ring.text("Nazev"),
                QStringLiteral("node-ring"));
    // Only breeds with Pouzivat set are offered; own breeds are flagged under OwnRole and shown
    // blue in both columns.
    for (const DbRow &breed : m_db.select(QStringLiteral(
             "SELECT ID, Nazev, NazevOrig, Vlastni FROM Plemena WHERE Pouzivat <> 0 ORDER BY Nazev COLLATE CZ, ID"))) {
        QTreeWidgetItem *item = addItem(m_breeds, BreedPrefix + QString::number(breed.integer("ID")),
                                        breed.text("Nazev"), QStringLiteral("node-breed"));
        item->setText(1, breed.text("NazevOrig"));
        const bool own = breed.flag("Vlastni");
        item->setData(0, OwnRole, own);
        if (own)
            for (int column : {0, 1})
                item->setForeground(column, Blue);
    }
    // Shows and then competitions fill the one entries list, each ordered by ID.
    for (const DbRow &show : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Vystavy ORDER BY ID")))
        addItem(m_entries, ShowPrefix + QString::number(show.integer("ID")), show.text("Nazev"),
                QStringLiteral("shows"));
    for (const DbRow &competition : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Souteze ORDER BY ID")))
        addItem(m_entries, CompetitionPrefix + QString::number(competition.integer("ID")), competition.text("Nazev"),
                QStringLiteral("competitions"));
    for (const DbRow &award : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Oceneni ORDER BY ID")))
        addItem(m_awards, AwardPrefix + QString::number(award.integer("ID")), award.text("Nazev"),
                QStringLiteral("awards"));
    // Runs last and presets the birth-date range whether or not the date frame is on.
    fillDates();
}

// The range opens on the earliest and the latest birth date entered.
void frmDogListFilter::fillDates()
{
    // Null, blank and '0' birth dates are left out of MIN and MAX; a missing row or an invalid
    // date puts today in that end of the range.
    const std::optional<DbRow> range =
        m_db.selectFirst(QStringLiteral("SELECT MIN(DatumNar) AS Od, MAX(DatumNar) AS Do FROM Psi "
                                        "WHERE DatumNar IS NOT NULL AND TRIM(DatumNar) NOT IN ('', '0')"));
    const QDate today = Clock::today();
    const QDate from = range ? range->date("Od") : QDate();
    const QDate to = range ? range->date("Do") : QDate();
    m_from->setDate(from.isValid() ? from : today);
    m_to->setDate(to.isValid() ? to : today);
}

void frmDogListFilter::MarkActiveCriterion(QTreeWidget *list)
{
    // Blue while at least one top-level item is checked, black otherwise; the list must come from
    // checkList, since its caption is looked up in m_captions.
    bool anyChecked = false;
    for (const QTreeWidgetItem *item : ui::topLevelItems(list))
        anyChecked = anyChecked || item->checkState(0) == Qt::Checked;
    QPalette palette = m_captions.value(list)->palette();
    palette.setColor(QPalette::WindowText, anyChecked ? Blue : Black);
    m_captions.value(list)->setPalette(palette);
}

void frmDogListFilter::markText(QLabel *caption, const QString &text)
{
    QPalette palette = caption->palette();
    // Whitespace-only text counts as empty, matching the trimmed names that criteria() stores.
    palette.setColor(QPalette::WindowText, text.trimmed().isEmpty() ? Black : Blue);
    caption->setPalette(palette);
}

void frmDogListFilter::ShowBreedSelectionMenu()
{
    const int chosen = ui::PopupMenus::exec(
        this,
        {ui::MenuItem::action(SelectAll, QStringLiteral("Vybrat všechna plemena")),
         ui::MenuItem::action(SelectOwn, QStringLiteral("Vybrat všechna vlastní plemena")),
         ui::MenuItem::separatorItem(), ui::MenuItem::action(ClearAll, QStringLiteral("Zrušit výběr všech plemen")),
         ui::MenuItem::action(ClearOwn, QStringLiteral("Zrušit výběr vlastních plemen"))},
        QCursor::pos());
    // 0 means the menu closed without a choice, so nothing changes.
    if (chosen == 0)
        return;
    // Signals are blocked so the caption is not recoloured once per item; it is recoloured once
    // after the loop.
    const QSignalBlocker quiet(m_breeds);
    for (QTreeWidgetItem *item : ui::topLevelItems(m_breeds)) {
        const bool own = item->data(0, OwnRole).toBool();
        // SelectAll ticks every breed and ClearAll clears every breed. SelectOwn ticks own breeds
        // and, through the else branch, unticks all others, so only own breeds remain. ClearOwn
        // unticks own breeds and leaves the rest. Example: own A and other B both ticked;
        // SelectOwn leaves A ticked and B clear, while ClearOwn leaves A clear and B ticked.
        if (chosen == SelectAll || (chosen == SelectOwn && own))
            item->setCheckState(0, Qt::Checked);
        else if (chosen == ClearAll || own || chosen == SelectOwn)
            item->setCheckState(0, Qt::Unchecked);
    }
    MarkActiveCriterion(m_breeds);
}

DogListFilter frmDogListFilter::criteria() const
{
    DogListFilter filter;
    filter.dogName = m_dogName->text().trimmed();
    filter.ownerName = m_ownerName->text().trimmed();
    filter.awards = checkedIds(m_awards, AwardPrefix);
    // Shows and competitions are split out of the one entries list by their V and S prefixes.
    filter.shows = checkedIds(m_entries, ShowPrefix);
    filter.competitions = checkedIds(m_entries, CompetitionPrefix);
    filter.financeOn = m_finance->isChecked();
    filter.underpaid = m_financeBoxes[0]->isChecked();
    filter.overpaid = m_financeBoxes[1]->isChecked();
    filter.settled = m_financeBoxes[2]->isChecked();
    filter.datesOn = m_dates->isChecked();
    // The dates are read even with the date frame off; datesOn tells the list whether to use them.
    filter.bornFrom = m_from->date();
    filter.bornTo = m_to->date();
    filter.sexOn = m_sex->isChecked();
    // False means female, and it only counts when sexOn is set.
    filter.male = m_male->isChecked();
    // Both class sets come from one list; the numeric test in checkedIds keeps CNO keys out of the
    // C set.
    filter.classes = checkedIds(m_classes, ClassPrefix);
    filter.specialClasses = checkedIds(m_classes, SpecialClassPrefix);
    filter.rings = checkedIds(m_rings, RingPrefix);
    filter.breeds = checkedIds(m_breeds, BreedPrefix);
    return filter;
}

// A date typed wrong would silently open its end of the range: it is refused.
bool frmDogListFilter::datesReadable()
{
    // With the date frame off the boxes are not checked at all.
    if (!m_dates->isChecked())
        return true;
    // The from box is confirmed first; if it fails, the to box is not checked.
    return m_from->confirm(this, windowTitle()) && m_to->confirm(this, windowTitle());
}

void frmDogListFilter::done(int result)
{
    // OK with an unreadable date returns without closing, so the dialog stays open for correction.
    if (result == QDialog::Accepted && !datesReadable())
        return;
    if (result == QDialog::Accepted)
        sharedState().ChosenDogListFilter = criteria();
    // Settings are saved on every close, OK or Cancel.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
