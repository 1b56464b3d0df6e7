/*
 * A dialog that adds a dog to a breed or edits one, and stores it with its owner. The constructor
 * reads the shared state: DogFormMode chooses adding or editing, and DogFormBreedID gives the
 * breed. It then builds the dog's boxes, the class options and the owner frame. Owners are listed
 * once, and when editing the dog's row fills the boxes. The class options open by the dog's age on
 * the show date, while m_chosenClass remembers the choice so a date passing through a closing
 * value can restore it. OK stores the new owner, the dog and any owner typed by name in one
 * transaction, then places the dog's node in the show tree.
 */
#include "fm_dog.h"

#include "classes.h"
#include "database.h"
#include "datebox.h"
#include "dialoglayout.h"
#include "errorguard.h"
#include "formsettings.h"
#include "helpers.h"
#include "messages.h"
#include "onelinebox.h"
#include "postalcode.h"
#include "recorduses.h"
#include "schema.h"
#include "sharedstate.h"
#include "showdata.h"
#include "showlayout.h"
#include "showtree.h"
#include "suggestionbox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

// Slots of m_boxes, also used in each box's object name (txtbox0, txtbox1, …); no box takes 5.
enum Box {
    DogName = 0,
    Breeder = 1,
    StudBook = 2,
    Note = 3,
    Surname = 4,
    Phone = 6,
    OwnerName = 7,
    Street = 8,
    PostalCodeBox = 9,
    Town = 10,
    Email = 11
};

// The dog's column each of its boxes is stored in; the owner's boxes have none.
QString dogColumn(int box)
{
    // The owner boxes get an empty column here, and limitToColumn then sets a limit only if
    // schema::maxTextLength returns one above 0.
    switch (box) {
    case DogName:
        return QStringLiteral("Jmeno");
    case Breeder:
        return QStringLiteral("Chovatel");
    case StudBook:
        return QStringLiteral("PK");
    case Note:
        return QStringLiteral("Poznamka");
    default:
        return {};
    }
}

// A box holds no more than its column keeps, so what is stored is what it shows.
void limitToColumn(QLineEdit *box, const QString &column)
{
    if (const int limit = schema::maxTextLength(u"Psi", column); limit > 0)
        ui::limitLength(box, limit);
}

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

// Stacks the caption above the field with no margins and 1 pixel between them, so each caption
// sits close to its box.
QWidget *labelled(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(label(caption, holder));
    layout->addWidget(field);
    return holder;
}

} // namespace

// When adding, m_dogId starts at 0 whatever dogId was passed; storeDog then sets it from the
// insert.
fm_Dog::fm_Dog(Database &db, ShowTree &tree, int dogId, QWidget *parent)
    : QDialog(parent), m_db(db), m_tree(tree), m_adding(sharedState().DogFormMode),
      m_breedId(sharedState().DogFormBreedID), m_dogId(m_adding ? 0 : dogId)
{
    setObjectName(QStringLiteral("fm_Dog"));
    setWindowTitle(m_adding ? QStringLiteral("Přidat psa") : QStringLiteral("Upravit psa"));
    m_special = m_breedId == SpecialBreedID;
    sharedState().IsSpecialBreedDog = m_special;

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(buildDogFields());
    layout->addWidget(buildOwnerFrame());
    layout->addWidget(labelled(QStringLiteral("Poznámka"), textBox(Note, this), this));
    setTabChain();

    // The captions first: the fixed size must make room for the class options as shown.
    setClassCaptions();
    // The client size is fixed, so the captions and visibility set just above decide how the class
    // options fit.
    ui::setFixedClientSize(this, 517 * 15, 573 * 15);
    ui::LoadFormSettings(this);
    // Only while LoadingOwners is true does LoadMajitele fill the list; clearing it afterwards
    // makes any later call return at once.
    LoadingOwners = true;
    LoadMajitele();
    LoadingOwners = false;
    if (!m_adding) {
        // CurrentDogID is set before loadDog, so it names the dog being edited even if its row is
        // not found.
        sharedState().CurrentDogID = m_dogId;
        loadDog();
    }
    // Runs after loadDog, so the class rule sees the loaded birth date and the class chosen in
    // m_chosenClass.
    UpdateClassAvailability();
    UpdateOkButton();
    m_boxes[DogName]->setFocus();
}

// Each box updates the OK button as its text changes and is kept in m_boxes at its index, so the
// boxes must be made before any code reads their slots.
QLineEdit *fm_Dog::textBox(int index, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtbox%1").arg(index));
    limitToColumn(box, dogColumn(index));
    connect(box, &QLineEdit::textChanged, this, &fm_Dog::UpdateOkButton);
    m_boxes[index] = box;
    return box;
}

// Free text, with the values earlier dogs have as suggestions.
QComboBox *fm_Dog::suggestionBox(const QString &name, const QString &column, QWidget *parent)
{
    QStringList values;
    // The column name is put into the SQL text itself, so only fixed column names may be passed;
    // empty values are left out and the rest are sorted with the CZ collation.
    for (const DbRow &row : m_db.select(QStringLiteral("SELECT DISTINCT %1 AS Value FROM Psi WHERE %1 <> '' "
                                                       "ORDER BY %1 COLLATE CZ")
                                            .arg(column)))
        values << row.text("Value");
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    ui::offerEarlierValues(box, values);
    limitToColumn(box->lineEdit(), column);
    return box;
}

QWidget *fm_Dog::buildDogFields()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    QLineEdit *name = textBox(DogName, area);
    QFont large = name->font();
    large.setPointSizeF(12);
    name->setFont(large);
    grid->addWidget(labelled(QStringLiteral("Jméno"), name, area), 0, 0, 1, 2);
    m_ok = new QPushButton(QStringLiteral("OK"), area);
    m_ok->setObjectName(QStringLiteral("cmd_OK"));
    // As the default button, OK is pressed by Enter in any box that does not take Enter itself.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Storno"), area);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 0, 2, 2, 1);
    m_kennel = suggestionBox(QStringLiteral("icStanice"), QStringLiteral("ChovnaStanice"), area);
    grid->addWidget(labelled(QStringLiteral("Chovatelská stanice"), m_kennel, area), 1, 0, 1, 2);

    auto *gender = new QGroupBox(QStringLiteral("Pohlaví"), area);
    auto *genderLayout = new QVBoxLayout(gender);
    m_male = new QRadioButton(QStringLiteral("Pes"), gender);
    m_male->setObjectName(QStringLiteral("optGender0"));
    m_male->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    m_female = new QRadioButton(QStringLiteral("Fena"), gender);
    m_female->setObjectName(QStringLiteral("optGender1"));
    m_female->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    // A new dog starts as male; loadDog checks the stored gender instead.
    m_male->setChecked(true);
    genderLayout->addWidget(m_male);
    genderLayout->addWidget(m_female);

    auto *born = new QGroupBox(QStringLiteral("Datum narození"), area);
    auto *bornLayout = new QVBoxLayout(born);
    m_born =
        new ui::DateBox(ui::DateBox::Blank::Refused, ui::DateBox::notADate(QStringLiteral("Datum narození")), born);
    m_born->setObjectName(QStringLiteral("dtBorn"));
    bornLayout->addWidget(m_born);

    auto *left = new QVBoxLayout;
    left->addWidget(gender);
    left->addWidget(born);
    grid->addLayout(left, 2, 0);
    grid->addWidget(buildClassFrame(), 2, 1, 1, 2);

    m_sire = suggestionBox(QStringLiteral("icOtec"), QStringLiteral("Otec"), area);
    m_dam = suggestionBox(QStringLiteral("icMatka"), QStringLiteral("Matka"), area);
    grid->addWidget(labelled(QStringLiteral("Otec"), m_sire, area), 3, 0);
    grid->addWidget(labelled(QStringLiteral("Matka"), m_dam, area), 3, 1, 1, 2);
    grid->addWidget(labelled(QStringLiteral("Chovatel"), textBox(Breeder, area), area), 4, 0);
    grid->addWidget(labelled(QStringLiteral("Zkr. PK a č. záp."), textBox(StudBook, area), area), 4, 1, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Every keystroke, not only a new date: the hint also tells when the text is no date.
    connect(m_born->lineEdit(), &QLineEdit::textChanged, this, [this] { UpdateClassAvailability(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::connectGuarded(m_ok, &QPushButton::clicked, this, [this] { SaveDog(); });
    return area;
}

QWidget *fm_Dog::buildClassFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Třída"), this);
    auto *grid = new QGridLayout(frame);
    m_classes = new QButtonGroup(frame);
    // Ids run from 1 to 10, matching class numbers, so checkedId gives -1 only when no option is
    // checked.
    for (int index = 0; index < 10; ++index) {
        auto *option = new QRadioButton(frame);
        option->setObjectName(QStringLiteral("optClasses%1").arg(index));
        m_classes->addButton(option, index + 1);
        // Classes 1 to 4 in the first column, 5 to 8 in the second, 9 and 10 in the third.
        const int column = index / 4;
        // For example, index 8 has column 2 and row 0 + 1 = 1, and index 9 row 2, so the third
        // column starts one row lower than the others; the hint takes row 4 under all three.
        grid->addWidget(option, index % 4 + (column == 2 ? 1 : 0), column);
    }
    m_hint = new QLabel(frame);
    m_hint->setObjectName(QStringLiteral("Label8"));
    m_hint->setWordWrap(true);
    // Four lines are reserved, so the hint can grow or shrink without changing the frame's height.
    m_hint->setMinimumHeight(m_hint->fontMetrics().lineSpacing() * 4);
    grid->addWidget(m_hint, 4, 0, 1, 3);
    // idClicked comes only from a user's click, never from setChecked in selectClass, so
    // m_chosenClass follows the user's choice (or the stored one set by loadDog).
    connect(m_classes, &QButtonGroup::idClicked, this, [this](int classNumber) {
        m_chosenClass = classNumber;
        UpdateOkButton();
    });
    return frame;
}

QWidget *fm_Dog::buildOwnerFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Majitel"), this);
    frame->setObjectName(QStringLiteral("Frame6"));
    auto *grid = new QGridLayout(frame);
    m_owners = new QComboBox(frame);
    m_owners->setObjectName(QStringLiteral("cmbOwners"));
    m_addOwner = new QPushButton(QStringLiteral("Přidat nového"), frame);
    m_addOwner->setObjectName(QStringLiteral("cmdAddName"));
    m_cancelOwner = new QPushButton(QStringLiteral("Zpět"), frame);
    m_cancelOwner->setObjectName(QStringLiteral("cmdAddNameCancel"));
    m_cancelOwner->setEnabled(false);
    auto *top = new QHBoxLayout;
    top->addWidget(m_owners, 1);
    top->addWidget(m_addOwner);
    top->addWidget(m_cancelOwner);
    grid->addLayout(top, 0, 0, 1, 4);
    // Puts the caption in `column` and the box in the next column, spanning `span` columns.
    const auto row = [&](int line, int column, const QString &caption, int box, int span = 1) {
        grid->addWidget(label(caption, frame), line, column);
        grid->addWidget(textBox(box, frame), line, column + 1, 1, span);
    };
    row(1, 0, QStringLiteral("Jméno"), OwnerName, 3);
    row(2, 0, QStringLiteral("Ulice"), Street, 3);
    row(3, 0, QStringLiteral("PSČ"), PostalCodeBox);
    row(3, 2, QStringLiteral("Město"), Town);
    row(4, 0, QStringLiteral("Telefon"), Phone);
    row(4, 2, QStringLiteral("E-mail"), Email);
    // The hidden box is cleared by StartNewOwner and stored by storeNewOwner, so a new owner's
    // Prijmeni is always empty.
    textBox(Surname, frame)->hide(); // a new owner's surname is stored empty
    m_boxes[PostalCodeBox]->setMaximumWidth(80);
    grid->setColumnStretch(3, 1);
    // The owner boxes only show the chosen owner until StartNewOwner makes them editable.
    setOwnerBoxesEditable(false);

    ui::connectGuarded(m_owners, &QComboBox::currentIndexChanged, this, [this] { SelectOwner(); });
    ui::connectGuarded(m_addOwner, &QPushButton::clicked, this, [this] { StartNewOwner(); });
    ui::connectGuarded(m_cancelOwner, &QPushButton::clicked, this, [this] { CancelNewOwner(); });
    return frame;
}

void fm_Dog::setClassCaptions()
{
    const SharedState &state = sharedState();
    for (int number = 1; number <= 10; ++number) {
        QAbstractButton *option = m_classes->button(number);
        // Both name lists are read at indexes 1 to 10; an empty name hides its option and leaves
        // its tag empty, which applyClassRule takes as an option to skip.
        const QString name = m_special ? state.SpecialClassNames[number] : state.ClassNames[number];
        option->setText(name);
        option->setProperty("tag", name.isEmpty() ? QString() : QStringLiteral("C%1").arg(number));
        option->setVisible(!name.isEmpty());
    }
}

// Tab runs as a person fills the dialog in, whatever the layout's order: the
// dog, its owner, the note, then OK and Storno.
void fm_Dog::setTabChain()
{
    QList<QWidget *> chain = {m_boxes[DogName], m_kennel, m_sire, m_dam, m_boxes[Breeder], m_boxes[StudBook]};
    chain << m_male << m_female << m_born->lineEdit();
    for (QAbstractButton *option : m_classes->buttons())
        chain << option;
    chain << m_owners << m_addOwner << m_cancelOwner;
    for (int box : {OwnerName, Street, PostalCodeBox, Town, Phone, Email})
        chain << m_boxes[box];
    chain << m_boxes[Note] << m_ok << m_cancel;
    // Each widget is chained to the one before it, so Tab follows the list's order from the dog's
    // name to Storno.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

// Filled once, when the dialog opens; the flag keeps it so.
void fm_Dog::LoadMajitele()
{
    if (!LoadingOwners)
        return;
    // Signals are blocked, so filling the list does not load owners one by one through
    // SelectOwner.
    const QSignalBlocker quiet(m_owners);
    m_owners->clear();
    for (const DbRow &owner :
         m_db.select(QStringLiteral("SELECT ID, Jmeno, Mesto FROM Majitele ORDER BY Jmeno COLLATE CZ, ID")))
        m_owners->addItem(owner.text("Jmeno") + QStringLiteral("  ") + owner.text("Mesto"), owner.integer("ID"));
    // No owner starts selected, so a new dog cannot be saved until one is chosen or added.
    m_owners->setCurrentIndex(-1);
}

void fm_Dog::loadDog()
{
    // A missing row leaves the boxes blank while m_dogId still names it, so saving then fails in
    // storeDog's update.
    const std::optional<DbRow> dog = m_db.selectFirst(QStringLiteral("SELECT * FROM Psi WHERE ID = ?"), {m_dogId});
    if (!dog)
        return;
    m_boxes[DogName]->setText(dog->text("Jmeno"));
    (dog->flag("PohlaviPes") ? m_male : m_female)->setChecked(true);
    m_born->setDate(dog->date("DatumNar"));
    // Stored before selectClass, so applyClassRule can check this class again after a date that
    // closed it.
    m_chosenClass = dog->integer("Trida");
    selectClass(m_chosenClass);
    m_kennel->setEditText(dog->text("ChovnaStanice"));
    m_sire->setEditText(dog->text("Otec"));
    m_dam->setEditText(dog->text("Matka"));
    m_boxes[StudBook]->setText(dog->text("PK"));
    m_boxes[Note]->setText(dog->text("Poznamka"));
    m_boxes[Breeder]->setText(dog->text("Chovatel"));
    const int ownerId = dog->integer("MajitelID");
    loadOwnerBoxes(ownerId);
    // Not blocked, so a found owner also reloads its boxes through SelectOwner; an owner missing
    // from the list leaves no item chosen, and SaveDog then refuses until one is picked.
    m_owners->setCurrentIndex(m_owners->findData(ownerId));
}

// A missing owner row leaves the boxes as they are.
void fm_Dog::loadOwnerBoxes(int ownerId)
{
    const std::optional<DbRow> owner = m_db.selectFirst(
        QStringLiteral("SELECT Jmeno, Ulice, Mesto, PSC, Telefon, Email FROM Majitele WHERE ID = ?"), {ownerId});
    if (!owner)
        return;
    m_boxes[OwnerName]->setText(owner->text("Jmeno"));
    m_boxes[Street]->setText(owner->text("Ulice"));
    m_boxes[Town]->setText(owner->text("Mesto"));
    m_boxes[Phone]->setText(owner->text("Telefon"));
    m_boxes[Email]->setText(owner->text("Email"));
    // A null PSC shows an empty box rather than a formatted 0.
    m_boxes[PostalCodeBox]->setText(owner->isNull("PSC") ? QString() : formatPostalCode(owner->integer("PSC")));
}

// Read-only boxes take a click (to copy from them) but are no Tab stops.
void fm_Dog::setOwnerBoxesEditable(bool editable)
{
    for (int box : {OwnerName, Street, PostalCodeBox, Town, Phone, Email}) {
        // Click focus still lets the user select read-only text, while Tab skips the box.
        m_boxes[box]->setReadOnly(!editable);
        m_boxes[box]->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void fm_Dog::SelectOwner()
{
    // Index -1 gives an invalid value, which toInt makes 0, and the blank item of a new owner
    // holds 0; both leave the boxes as they are.
    const int ownerId = m_owners->currentData().toInt();
    if (ownerId > 0)
        loadOwnerBoxes(ownerId);
}

void fm_Dog::StartNewOwner()
{
    // May be -1 when no owner was chosen; CancelNewOwner returns to it.
    SavedOwnerIndex = m_owners->currentIndex();
    m_owners->setEnabled(false);
    // A blank item with ID 0 stands for the new owner; the list is disabled, so it stays selected
    // until CancelNewOwner.
    m_owners->addItem(QString(), 0);
    m_owners->setCurrentIndex(m_owners->count() - 1);
    m_cancelOwner->setEnabled(true);
    m_addOwner->setEnabled(false);
    m_newOwner = true;
    setOwnerBoxesEditable(true);
    for (int box : {OwnerName, Surname, Street, Town, PostalCodeBox, Phone, Email})
        m_boxes[box]->clear();
    m_boxes[OwnerName]->setFocus();
}

// The boxes stay editable: what was typed stays when no owner had been chosen.
void fm_Dog::CancelNewOwner()
{
    {
        const QSignalBlocker quiet(m_owners);
        // Blocked, so removing the current item does not reload an owner for whatever index it
        // leaves behind.
        m_owners->removeItem(m_owners->count() - 1);
    }
    m_owners->setEnabled(true);
    m_addOwner->setEnabled(true);
    m_cancelOwner->setEnabled(false);
    m_newOwner = false;
    // Going through -1 makes the next call a change whatever index the removal left, so
    // currentIndexChanged reloads the saved owner's boxes; a saved -1 loads nothing.
    m_owners->setCurrentIndex(-1);
    m_owners->setCurrentIndex(SavedOwnerIndex);
}

// ---- Classes ----

int fm_Dog::selectedClass() const
{
    // Gives 0 for no class, as checkedId is -1 then.
    return qMax(0, m_classes->checkedId());
}

void fm_Dog::selectClass(int classNumber)
{
    // An exclusive group will not uncheck its checked button, so it is switched off while the
    // options are set; classNumber 0 unchecks them all.
    m_classes->setExclusive(false);
    for (QAbstractButton *option : m_classes->buttons())
        option->setChecked(m_classes->id(option) == classNumber && classNumber > 0);
    m_classes->setExclusive(true);
}

QDate fm_Dog::birthDate() const
{
    return m_born->date();
}

QDate fm_Dog::showDate()
{
    // Stays a null QDate unless storedShowDate's result is assigned, which the hint then shows as
    // unset.
    QDate date;
    tolerateDbError([&] { date = storedShowDate(m_db); });
    return date;
}

// A text on its way to another date (End, Backspace, a digit) is no date for
// a moment: the classes stay as the last date read left them, and only a new
// date closes a class and so deselects it.
void fm_Dog::UpdateClassAvailability()
{
    const QDate show = showDate();
    const QDate birth = birthDate();
    // With a valid birth date the rule runs with it; with no date and none read before, it runs
    // with the invalid one, which closes every class; with no date after a valid one, the options
    // stay as they were.
    if (birth.isValid() || !m_lastBirth.isValid())
        applyClassRule(show, birth);
    if (birth.isValid())
        m_lastBirth = birth;
    // Without either date there is no age to show: the stand-in date would give one of -1452 months.
    QString hint = QStringLiteral("Vyberte jednu ze tříd. Třídy jsou dostupné podle věku psa v den výstavy (%1)")
                       .arg(show.isValid() ? shortDateText(show) : QStringLiteral("neurčeno"));
    hint += show.isValid() && birth.isValid()
                ? QStringLiteral(" =%1 měsíců.").arg(classAgeMonths(birth, show, m_special))
                : QStringLiteral(".");
    // The box's refusal text is added when its text is no date, or when it is not acceptable after
    // a date has been read.
    if (m_born->holdsNonDate() || (!m_born->isAcceptable() && m_lastBirth.isValid()))
        hint += u' ' + m_born->refusal();
    m_hint->setText(hint);
    UpdateOkButton();
}

void fm_Dog::applyClassRule(QDate show, QDate birth)
{
    const int age = classAgeMonths(birth, show, m_special);
    for (QAbstractButton *option : m_classes->buttons()) {
        if (option->property("tag").toString().isEmpty())
            continue;
        // An invalid birth date closes every named class, whatever the age computed from it.
        const bool open = birth.isValid() && isClassOpen(m_classes->id(option), age, m_special);
        option->setEnabled(open);
        // Deselecting leaves m_chosenClass unchanged, so the check below can restore it.
        if (!open && option->isChecked())
            selectClass(0);
    }
    // A date typed digit by digit may pass through one that closes the chosen
    // class; the date it ends at brings the choice back.
    const QAbstractButton *chosen = m_classes->button(m_chosenClass);
    if (selectedClass() == 0 && chosen && !chosen->property("tag").toString().isEmpty() && chosen->isEnabled())
        selectClass(m_chosenClass);
}

// A name of blanks counts as a name, as the user typed something. A class
// kept while the birth date is being retyped is no reason to save.
void fm_Dog::UpdateOkButton()
{
    // Boxes emit textChanged before OK is built, so the check on m_ok lets these early calls pass.
    if (m_ok)
        m_ok->setEnabled(selectedClass() > 0 && !m_boxes[DogName]->text().isEmpty() && m_born->isAcceptable());
}

// ---- Saving ----

bool fm_Dog::refuse(const QString &text)
{
    ui::Messages::error(this, windowTitle(), text);
    return false;
}

void fm_Dog::SaveDog()
{
    if (!m_born->confirm(this, windowTitle()))
        return;
    QString typedCode;
    const std::optional<int> postalCode = parsePostalCode(m_boxes[PostalCodeBox]->text(), &typedCode);
    // The box shows the typed code afterwards, also when it is refused.
    m_boxes[PostalCodeBox]->setText(typedCode);
    if (!postalCode) {
        refuse(QStringLiteral("Chyba v zadání PSČ"));
        return;
    }
    // Required also for a chosen owner, whose loaded name fills this box.
    if (m_boxes[OwnerName]->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Jméno  majitele musí být vyplněno"));
        return;
    }
    const int chosenOwner = m_owners->currentData().toInt();
    // A chosen owner needs a positive ID; the blank new-owner item holds 0, so m_newOwner must be
    // checked first.
    if (!m_newOwner && chosenOwner <= 0) {
        refuse(QStringLiteral("Vyberte majitele ze seznamu nebo přidejte nového."));
        return;
    }
    // All or nothing: the new owner, the dog, its first-dog mark, the owner by name.
    Transaction transaction(m_db);
    const int ownerId = m_newOwner ? storeNewOwner(*postalCode) : chosenOwner;
    m_dogId = storeDog(ownerId);
    // For a new owner this finds the trimmed name just inserted and adds nothing.
    addOwnerByName(*postalCode);
    transaction.commit();
    sharedState().DogOwnerID = ownerId;
    sharedState().CurrentDogID = m_dogId;
    // Stored: the dialog closes whatever the tree does; a tree not updated is rebuilt.
    accept();
    // A false result marks the main tree for a rebuild instead of leaving the node out.
    if (!tolerateDbError([this] { placeNode(); }))
        sharedState().RefreshMainTree = true;
}

// The owner in the boxes, its name trimmed; a new owner's surname is empty.
int fm_Dog::storeNewOwner(int postalCode)
{
    return m_db.insert(QStringLiteral("Majitele"), {{"Jmeno", m_boxes[OwnerName]->text().trimmed()},
                                                    {"Prijmeni", m_boxes[Surname]->text()},
                                                    {"Ulice", m_boxes[Street]->text()},
                                                    {"Mesto", m_boxes[Town]->text()},
                                                    {"PSC", postalCode},
                                                    {"Telefon", m_boxes[Phone]->text()},
                                                    {"Email", m_boxes[Email]->text()}});
}

int fm_Dog::storeDog(int ownerId)
{
    const Fields fields = {{"Jmeno", m_boxes[DogName]->text()},
                           {"PohlaviPes", m_male->isChecked()},
                           {"DatumNar", birthDate()},
                           {"ChovnaStanice", m_kennel->currentText()},
                           {"Otec", m_sire->currentText()},
                           {"Matka", m_dam->currentText()},
                           {"PK", m_boxes[StudBook]->text()},
                           {"Poznamka", m_boxes[Note]->text()},
                           {"Chovatel", m_boxes[Breeder]->text()},
                           {"Trida", selectedClass()},
                           {"MajitelID", ownerId}};
    if (!m_adding) {
        // No row updated means the dog is gone; the throw comes before commit, so nothing of this
        // save is committed.
        if (m_db.update(QStringLiteral("Psi"), m_dogId, fields) == 0)
            throw DbError(QStringLiteral("Pes už v databázi není."));
        return m_dogId;
    }
    Fields added = fields;
    // Only a new dog gets the breed, BarvaID 0 and PrvniUzaverka; an edit keeps the stored values.
    added << std::pair<QString, QVariant>{"PlemenoID", m_breedId} << std::pair<QString, QVariant>{"BarvaID", 0}
          << std::pair<QString, QVariant>{"PrvniUzaverka", true};
    const int id = m_db.insert(QStringLiteral("Psi"), added);
    // Counted after the insert, so 1 means this dog is the owner's only one.
    if (dogsOfOwner(m_db, ownerId) == 1)
        m_db.update(QStringLiteral("Psi"), id, {{"PrvniPes", true}});
    return id;
}

// A name typed for a chosen owner that no owner has yet is kept as an owner
// of its own; the dog stays with the chosen owner.
void fm_Dog::addOwnerByName(int postalCode)
{
    // Reached only when no owner matches the trimmed name with the CZ collation; then the boxes
    // are stored as a further owner.
    const QString name = m_boxes[OwnerName]->text().trimmed();
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Majitele WHERE TRIM(Jmeno) = ? COLLATE CZ"), {name}) > 0)
        return;
    storeNewOwner(postalCode);
}

// The node goes where a rebuild would put it; without its breed's node the tree is rebuilt.
void fm_Dog::placeNode()
{
    // The row is read again, so the node shows what was stored, including Cislo, which the dialog
    // does not set.
    const std::optional<DbRow> dog = m_db.selectFirst(
        QStringLiteral("SELECT ID, Jmeno, Cislo, PohlaviPes, Trida, PlemenoID FROM Psi WHERE ID = ?"), {m_dogId});
    if (!dog)
        return;
    QTreeWidgetItem *breedNode = m_tree.breedNode(dog->integer("PlemenoID"));
    if (!breedNode) {
        // With no node for the breed, the whole tree is loaded again and the dog's node chosen in
        // it.
        m_tree.LoadData();
        m_tree.selectNode(m_tree.dogNode(m_dogId));
        return;
    }
    m_tree.selectNode(m_tree.placeDogNode(breedNode, DogPlace::of(*dog), dog->integer("Cislo")));
}

void fm_Dog::done(int result)
{
    // Runs for OK and Storno alike, so the settings are saved however the dialog closes.
    ui::SaveFormSettings(this);
    QDialog::done(result);
}
