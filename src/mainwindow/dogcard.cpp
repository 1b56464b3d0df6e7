#include "dogcard.h"

#include "balance.h"
#include "classes.h"
#include "collapsibleframe.h"
#include "commands.h"
#include "database.h"
#include "dogframes.h"
#include "elidedlabel.h"
#include "errorguard.h"
#include "fees.h"
#include "helpers.h"
#include "linklabel.h"
#include "postalcode.h"
#include "reportlist.h"
#include "schema.h"
#include "showtree.h"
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

#include <algorithm>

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

using Slot = DogCard::Slot;

struct Line
{
    Slot slot;
    const char *caption;
};

const Line OriginLines[] = {{Slot::Kennel, "Chovatelská stanice:"},
                            {Slot::Breeder, "Chovatel:"},
                            {Slot::StudBook, "PK:"},
                            {Slot::Sire, "Otec:"},
                            {Slot::Dam, "Matka:"}};
// The address at the left, the state and the contacts beside it.
const Line OwnerLines[] = {{Slot::OwnerName, "Jméno:"}, {Slot::Street, "Ulice:"}, {Slot::PostalCode, "PSČ:"},
                           {Slot::City, "Město:"},      {Slot::Country, "Stát:"}, {Slot::Phone, "Telefon:"},
                           {Slot::Email, "Email:"}};
constexpr int OwnerLinesPerColumn = 4;
constexpr Slot OwnerLinks[] = {Slot::OwnerName, Slot::Email};
constexpr int NoteCaption = 8; // the note's caption has its own number

QString captionName(int number)
{
    return QStringLiteral("lblInfoCaption%1").arg(number);
}

const QColor Offered(190, 190, 190);
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int StoredRole = Qt::UserRole + 2; // the check mark as the database holds it

// A row's key is the letter of its kind and the ID of its record.
enum class RowKind { Show, Competition, Award };

struct RowMark
{
    QChar letter;
    const char *icon;
};

const RowMark Marks[] = {{u'V', "shows"}, {u'k', "competitions"}, {u'C', "awards"}}; // in RowKind's order

RowMark markOf(RowKind kind)
{
    return Marks[int(kind)];
}

QString rowKey(RowKind kind, int id)
{
    return markOf(kind).letter + QString::number(id);
}

RowKind rowKindOf(const QTreeWidgetItem *row)
{
    const QString key = row->data(0, KeyRole).toString();
    for (RowKind kind : {RowKind::Show, RowKind::Competition})
        if (key.startsWith(markOf(kind).letter))
            return kind;
    return RowKind::Award;
}

int rowIdOf(const QTreeWidgetItem *row)
{
    return row->data(0, KeyRole).toString().mid(1).toInt();
}

QTreeWidgetItem *addRow(QTreeWidget *list, const QStringList &texts, RowKind kind, int id, bool ticked)
{
    auto *item = new QTreeWidgetItem(list, texts);
    item->setData(0, KeyRole, rowKey(kind, id));
    item->setIcon(0, ui::commandIcon(QString::fromLatin1(markOf(kind).icon)));
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool isTicked(const QTreeWidgetItem *row)
{
    return row->checkState(0) == Qt::Checked;
}

QList<QTreeWidgetItem *> rowsOf(const QTreeWidget *list, RowKind kind)
{
    QList<QTreeWidgetItem *> rows = ui::topLevelItems(list);
    rows.removeIf([kind](const QTreeWidgetItem *row) { return rowKindOf(row) != kind; });
    return rows;
}

QSet<int> idsIn(const QList<DbRow> &rows, QAnyStringView column)
{
    QSet<int> ids;
    for (const DbRow &row : rows)
        ids.insert(row.integer(column));
    return ids;
}

void rememberTicks(QTreeWidget *list)
{
    const QSignalBlocker quiet(list);
    for (QTreeWidgetItem *row : ui::topLevelItems(list))
        row->setData(0, StoredRole, row->checkState(0));
}

// A tick the database refused is taken back at once: a later tick must not store it unseen.
void restoreTicks(QTreeWidget *list)
{
    const QSignalBlocker quiet(list);
    for (QTreeWidgetItem *row : ui::topLevelItems(list))
        row->setCheckState(0, Qt::CheckState(row->data(0, StoredRole).toInt()));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Ano") : QStringLiteral("Ne");
}

// A link covers its text and little else: 1.3 times the text's width, less
// when the pane is too narrow for a long one.
void fitToText(QLabel *link)
{
    link->setMaximumWidth(qCeil(1.3 * link->fontMetrics().horizontalAdvance(link->text())));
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
    for (ui::CollapsibleFrame *box : m_frames)
        m_layout->addWidget(box);
    m_layout->addStretch(0); // the rest, when both lower frames are folded
    buildNote(inner);
    connectFrames();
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

void DogCard::connectFrames()
{
    connect(frame(Frame::Origin), &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleOrigin(m_frameState)); });
    connect(frame(Frame::Owner), &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleOwner(m_frameState)); });
    connect(frame(Frame::Shows), &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleShows(m_frameState, sharedSpace())); });
    connect(frame(Frame::Awards), &ui::CollapsibleFrame::captionClicked, this,
            [this] { applyFrames(dogframes::toggleAwards(m_frameState, sharedSpace())); });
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
    line(Slot::BreedName, QStringLiteral("Plemeno:"), card, own, 0);
    line(Slot::BirthDate, QStringLiteral("Datum narození:"), card, own, 1);
    line(Slot::ClassName, QStringLiteral("Třída:"), card, own, 2);
    line(Slot::Sex, QStringLiteral("Pohlaví:"), card, own, 3);
    m_layout->addLayout(own);
}

ui::CollapsibleFrame *DogCard::buildOrigin(QWidget *card)
{
    auto *origin = new ui::CollapsibleFrame(QStringLiteral("Původ"), card);
    origin->setObjectName(QStringLiteral("fraPuvod"));
    QGridLayout *grid = linesGrid();
    origin->contentLayout()->addLayout(grid);
    for (int row = 0; row < int(std::size(OriginLines)); ++row)
        line(OriginLines[row].slot, QString::fromUtf8(OriginLines[row].caption), origin, grid, row);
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
    keep(Slot::OwnerName, name); // so that label() hands the links to line()
    keep(Slot::Email, mail);
    for (int i = 0; i < int(std::size(OwnerLines)); ++i) {
        const Slot slot = OwnerLines[i].slot;
        line(slot, QString::fromUtf8(OwnerLines[i].caption), owner, grid, i % OwnerLinesPerColumn, label(slot),
             i < OwnerLinesPerColumn ? 0 : 2);
    }
    grid->setColumnStretch(3, 1);
    // The expanding values, not the links' narrow widths, set how wide their
    // columns may grow; each link keeps its own width at its cell's left.
    for (const Line &ownerLine : OwnerLines)
        if (std::find(std::begin(OwnerLinks), std::end(OwnerLinks), ownerLine.slot) == std::end(OwnerLinks))
            label(ownerLine.slot)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    name->setToolTip(QStringLiteral("Zobrazit detailní informace o vystavovateli"));
    connect(name, &ui::LinkLabel::released, this, [this, name](Qt::MouseButton button) {
        if (button == Qt::LeftButton && !name->property("tag").toString().isEmpty())
            emit ownerViewWanted(name->property("tag").toInt());
    });
    connect(name, &ui::LinkLabel::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            emit ownerMenuWanted(m_dogId);
    });
    connect(mail, &ui::LinkLabel::released, this, [this, mail] { emit mailWanted(mail->text()); });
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
    shows->contentLayout()->addLayout(buildMoney(shows));
    return shows;
}

QGridLayout *DogCard::buildMoney(QWidget *shows)
{
    QGridLayout *money = linesGrid();
    m_money = money;
    money->setColumnStretch(1, 0);
    money->setHorizontalSpacing(fontMetrics().averageCharWidth() * 2);
    line(Slot::Price, QStringLiteral("Cena celkem:"), shows, money, 0);
    line(Slot::Paid, QStringLiteral("Uhrazeno:"), shows, money, 1);
    line(Slot::Balance, QStringLiteral("Rozdíl:"), shows, money, 2);
    money->addWidget(keep(Slot::BalanceWord, new QLabel(shows)), 2, 2);
    line(Slot::FirstDog, QStringLiteral("První pes:"), shows, money, 0, nullptr, 3);
    line(Slot::Closing, QStringLiteral("Uzávěrka:"), shows, money, 1, nullptr, 3);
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
    return money;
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
    line(Slot::Note, QStringLiteral("Poznámka:"), card, note, 0);
    m_noteCaption = static_cast<QLabel *>(note->itemAtPosition(0, 0)->widget());
    m_noteCaption->setObjectName(captionName(NoteCaption));
    label(Slot::Note)->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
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
    const int pixels = m_noteCaption->y() - frame(Frame::Shows)->y();
    return qRound(ui::pixelsToTwips(qMax(0, pixels), logicalDpiY())) - 400;
}

// The frames' states as the folding rules leave them. A folded frame shows
// its caption only; the lists fill their frames, never shorter than a few
// rows (the card scrolls when the pane is too short).
void DogCard::applyFrames(const dogframes::State &state)
{
    m_frameState = state;
    const bool open[] = {state.originOpen, state.ownerOpen, state.showsOpen, state.awardsOpen}; // as Frame
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        ui::CollapsibleFrame *box = m_frames[i];
        box->setExpanded(open[i]);
        box->setIndent(ui::twipsToPixels(dogframes::leftOf(open[i]) - dogframes::ExpandedLeft, logicalDpiX()));
        box->setMaximumHeight(open[i] ? QWIDGETSIZE_MAX : box->sizeHint().height());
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
    const int shows = need(frame(Frame::Shows), m_entries, m_money->sizeHint().height());
    const int awards = need(frame(Frame::Awards), m_awards, 0);
    m_layout->setStretchFactor(frame(Frame::Shows), shows);
    m_layout->setStretchFactor(frame(Frame::Awards), awards);
    m_layout->setStretch(m_layout->indexOf(frame(Frame::Awards)) + 1, shows + awards == 0 ? 1 : 0);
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
    for (const QTreeWidgetItem *row : ui::topLevelItems(m_awards))
        if (isTicked(row))
            m_db.insert(QStringLiteral("PsiOceneni"), {{"IDPsa", m_dogId}, {"IDOceneni", rowIdOf(row)}});
    transaction.commit();
    rememberTicks(m_awards);
}

// Competitions are free. Entries and registrations are stored in one step.
void DogCard::SaveShowRegistration(QTreeWidgetItem *changed)
{
    if (m_dogId == 0)
        return;
    keepOneShow(changed);
    Transaction transaction(m_db);
    m_db.exec(QStringLiteral("DELETE FROM Vazby_Souteze WHERE ID_Psa = ?"), {m_dogId});
    m_db.exec(QStringLiteral("DELETE FROM PsiVeVystavach WHERE PesID = ?"), {m_dogId});
    for (const QTreeWidgetItem *row : ui::topLevelItems(m_entries)) {
        if (!isTicked(row))
            continue;
        if (rowKindOf(row) == RowKind::Show)
            m_db.insert(QStringLiteral("PsiVeVystavach"), {{"PesID", m_dogId}, {"VystavaID", rowIdOf(row)}});
        else
            m_db.insert(QStringLiteral("Vazby_Souteze"), {{"ID_Psa", m_dogId}, {"ID_Souteze", rowIdOf(row)}});
    }
    transaction.commit();
    rememberTicks(m_entries);
    emit entriesStored(m_dogId);
}

// A dog is entered in one show at most, and stays in one once entered.
void DogCard::keepOneShow(QTreeWidgetItem *changed)
{
    if (rowKindOf(changed) != RowKind::Show)
        return;
    const QSignalBlocker quiet(m_entries);
    const QList<QTreeWidgetItem *> shows = rowsOf(m_entries, RowKind::Show);
    if (isTicked(changed)) {
        for (QTreeWidgetItem *row : shows)
            if (row != changed)
                row->setCheckState(0, Qt::Unchecked);
    } else if (std::none_of(shows.cbegin(), shows.cend(), isTicked)) {
        changed->setCheckState(0, Qt::Checked);
    }
}

// A caption and its value in a row of the grid; the value is a plain label
// unless one is given.
QLabel *DogCard::line(Slot slot, const QString &caption, QWidget *parent, QGridLayout *grid, int row, QLabel *value,
                      int column)
{
    auto *captionLabel = new QLabel(caption, parent);
    captionLabel->setObjectName(captionName(int(slot)));
    // A long value gives way: the card never needs more than the pane's width.
    value = keep(slot, value ? value : new ui::ElidedLabel(parent));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(captionLabel, row, column);
    grid->addWidget(value, row, column + 1);
    return value;
}

QLabel *DogCard::keep(Slot slot, QLabel *value)
{
    value->setObjectName(QStringLiteral("lblInfoLine%1").arg(int(slot)));
    m_lines[std::size_t(slot)] = value;
    return value;
}

// Lists of check marks that the user ticks; nothing is edited in place. A
// long name gives way, so that the price stays in sight.
QTreeWidget *DogCard::checkList(const QString &name, const QStringList &headers, QWidget *parent)
{
    QTreeWidget *list = ui::reportList(parent, name, headers, {}, {0});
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
    m_male = dog->flag("PohlaviPes");
    fillOwnLines(*dog, row);
    m_ownerId = dog->integer("MajitelID");
    try {
        const DogFees fees = ComputeDogFees(m_db, dogId);
        if (!fees.InRange)
            throw DbError(AmountsOutOfRangeText());
        fillOwner(m_ownerId);
        fillAwards(dogId);
        fillEntries(row, fees);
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

void DogCard::fillOwnLines(const DbRow &dog, const DogRow &row)
{
    label(Slot::BreedName)
        ->setText(dog.text("BreedName").isEmpty() ? dog.text("BreedOriginal") : dog.text("BreedName"));
    label(Slot::BirthDate)->setText(shortDateText(dog.date("DatumNar")));
    label(Slot::ClassName)->setText(sharedState().className(row.classNumber, row.breed));
    label(Slot::Sex)->setText(m_male ? QStringLiteral("Pes") : QStringLiteral("Fena"));
    label(Slot::Note)->setText(dog.text("Poznamka"));
    label(Slot::Kennel)->setText(dog.text("ChovnaStanice"));
    label(Slot::Breeder)->setText(dog.text("Chovatel"));
    label(Slot::StudBook)->setText(dog.text("PK"));
    label(Slot::Sire)->setText(dog.text("Otec"));
    label(Slot::Dam)->setText(dog.text("Matka"));
}

void DogCard::fillOwner(int ownerId)
{
    const auto fitLinks = [this] {
        for (Slot link : OwnerLinks)
            fitToText(label(link));
    };
    for (const Line &ownerLine : OwnerLines)
        label(ownerLine.slot)->clear();
    fitLinks();
    label(Slot::OwnerName)->setProperty("tag", QString());
    const std::optional<DbRow> owner =
        m_db.selectFirst(QStringLiteral("SELECT * FROM Majitele WHERE ID = ?"), {ownerId});
    if (!owner)
        return;
    label(Slot::OwnerName)->setText(owner->text("Jmeno"));
    label(Slot::OwnerName)->setProperty("tag", QString::number(ownerId));
    label(Slot::Street)->setText(owner->text("Ulice"));
    label(Slot::PostalCode)->setText(owner->isNull("PSC") ? QString() : formatPostalCode(owner->integer("PSC")));
    label(Slot::City)->setText(owner->text("Mesto"));
    label(Slot::Country)->setText(owner->text("Stat"));
    label(Slot::Phone)->setText(owner->text("Telefon"));
    label(Slot::Email)->setText(owner->text("Email"));
    fitLinks();
}

// Check marks are set with the list's signals blocked: filling stores nothing.
void DogCard::fillAwards(int dogId)
{
    const QSignalBlocker quiet(m_awards);
    m_awards->clear();
    const QSet<int> held =
        idsIn(m_db.select(QStringLiteral("SELECT IDOceneni FROM PsiOceneni WHERE IDPsa = ?"), {dogId}), "IDOceneni");
    for (const DbRow &award : m_db.select(QStringLiteral("SELECT ID, Nazev FROM Oceneni ORDER BY ID")))
        addRow(m_awards, {award.text("Nazev")}, RowKind::Award, award.integer("ID"),
               held.contains(award.integer("ID")));
}

void DogCard::fillEntries(const DogRow &dog, const DogFees &fees)
{
    const QSignalBlocker quiet(m_entries);
    m_entries->clear();
    addShows(dog, fees);
    addCompetitions(dog);
}

void DogCard::addShows(const DogRow &dog, const DogFees &fees)
{
    const QString column = FeeColumnName({dog.firstClosing, dog.classNumber, dog.breed, dog.firstDog});
    const bool priced = schema::hasColumn(u"Vystavy", column);
    const QSet<int> offered =
        idsIn(m_db.select(QStringLiteral("SELECT DISTINCT VystavaID FROM PsiVeVystavach WHERE PesID <> ?"), {dog.id}),
              "VystavaID");
    const QString fee = priced ? column : QStringLiteral("0");
    for (const DbRow &show :
         m_db.select(QStringLiteral("SELECT ID, Nazev, %1 AS Fee FROM Vystavy ORDER BY ID").arg(fee))) {
        const int id = show.integer("ID");
        const bool own = fees.ShowID == id;
        QTreeWidgetItem *item = addRow(m_entries, {show.text("Nazev"), QString()}, RowKind::Show, id, own);
        if (own) {
            item->setText(1, PlainMoney(fees.ShowFee));
        } else if (offered.contains(id)) {
            item->setText(1, PlainMoney(Money::fromWhole(show.integer64("Fee"))));
            item->setForeground(1, Offered);
        }
    }
}

void DogCard::addCompetitions(const DogRow &dog)
{
    const QSet<int> registered = idsIn(
        m_db.select(QStringLiteral("SELECT ID_Souteze FROM Vazby_Souteze WHERE ID_Psa = ?"), {dog.id}), "ID_Souteze");
    for (const DbRow &competition :
         m_db.select(QStringLiteral("SELECT ID, Nazev, Cena FROM Souteze ORDER BY Nazev COLLATE CZ, ID"))) {
        const int id = competition.integer("ID");
        const QString price = PlainMoney(Money::fromWhole(competition.integer64("Cena")));
        QTreeWidgetItem *item =
            addRow(m_entries, {competition.text("Nazev"), price}, RowKind::Competition, id, registered.contains(id));
        if (!registered.contains(id))
            item->setForeground(1, Offered);
    }
}

void DogCard::fillMoney(const DogRow &dog, const DogFees &fees)
{
    label(Slot::Price)->setText(MoneyFormat(fees.Price));
    label(Slot::Paid)->setText(MoneyFormat(fees.Paid));
    label(Slot::Balance)->setText(MoneyFormat(fees.Balance));
    const QColor colour = ui::balanceColour(fees.Balance, ui::BalanceReader::DogCard).value_or(QColor(0, 0, 0));
    label(Slot::Balance)->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    const ui::BalanceWord word = ui::balanceWord(fees.Balance);
    label(Slot::BalanceWord)->setText(word.text);
    label(Slot::BalanceWord)->setStyleSheet(QStringLiteral("color: %1").arg(word.colour.name()));
    label(Slot::FirstDog)->setText(yesNo(dog.firstDog));
    label(Slot::Closing)->setText(dog.firstClosing ? QStringLiteral("První") : QStringLiteral("Druhá"));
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
        arrow->setProperty("tag", dog ? ShowTree::dogKey(dog->second) : QString()); // the tree node to go to
        arrow->setToolTip(dog ? dog->first : QString());
    };
    show(m_prev, previous);
    show(m_next, next);
    m_list->setVisible(previous || next);
}
