#include "dogcard.h"

#include "balance.h"
#include "classes.h"
#include "collapsibleframe.h"
#include "commands.h"
#include "database.h"
#include "dogframes.h"
#include "errorguard.h"
#include "fees.h"
#include "helpers.h"
#include "linklabel.h"
#include "postalcode.h"
#include "reportlist.h"
#include "schema.h"
#include "sharedstate.h"
#include "twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QtMath>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace tamlo;

// The dog's own row, as the card needs it.
struct DogRow
{
    int id = 0;
    int breed = 0;
    int classNumber = 0;
    bool firstClosing = false;
    bool firstDog = false;
};

namespace {

const QColor Offered(190, 190, 190);
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int StoredRole = Qt::UserRole + 2; // the check mark as the database holds it

void rememberTicks(QTreeWidget *list)
{
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setData(0, StoredRole, list->topLevelItem(i)->checkState(0));
}

// A tick the database refused is taken back at once: a later tick must not store it unseen.
void restoreTicks(QTreeWidget *list)
{
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::CheckState(list->topLevelItem(i)->data(0, StoredRole).toInt()));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Ano") : QStringLiteral("Ne");
}

// A link covers its text and little else: 1.3 times the text's width.
void fitToText(QLabel *link)
{
    link->setFixedWidth(qCeil(1.3 * link->fontMetrics().horizontalAdvance(link->text())));
}

} // namespace

DogCard::DogCard(Database &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("picPesInfo"));
    // A card taller than the pane scrolls rather than squeezing its frames.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(m_scroll);
    m_scroll->setWidget(inner);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_layout = new QVBoxLayout(inner);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    buildOwnLines(inner);
    m_frames = {buildOrigin(inner), buildOwner(inner), buildShows(inner), buildAwards(inner)};
    for (ui::CollapsibleFrame *frame : m_frames)
        m_layout->addWidget(frame);
    m_layout->addStretch(0); // the rest, when both lower frames are folded
    buildNote(inner);

    connect(m_frames[0], &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleOrigin(m_frameState)); });
    connect(m_frames[1], &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleOwner(m_frameState)); });
    connect(m_frames[2], &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleShows(m_frameState, sharedSpace())); });
    connect(m_frames[3], &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleAwards(m_frameState, sharedSpace())); });
    applyFrames(m_frameState);

    // A tick that could not be stored is taken back; the money block still fits the stored ticks.
    connect(m_awards, &QTreeWidget::itemChanged, this, [this] {
        if (!ui::guarded(window(), [this] { SaveDogAwards(); }))
            restoreTicks(m_awards);
    });
    connect(m_entries, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row) {
        if (!ui::guarded(window(), [this, row] { SaveShowRegistration(row); }))
            restoreTicks(m_entries);
    });
}

// The heading with its edit link, and the dog's own lines above the frames.
void DogCard::buildOwnLines(QWidget *card)
{
    auto *heading = new QLabel(QStringLiteral("Detailní informace o psovi"), card);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *edit = new ui::LinkLabel(QStringLiteral("Editovat"), card);
    edit->setObjectName(QStringLiteral("lblEdit"));
    connect(edit, &ui::LinkLabel::pressed, this, [this] { emit editWanted(m_dogId); });
    auto *top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(edit);
    m_layout->addLayout(top);
    QGridLayout *own = linesGrid();
    line(0, QStringLiteral("Plemeno:"), card, own, 0);
    line(4, QStringLiteral("Datum narození:"), card, own, 1);
    line(19, QStringLiteral("Třída:"), card, own, 2);
    line(5, QStringLiteral("Pohlaví:"), card, own, 3);
    m_layout->addLayout(own);
}

ui::CollapsibleFrame *DogCard::buildOrigin(QWidget *card)
{
    auto *origin = new ui::CollapsibleFrame(QStringLiteral("Původ"), card);
    origin->setObjectName(QStringLiteral("fraPuvod"));
    QGridLayout *grid = linesGrid();
    origin->contentLayout()->addLayout(grid);
    const QList<std::pair<int, const char *>> lines = {
        {6, "Chovatelská stanice:"}, {13, "Chovatel:"}, {8, "PK:"}, {11, "Otec:"}, {12, "Matka:"}};
    for (int row = 0; row < lines.size(); ++row)
        line(lines[row].first, QString::fromUtf8(lines[row].second), origin, grid, row);
    return origin;
}

// The owner's lines; the name opens the owner view (a right press its dogs'
// menu) and the e-mail a mail. The pictures edit the owner, step to its
// other dogs and list them.
ui::CollapsibleFrame *DogCard::buildOwner(QWidget *card)
{
    auto *owner = new ui::CollapsibleFrame(QStringLiteral("Majitel"), card);
    owner->setObjectName(QStringLiteral("fraMajitel"));
    QGridLayout *grid = linesGrid();
    owner->contentLayout()->addLayout(grid);
    auto *name = new ui::LinkLabel(QString(), owner);
    auto *mail = new ui::LinkLabel(QString(), owner);
    // The address at the left, the state and the contacts beside it.
    const QList<std::tuple<int, const char *, QLabel *>> lines = {
        {17, "Jméno:", name}, {16, "Ulice:", nullptr},    {15, "PSČ:", nullptr}, {14, "Město:", nullptr},
        {24, "Stát:", nullptr}, {34, "Telefon:", nullptr}, {35, "Email:", mail}};
    for (int i = 0; i < lines.size(); ++i) {
        const auto &[index, caption, value] = lines[i];
        line(index, QString::fromUtf8(caption), owner, grid, i % 4, value, i < 4 ? 0 : 2);
    }
    grid->setColumnStretch(3, 1);
    name->setToolTip(QStringLiteral("Zobrazit detailní informace o vystavovateli"));
    connect(name, &ui::LinkLabel::released, this, [this, name](Qt::MouseButton button) {
        if (button == Qt::LeftButton && !name->property("tag").toString().isEmpty())
            emit ownerViewWanted(name->property("tag").toInt());
    });
    connect(name, &ui::LinkLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            emit ownerMenuWanted(m_dogId);
    });
    connect(mail, &ui::LinkLabel::released, this, [this] { emit mailWanted(m_lines[35]->text()); });
    grid->addLayout(buildOwnerPictures(owner), 0, 4);
    return owner;
}

QHBoxLayout *DogCard::buildOwnerPictures(QWidget *owner)
{
    auto *editOwner = new QToolButton(owner);
    editOwner->setObjectName(QStringLiteral("picEditMajitele"));
    editOwner->setIcon(ui::commandIcon(QStringLiteral("edit")));
    editOwner->setToolTip(QStringLiteral("Upravit majitele"));
    connect(editOwner, &QToolButton::clicked, this, [this] { emit ownerEditWanted(m_ownerId); });
    m_prev = new QToolButton(owner);
    m_prev->setObjectName(QStringLiteral("picPrev"));
    m_prev->setArrowType(Qt::LeftArrow);
    m_next = new QToolButton(owner);
    m_next->setObjectName(QStringLiteral("picNext"));
    m_next->setArrowType(Qt::RightArrow);
    connect(m_prev, &QToolButton::pressed, this, [this] { emit dogWanted(m_prev->property("tag").toString()); });
    connect(m_next, &QToolButton::pressed, this, [this] { emit dogWanted(m_next->property("tag").toString()); });
    m_list = new QToolButton(owner);
    m_list->setObjectName(QStringLiteral("picList"));
    m_list->setIcon(ui::commandIcon(QStringLiteral("exhibitors")));
    m_list->setToolTip(QStringLiteral("Seznam psů tohoto majitele"));
    connect(m_list, &QToolButton::pressed, this, [this] { emit ownerMenuWanted(m_dogId); });
    auto *pictures = new QHBoxLayout;
    for (QToolButton *picture : {editOwner, m_prev, m_next, m_list})
        pictures->addWidget(picture);
    pictures->addStretch(1);
    return pictures;
}

// The shows and competitions, and below them the money block: the totals in
// one column, the flags in the next, the payment links at the right.
ui::CollapsibleFrame *DogCard::buildShows(QWidget *card)
{
    auto *shows = new ui::CollapsibleFrame(QStringLiteral("Účast ve výstavách a soutěžích"), card);
    shows->setObjectName(QStringLiteral("fraVystavy"));
    m_entries = checkList(QStringLiteral("lvwSouteze"), {QStringLiteral("Název"), QStringLiteral("Cena")}, shows);
    shows->contentLayout()->addWidget(m_entries, 1);
    QGridLayout *money = linesGrid();
    m_money = money;
    money->setColumnStretch(1, 0);
    money->setHorizontalSpacing(fontMetrics().averageCharWidth() * 2);
    line(37, QStringLiteral("Cena celkem:"), shows, money, 0);
    line(22, QStringLiteral("Uhrazeno:"), shows, money, 1);
    line(23, QStringLiteral("Rozdíl:"), shows, money, 2);
    m_lines[21] = new QLabel(shows);
    m_lines[21]->setObjectName(QStringLiteral("lblInfoLine21"));
    money->addWidget(m_lines[21], 2, 2);
    line(10, QStringLiteral("První pes:"), shows, money, 0, nullptr, 3);
    line(18, QStringLiteral("Uzávěrka:"), shows, money, 1, nullptr, 3);
    money->setColumnStretch(5, 1);
    auto *payment = new ui::LinkLabel(QStringLiteral("Příjem platby"), shows);
    payment->setObjectName(QStringLiteral("lblNovaPlatba"));
    payment->setToolTip(QStringLiteral("Přidat novou platbu"));
    connect(payment, &ui::LinkLabel::pressed, this, [this] { emit paymentWanted(m_dogId); });
    auto *payments = new ui::LinkLabel(QStringLiteral("Seznam přijatých plateb"), shows);
    payments->setObjectName(QStringLiteral("lblSeznamPlateb"));
    payments->setToolTip(QStringLiteral("Zobrazit seznam všech přijatých plateb za psa"));
    connect(payments, &ui::LinkLabel::pressed, this, [this] { emit paymentsWanted(m_dogId); });
    money->addWidget(payment, 0, 6, Qt::AlignRight);
    money->addWidget(payments, 1, 6, Qt::AlignRight);
    shows->contentLayout()->addLayout(money);
    return shows;
}

ui::CollapsibleFrame *DogCard::buildAwards(QWidget *card)
{
    auto *awards = new ui::CollapsibleFrame(QStringLiteral("Ocenění"), card);
    awards->setObjectName(QStringLiteral("fraOceneni"));
    m_awards = checkList(QStringLiteral("lvwOceneni"), {QStringLiteral("Název")}, awards);
    awards->contentLayout()->addWidget(m_awards, 1);
    return awards;
}

// The note is the card's last line: the frames above share what it leaves.
void DogCard::buildNote(QWidget *card)
{
    QGridLayout *note = linesGrid();
    line(9, QStringLiteral("Poznámka:"), card, note, 0);
    m_noteCaption = static_cast<QLabel *>(note->itemAtPosition(0, 0)->widget());
    m_noteCaption->setObjectName(QStringLiteral("lblInfoCaption8")); // the note's caption has its own index
    m_lines[9]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    m_layout->addLayout(note);
}

QGridLayout *DogCard::linesGrid() const
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    // Set, not inherited: the card's own spacing between frames is tighter.
    grid->setHorizontalSpacing(ui::twipsToPixels(120, logicalDpiX()));
    grid->setColumnStretch(1, 1);
    return grid;
}

// S: the height the shows and the awards frames share, from the top of the
// shows frame down to the note line, less the original's 400.
int DogCard::sharedSpace() const
{
    const int pixels = m_noteCaption->y() - m_frames[2]->y();
    return qRound(ui::pixelsToTwips(qMax(0, pixels), logicalDpiY())) - 400;
}

// The frames' states as the folding rules leave them. A folded frame shows
// its caption only; the lists fill their frames, never shorter than a few
// rows (the card scrolls when the pane is too short).
void DogCard::applyFrames(const dogframes::State &state)
{
    m_frameState = state;
    const bool open[] = {state.originOpen, state.ownerOpen, state.showsOpen, state.awardsOpen};
    for (int i = 0; i < 4; ++i) {
        ui::CollapsibleFrame *frame = m_frames[i];
        frame->setExpanded(open[i]);
        frame->setIndent(ui::twipsToPixels(dogframes::leftOf(open[i]) - dogframes::ExpandedLeft, logicalDpiX()));
        frame->setMaximumHeight(open[i] ? QWIDGETSIZE_MAX : frame->sizeHint().height());
    }
    shareLowerFrames();
    for (QTreeWidget *list : {m_entries, m_awards})
        list->setMinimumHeight(list->header()->sizeHint().height() + list->fontMetrics().height() * 3);
}

// The open lower frames share the space above the note in the proportion of
// what they need to show all their rows: where there is room, each list shows
// every row; where there is not, both give up alike.
void DogCard::shareLowerFrames()
{
    const auto need = [](const ui::CollapsibleFrame *frame, const QTreeWidget *list, int below) {
        if (!frame->isExpanded())
            return 0;
        const int rows = list->topLevelItemCount();
        return frame->captionBox()->sizeHint().height() + list->header()->sizeHint().height() +
               2 * list->frameWidth() + (rows > 0 ? rows * list->sizeHintForRow(0) : 0) + below;
    };
    const int shows = need(m_frames[2], m_entries, m_money->sizeHint().height());
    const int awards = need(m_frames[3], m_awards, 0);
    m_layout->setStretchFactor(m_frames[2], shows);
    m_layout->setStretchFactor(m_frames[3], awards);
    m_layout->setStretch(m_layout->indexOf(m_frames[3]) + 1, shows + awards == 0 ? 1 : 0);
}

QWidget *DogCard::link(const QString &name) const
{
    return findChild<QWidget *>(name);
}

// The awards held are the ticked rows, stored in one step.
void DogCard::SaveDogAwards()
{
    if (m_dogId == 0)
        return;
    Transaction transaction(m_db);
    m_db.exec(QStringLiteral("DELETE FROM PsiOceneni WHERE IDPsa = ?"), {m_dogId});
    for (int i = 0; i < m_awards->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_awards->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            m_db.insert(QStringLiteral("PsiOceneni"),
                        {{"IDPsa", m_dogId}, {"IDOceneni", row->data(0, KeyRole).toString().mid(1).toInt()}});
    }
    transaction.commit();
    rememberTicks(m_awards);
}

// A dog is entered in one show at most, and stays in one once entered;
// competitions are free. Entries and registrations are stored in one step.
void DogCard::SaveShowRegistration(QTreeWidgetItem *changed)
{
    if (m_dogId == 0)
        return;
    const auto isShow = [](const QTreeWidgetItem *row) { return row->data(0, KeyRole).toString().startsWith(u'V'); };
    {
        const QSignalBlocker quiet(m_entries);
        if (isShow(changed) && changed->checkState(0) == Qt::Checked) {
            for (int i = 0; i < m_entries->topLevelItemCount(); ++i)
                if (QTreeWidgetItem *row = m_entries->topLevelItem(i); row != changed && isShow(row))
                    row->setCheckState(0, Qt::Unchecked);
        } else if (isShow(changed)) {
            bool anyShow = false;
            for (int i = 0; i < m_entries->topLevelItemCount(); ++i)
                anyShow = anyShow || (isShow(m_entries->topLevelItem(i)) &&
                                      m_entries->topLevelItem(i)->checkState(0) == Qt::Checked);
            if (!anyShow)
                changed->setCheckState(0, Qt::Checked);
        }
    }
    Transaction transaction(m_db);
    m_db.exec(QStringLiteral("DELETE FROM Vazby_Souteze WHERE ID_Psa = ?"), {m_dogId});
    m_db.exec(QStringLiteral("DELETE FROM PsiVeVystavach WHERE PesID = ?"), {m_dogId});
    for (int i = 0; i < m_entries->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_entries->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const int id = row->data(0, KeyRole).toString().mid(1).toInt();
        if (isShow(row))
            m_db.insert(QStringLiteral("PsiVeVystavach"), {{"PesID", m_dogId}, {"VystavaID", id}});
        else
            m_db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Psa", m_dogId}, {"ID_Souteze", id}});
    }
    transaction.commit();
    rememberTicks(m_entries);
    emit entriesStored(m_dogId);
}

// A caption and its value in a row of the grid; the value is a plain label
// unless one is given.
QLabel *DogCard::line(int index, const QString &caption, QWidget *parent, QGridLayout *grid, int row,
                      QLabel *value, int column)
{
    auto *captionLabel = new QLabel(caption, parent);
    captionLabel->setObjectName(QStringLiteral("lblInfoCaption%1").arg(index));
    if (!value)
        value = new QLabel(parent);
    value->setObjectName(QStringLiteral("lblInfoLine%1").arg(index));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(captionLabel, row, column);
    grid->addWidget(value, row, column + 1);
    m_lines[index] = value;
    return value;
}

// Lists of check marks that the user ticks; nothing is edited in place.
QTreeWidget *DogCard::checkList(const QString &name, const QStringList &headers, QWidget *parent)
{
    QTreeWidget *list = ui::reportList(parent, name, headers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // The card decides the lists' heights (shareLowerFrames), not their own wishes.
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return list;
}

std::optional<QString> DogCard::fill(int dogId)
{
    const std::optional<DbRow> dog =
        m_db.selectFirst(QStringLiteral("SELECT p.*, b.Nazev AS BreedName, b.NazevOrig AS BreedOriginal FROM Psi p "
                                        "LEFT JOIN Plemena b ON b.ID = p.PlemenoID WHERE p.ID = ?"),
                         {dogId});
    if (!dog)
        return std::nullopt;
    // Until the card is whole it belongs to no dog: a tick then stores nothing.
    m_dogId = 0;
    const DogRow row{dogId, dog->integer("PlemenoID"), dog->integer("Trida"), dog->flag("PrvniUzaverka"),
                     dog->flag("PrvniPes")};
    const QString title = dog->text("Jmeno") + u' ' + dog->text("ChovnaStanice");
    const SharedState &state = sharedState();
    m_male = dog->flag("PohlaviPes");
    m_lines[0]->setText(dog->text("BreedName").isEmpty() ? dog->text("BreedOriginal") : dog->text("BreedName"));
    m_lines[4]->setText(shortDateText(dog->date("DatumNar")));
    const int classNumber = row.classNumber;
    m_lines[19]->setText(state.className(classNumber, row.breed));
    m_lines[5]->setText(m_male ? QStringLiteral("Pes") : QStringLiteral("Fena"));
    m_lines[9]->setText(dog->text("Poznamka"));
    m_lines[6]->setText(dog->text("ChovnaStanice"));
    m_lines[13]->setText(dog->text("Chovatel"));
    m_lines[8]->setText(dog->text("PK"));
    m_lines[11]->setText(dog->text("Otec"));
    m_lines[12]->setText(dog->text("Matka"));
    m_ownerId = dog->integer("MajitelID");
    try {
        const DogFees fees = ComputeDogFees(m_db, dogId);
        if (!fees.InRange)
            throw DbError(AmountsOutOfRangeText());
        fillOwner(m_ownerId);
        fillAwards(dogId);
        fillShowsAndCompetitions(row, fees);
        fillMoney(row, fees);
        fillNeighbours(m_ownerId, title);
        shareLowerFrames();
    } catch (const DbError &) {
        const QSignalBlocker quietAwards(m_awards);
        const QSignalBlocker quietEntries(m_entries);
        m_awards->clear();
        m_entries->clear();
        throw;
    }
    rememberTicks(m_awards);
    rememberTicks(m_entries);
    m_dogId = dogId;
    return title;
}

void DogCard::fillOwner(int ownerId)
{
    for (int index : {17, 16, 15, 14, 24, 34, 35})
        m_lines[index]->clear();
    for (int link : {17, 35})
        fitToText(m_lines[link]);
    m_lines[17]->setProperty("tag", QString());
    const std::optional<DbRow> owner =
        m_db.selectFirst(QStringLiteral("SELECT * FROM Majitele WHERE ID = ?"), {ownerId});
    if (!owner)
        return;
    m_lines[17]->setText(owner->text("Jmeno"));
    m_lines[17]->setProperty("tag", QString::number(ownerId));
    m_lines[16]->setText(owner->text("Ulice"));
    m_lines[15]->setText(owner->isNull("PSC") ? QString() : formatPostalCode(owner->integer("PSC")));
    m_lines[14]->setText(owner->text("Mesto"));
    m_lines[24]->setText(owner->text("Stat"));
    m_lines[34]->setText(owner->text("Telefon"));
    m_lines[35]->setText(owner->text("Email"));
    for (int link : {17, 35})
        fitToText(m_lines[link]);
}

// Check marks are set with the list's signals blocked: filling stores nothing.
void DogCard::fillAwards(int dogId)
{
    const QSignalBlocker quiet(m_awards);
    m_awards->clear();
    QSet<int> held;
    for (const DbRow &award : m_db.select(QStringLiteral("SELECT IDOceneni FROM PsiOceneni WHERE IDPsa = ?"), {dogId}))
        held.insert(award.integer("IDOceneni"));
    for (const DbRow &award : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Oceneni ORDER BY ID"))) {
        auto *item = new QTreeWidgetItem(m_awards, {award.text("Nazev")});
        item->setData(0, KeyRole, QStringLiteral("C%1").arg(award.integer("ID")));
        item->setIcon(0, ui::commandIcon(QStringLiteral("awards")));
        item->setCheckState(0, held.contains(award.integer("ID")) ? Qt::Checked : Qt::Unchecked);
    }
}

void DogCard::fillShowsAndCompetitions(const DogRow &dog, const DogFees &fees)
{
    const QSignalBlocker quiet(m_entries);
    m_entries->clear();
    const QString column = FeeColumnName({dog.firstClosing, dog.classNumber, dog.breed, dog.firstDog});
    const bool priced = schema::hasColumn(u"Vystavy", column);
    QSet<int> offered;
    for (const DbRow &entry :
         m_db.select(QStringLiteral("SELECT DISTINCT VystavaID FROM PsiVeVystavach WHERE PesID <> ?"), {dog.id}))
        offered.insert(entry.integer("VystavaID"));
    const QString fee = priced ? column : QStringLiteral("0");
    for (const DbRow &show :
         m_db.select(QStringLiteral("SELECT ID, Nazev, %1 AS Fee FROM Vystavy ORDER BY ID").arg(fee))) {
        const int id = show.integer("ID");
        auto *item = new QTreeWidgetItem(m_entries, {show.text("Nazev"), QString()});
        item->setData(0, KeyRole, QStringLiteral("V%1").arg(id));
        item->setIcon(0, ui::commandIcon(QStringLiteral("shows")));
        const bool own = fees.ShowID == id;
        item->setCheckState(0, own ? Qt::Checked : Qt::Unchecked);
        if (own) {
            item->setText(1, PlainMoney(fees.ShowFee));
        } else if (offered.contains(id)) {
            item->setText(1, PlainMoney(Money::fromWhole(show.integer64("Fee"))));
            item->setForeground(1, Offered);
        }
    }
    QSet<int> registered;
    for (const DbRow &entry :
         m_db.select(QStringLiteral("SELECT ID_Souteze FROM Vazby_Souteze WHERE ID_Psa = ?"), {dog.id}))
        registered.insert(entry.integer("ID_Souteze"));
    for (const DbRow &competition :
         m_db.select(QStringLiteral("SELECT ID, Nazev, Cena FROM Souteze ORDER BY Nazev COLLATE CZ, ID"))) {
        const int id = competition.integer("ID");
        auto *item = new QTreeWidgetItem(
            m_entries, {competition.text("Nazev"), PlainMoney(Money::fromWhole(competition.integer64("Cena")))});
        item->setData(0, KeyRole, QStringLiteral("k%1").arg(id));
        item->setIcon(0, ui::commandIcon(QStringLiteral("competitions")));
        item->setCheckState(0, registered.contains(id) ? Qt::Checked : Qt::Unchecked);
        if (!registered.contains(id))
            item->setForeground(1, Offered);
    }
}

void DogCard::fillMoney(const DogRow &dog, const DogFees &fees)
{
    m_lines[37]->setText(MoneyFormat(fees.Price));
    m_lines[22]->setText(MoneyFormat(fees.Paid));
    m_lines[23]->setText(MoneyFormat(fees.Balance));
    const QColor colour = ui::balanceColour(fees.Balance, ui::BalanceReader::DogCard).value_or(QColor(0, 0, 0));
    m_lines[23]->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    const ui::BalanceWord word = ui::balanceWord(fees.Balance);
    m_lines[21]->setText(word.text);
    m_lines[21]->setStyleSheet(QStringLiteral("color: %1").arg(word.colour.name()));
    m_lines[10]->setText(yesNo(dog.firstDog));
    m_lines[18]->setText(dog.firstClosing ? QStringLiteral("První") : QStringLiteral("Druhá"));
}

// The greatest title below the shown one and the smallest above, whatever
// order the rows come in; the same title is neither.
void DogCard::fillNeighbours(int ownerId, const QString &title)
{
    std::optional<std::pair<QString, int>> previous;
    std::optional<std::pair<QString, int>> next;
    for (const DbRow &dog :
         m_db.select(QStringLiteral("SELECT ID, Jmeno, ChovnaStanice FROM Psi WHERE MajitelID = ?"), {ownerId})) {
        const QString other = dog.text("Jmeno") + u' ' + dog.text("ChovnaStanice");
        const int id = dog.integer("ID");
        if (other < title && (!previous || other > previous->first))
            previous = std::pair{other, id};
        if (other > title && (!next || other < next->first))
            next = std::pair{other, id};
    }
    const auto show = [](QToolButton *arrow, const std::optional<std::pair<QString, int>> &dog) {
        arrow->setVisible(dog.has_value());
        arrow->setProperty("tag", dog ? QStringLiteral("P%1").arg(dog->second) : QString());
        arrow->setToolTip(dog ? dog->first : QString());
    };
    show(m_prev, previous);
    show(m_next, next);
    m_list->setVisible(previous || next);
}
