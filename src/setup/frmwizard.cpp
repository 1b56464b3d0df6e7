/*
 * Runs a five-page setup dialog. A stacked widget holds the welcome, show date, main show name,
 * main currency and breed pages, and ShowWizardStep moves between them while keeping the buttons,
 * the last page's summary and the focus in step. The constructor fills the inputs from the
 * database before page 0 is shown; if that load throws, the dialog rejects itself on the next
 * event-loop turn. "Dále >" first checks every page up to the current one with blankOn and stops
 * at the first gap; on the last page it calls finish, which writes the date, show name, main
 * currency and ticked breeds in one transaction.
 */
#include "frmwizard.h"

#include "breedtree.h"
#include "currency.h"
#include "database.h"
#include "datebox.h"
#include "errorguard.h"
#include "formsettings.h"
#include "helpers.h"
#include "messages.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "showdata.h"
#include "waitcursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace tamlo;

namespace {

const QString Caption = QStringLiteral("Průvodce");

// Row captions for the last page's summary, in the order ShowWizardStep fills m_summary: date,
// show name, currency name, currency abbreviation.
const char *const SummaryCaptions[] = {"Datum výstavy", "Název hlavní výstavy", "Název hlavní měny",
                                       "Zkratka hlavní měny"};

} // namespace

frmWizard::frmWizard(Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(Caption);

    m_title = new QLabel(QStringLiteral("Průvodce nastavením"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(15.75);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("background: white; padding: 12px"));

    m_date = new ui::DateBox(ui::DateBox::Blank::Refused, ui::DateBox::notADate(QStringLiteral("Datum výstavy")), this);
    m_date->setObjectName(QStringLiteral("dtDatum"));
    m_showName = new QLineEdit(this);
    m_showName->setObjectName(QStringLiteral("txtNazevVystavy"));
    m_currencyName = new QLineEdit(this);
    m_currencyName->setObjectName(QStringLiteral("txtNazevMeny"));
    m_currency = new QLineEdit(this);
    m_currency->setObjectName(QStringLiteral("txtCurrency"));

    // Both currency boxes share page 3, stacked in one margin-free column so they line up under
    // the page text.
    auto *currencies = new QWidget(this);
    auto *currencyLayout = new QVBoxLayout(currencies);
    currencyLayout->setContentsMargins(0, 0, 0, 0);
    currencyLayout->addWidget(framed(QStringLiteral("Název hlavní měny"), m_currencyName));
    currencyLayout->addWidget(framed(QStringLiteral("Zkratka hlavní měny"), m_currency));

    m_pages = new QStackedWidget(this);
    // The addWidget order fixes each page's stack index, and m_page is used both as that index and
    // as the page number in blankOn and in the focus table of ShowWizardStep, so the two must stay
    // the same.
    m_pages->addWidget(buildPage(0,
                                 QStringLiteral("Vítejte v průvodci. S jeho pomocí můžete pohodlně nastavit všechny "
                                                "údaje, potřebné k tomu, abyste mohli začít přidávat psy do výstavy. "
                                                "Klikněte na tlačítko Dále."),
                                 nullptr));
    m_pages->addWidget(buildPage(1,
                                 QStringLiteral("Zadejte datum výstavy. Toto je základní údaj, bez kterého Vám program "
                                                "neumožní přidat žádného psa, protože bez informace o věku psa v den "
                                                "výstavy by nebylo možné určit, do kterých tříd může být přihlášen."),
                                 framed(QStringLiteral("Datum výstavy"), m_date)));
    m_pages->addWidget(buildPage(2,
                                 QStringLiteral("Zadejte název hlavní výstavy. V okně Tabulky/Výstavy můžete dodatečně "
                                                "vytvořit libovolný počet výstav. Jedna (hlavní) výstava je ale v "
                                                "seznamu povinná."),
                                 framed(QStringLiteral("Název hlavní výstavy"), m_showName)));
    m_pages->addWidget(buildPage(3,
                                 QStringLiteral("Zadejte (či spíše potvrďte) název a zkratku hlavní používané měny. V "
                                                "okně Nastavení/Měny můžete přidat libovolný počet dalších měn a zadat "
                                                "jejich kursy."),
                                 currencies));
    // Only the breed page passes inputsFillPage, so its tree and summary stretch over the whole
    // page instead of sitting centred at the top.
    m_pages->addWidget(buildPage(4,
                                 QStringLiteral("Vyberte plemena, která chcete vystavovat. Tento výběr nemusí být "
                                                "definitivní a v seznamu plemen si později můžete vytvořit i vlastní "
                                                "podskupiny."),
                                 buildBreedPage(), true));

    m_back = new QPushButton(QStringLiteral("< Zpět"), this);
    m_back->setObjectName(QStringLiteral("cmdBack"));
    m_forward = new QPushButton(QStringLiteral("Dále >"), this);
    m_forward->setObjectName(QStringLiteral("cmdFwd"));
    m_forward->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("Storno"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    // Back needs no check: qBound in ShowWizardStep keeps a request for page -1 on page 0. Only
    // forward is connected through connectGuarded, because it can reach finish and its database
    // writes.
    connect(m_back, &QPushButton::clicked, this, [this] { ShowWizardStep(m_page - 1); });
    ui::connectGuarded(m_forward, &QPushButton::clicked, this, [this] { forward(); });
    connect(cancelButton, &QPushButton::clicked, this, &frmWizard::cancel);

    // Pages that could not start from what is stored would write their defaults over it.
    const bool loaded = ui::guarded(this, [this] {
        loadStoredValues();
        LoadWizardBreeds();
    });
    ShowWizardStep(0);
    // The reject is queued because the constructor has not returned yet: a reject now, before the
    // caller's exec, would be undone when exec shows the dialog. Forward is disabled meanwhile, so
    // the defaults cannot be stored over the stored data.
    if (!loaded) {
        m_forward->setEnabled(false);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

// Wraps one input in a captioned group box no wider than 360 pixels; the box is parented to the
// dialog until a layout takes it.
QWidget *frmWizard::framed(const QString &caption, QWidget *input)
{
    auto *frame = new QGroupBox(caption, this);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(input);
    frame->setMaximumWidth(360);
    // A name box as wide as the frame may be, so a long name is seen whole.
    if (qobject_cast<QLineEdit *>(input))
        frame->setMinimumWidth(360);
    return frame;
}

// The index only goes into object names such as picWiz2 and lblText2; the page's stack position
// comes from the caller's addWidget order. A page without inputs gets a stretch, so its text stays
// at the top.
QWidget *frmWizard::buildPage(int index, const QString &text, QWidget *inputs, bool inputsFillPage)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("picWiz%1").arg(index));
    auto *layout = new QVBoxLayout(page);
    auto *explanation = new QLabel(text, page);
    explanation->setObjectName(QStringLiteral("lblText%1").arg(index));
    explanation->setWordWrap(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9);
    explanation->setFont(font);
    layout->addWidget(explanation);
    if (inputs && inputsFillPage)
        layout->addWidget(inputs, 1);
    else if (inputs)
        layout->addWidget(inputs, 1, Qt::AlignHCenter | Qt::AlignTop);
    else
        layout->addStretch(1);
    return page;
}

// The breeds above the summary of what "Dokončit" will store: both get the
// page's whole width, for long breed names and long values alike.
QWidget *frmWizard::buildBreedPage()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // m_breeds is created only here, so LoadWizardBreeds must run after buildBreedPage, as it does
    // in the constructor.
    m_breeds = new BreedTreeView(BreedTreeView::Columns::NameAndGroup, area);
    m_breeds->setObjectName(QStringLiteral("tvwWizardPlemena"));
    m_breeds->setMinimumWidth(380);
    ui::setGridLines(m_breeds, ReadRegistryFlag(QStringLiteral("Sys"), QStringLiteral("ShowGrid")));
    layout->addWidget(m_breeds, 1);
    auto *summary = new QGroupBox(this);
    summary->setObjectName(QStringLiteral("Frame2"));
    auto *grid = new QGridLayout(summary);
    // One row per SummaryCaptions entry: the captions get the names Label2_0 to Label2_3 and the
    // values Label2_4 to Label2_7.
    for (int row = 0; row < 4; ++row) {
        auto *caption = new QLabel(QString::fromUtf8(SummaryCaptions[row]), summary);
        caption->setObjectName(QStringLiteral("Label2_%1").arg(row));
        // A long value wraps onto more lines: it is read whole before it is
        // stored, and the dialog keeps its width on every page.
        m_summary[row] = new QLabel(QStringLiteral("-"), summary);
        m_summary[row]->setObjectName(QStringLiteral("Label2_%1").arg(row + 4));
        // Plain text, so a typed name containing markup characters is shown exactly as typed.
        m_summary[row]->setTextFormat(Qt::PlainText);
        m_summary[row]->setWordWrap(true);
        m_summary[row]->setMinimumWidth(1); // a word longer than the line is cut, not the dialog widened
        grid->addWidget(caption, row, 0, Qt::AlignTop);
        grid->addWidget(m_summary[row], row, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(summary);
    // itemChanged fires for any change to an item, so breedTicked itself filters for a tick in the
    // name column.
    ui::connectGuarded(m_breeds, &QTreeWidget::itemChanged, this,
                       [this](QTreeWidgetItem *row, int column) { breedTicked(row, column); });
    return area;
}

// What is stored already; without a main currency, the Czech crown and the locale's symbol.
void frmWizard::loadStoredValues()
{
    // Defaults come first; each query below overwrites them only when it finds a row, so an empty
    // database keeps these.
    m_showName->setText(QStringLiteral("Hlavní výstava"));
    m_currencyName->setText(QStringLiteral("Koruna česká"));
    m_currency->setText(GetLocaleString(LocaleCurrencySymbol));
    m_dateFixed = showDateIsFixed(m_db);
    if (const QDate stored = storedShowDate(m_db); stored.isValid())
        m_date->setDate(stored);
    // The lowest-ID show is the same row that finish renames through MIN(ID).
    if (const auto show = m_db.selectFirst(QStringLiteral("SELECT Nazev FROM Vystavy ORDER BY ID LIMIT 1")))
        m_showName->setText(show->text("Nazev"));
    // With several rows flagged Hlavni, the lowest ID wins, the same choice as the query in
    // finish.
    if (const auto main = m_db.selectFirst(QStringLiteral("SELECT Nazev, Zkratka FROM Meny WHERE Hlavni <> 0 "
                                                          "ORDER BY ID LIMIT 1"))) {
        m_currencyName->setText(main->text("Nazev"));
        m_currency->setText(main->text("Zkratka"));
    }
    // The show date decides the dogs' classes: it stays once a dog is entered.
    m_date->setEnabled(!m_dateFixed);
}

void frmWizard::LoadWizardBreeds()
{
    const ui::WaitCursor busy;
    m_breeds->fill(BreedTreeView::readBreeds(m_db), false, false);
}

void frmWizard::ShowWizardStep(int page)
{
    // Out-of-range requests are clamped: Back from page 0 asks for -1 and stays on 0, and anything
    // past LastPage (4) stays on 4.
    m_page = qBound(0, page, LastPage);
    m_back->setEnabled(m_page >= 1);
    m_forward->setText(m_page < LastPage ? QStringLiteral("Dále >") : QStringLiteral("Dokončit"));
    // The summary is rebuilt every time the last page is entered, so edits made after going back
    // show up on return.
    if (m_page == LastPage) {
        const QDate date = m_date->date();
        m_summary[0]->setText(date.isValid() ? shortDateText(date) : QStringLiteral("neurčeno"));
        m_summary[1]->setText(m_showName->text());
        m_summary[2]->setText(m_currencyName->text());
        m_summary[3]->setText(m_currency->text());
    }
    m_pages->setCurrentIndex(m_page);
    // Focus targets indexed by page: pages 0 and 4 have none, and page 3 starts on the currency
    // name. The array needs LastPage + 1 entries because m_page indexes it.
    QWidget *first[] = {nullptr, m_date, m_showName, m_currencyName, nullptr};
    if (first[m_page])
        first[m_page]->setFocus();
    m_title->setText(QStringLiteral("Průvodce nastavením"));
}

// No page is left with a blank that "Dokončit" would have to skip: the first
// one up to this page is refused there.
void frmWizard::forward()
{
    // Every earlier page is checked, not only the current one, so a box cleared after going back
    // is still caught. Example: on page 3 with an empty show name, refuseBlank(2) returns true and
    // the wizard is back on page 2.
    for (int page = 1; page <= m_page; ++page)
        if (refuseBlank(page))
            return;
    if (m_page < LastPage)
        ShowWizardStep(m_page + 1);
    else
        finish();
}

// What the page still lacks, with the box that should hold it; none on a complete page.
std::optional<frmWizard::Blank> frmWizard::blankOn(int page) const
{
    switch (page) {
    case 1:
        // A disabled date box means the stored date is fixed, so a date is never demanded there.
        if (!m_date->isEnabled() || m_date->date().isValid())
            return std::nullopt;
        // When isBlank() holds, the generic prompt is used; otherwise the box's own refusal()
        // text.
        return Blank{m_date, m_date->isBlank() ? QStringLiteral("Zadejte datum výstavy.") : m_date->refusal()};
    case 2:
        if (!m_showName->text().trimmed().isEmpty())
            return std::nullopt;
        return Blank{m_showName, QStringLiteral("Zadejte název hlavní výstavy.")};
    case 3:
        // Trimmed, so a name made of spaces counts as blank; the name is checked before the
        // abbreviation, so only the first gap is reported.
        if (m_currencyName->text().trimmed().isEmpty())
            return Blank{m_currencyName, QStringLiteral("Zadejte název hlavní měny.")};
        if (m_currency->text().trimmed().isEmpty())
            return Blank{m_currency, QStringLiteral("Zadejte zkratku hlavní měny.")};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Shows the page with its blank, says what is missing and puts the focus
// there with the text selected, so that what is typed next replaces it, also
// when "Dále >" was clicked and the message gave the focus back to the window.
bool frmWizard::refuseBlank(int page)
{
    const std::optional<Blank> blank = blankOn(page);
    if (!blank)
        return false;
    // A gap on an earlier page moves the wizard back there before the message, so the user sees
    // the box the message speaks of.
    if (page != m_page)
        ShowWizardStep(page);
    ui::Messages::information(this, Caption, blank->message);
    if (auto *date = qobject_cast<ui::DateBox *>(blank->box)) {
        date->focusWhole();
    } else if (auto *line = qobject_cast<QLineEdit *>(blank->box)) {
        line->setFocus(Qt::OtherFocusReason);
        line->selectAll();
    }
    return true;
}

void frmWizard::cancel()
{
    // Only an explicit Yes rejects; No, or closing the question, leaves the wizard open.
    if (ui::Messages::question(this, Caption, QStringLiteral("Určitě chcete ukončit průvodce?"),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        reject();
}

// Escape asks as Storno does.
void frmWizard::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled before QDialog, whose own handling would reject without asking; other
    // keys, including Enter for the default button, go on to QDialog.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A breed and its own sub-groups are never used together, as in the breed list.
void frmWizard::breedTicked(QTreeWidgetItem *row, int column)
{
    // Only a tick counts: unticking, other columns and other item changes return at once.
    if (column != BreedTreeView::NameColumn || row->checkState(column) != Qt::Checked)
        return;
    const QString refusal = BreedTreeView::pairingRefusal(row);
    if (refusal.isEmpty())
        return;
    {
        // The blocker keeps the untick from firing itemChanged back into this slot; it ends at the
        // closing brace, before the message.
        const QSignalBlocker quiet(m_breeds);
        row->setCheckState(column, Qt::Unchecked);
    }
    ui::Messages::information(this, Caption, refusal);
}

// Everything in one step, every page complete; ticked breeds are marked used, none is unmarked.
void frmWizard::finish()
{
    // Trimmed as in blankOn; forward has already refused a blank on every page before calling
    // this.
    const QString currencyName = m_currencyName->text().trimmed();
    const QString currency = m_currency->text().trimmed();
    // If any write throws before commit(), neither the refresh below nor accept is reached, and
    // the dialog stays open.
    Transaction transaction(m_db);
    // A fixed date keeps its stored value, since its box was disabled.
    if (!m_dateFixed)
        storeShowDate(m_db, m_date->date());
    ensureShowExists(m_db);
    m_db.exec(QStringLiteral("UPDATE Vystavy SET Nazev = ? WHERE ID = (SELECT MIN(ID) FROM Vystavy)"),
              {m_showName->text().trimmed()});
    // An ID of 0 or below, as toInt gives for a null or non-numeric value, leads to inserting a
    // new main currency with a rate of 1.
    const int main = m_db.scalar(QStringLiteral("SELECT ID FROM Meny WHERE Hlavni <> 0 ORDER BY ID LIMIT 1")).toInt();
    if (main > 0)
        m_db.update(QStringLiteral("Meny"), main, {{"Nazev", currencyName}, {"Zkratka", currency}});
    else
        m_db.insert(QStringLiteral("Meny"), {{"Nazev", currencyName},
                                             {"Zkratka", currency},
                                             {"Kurs", QVariant::fromValue(Money::fromWhole(1))},
                                             {"Hlavni", true}});
    // Rows are walked in tree order, with one UPDATE by ID for each ticked row, all inside the
    // same transaction.
    for (QTreeWidgetItem *row : m_breeds->rowsInOrder())
        if (row->checkState(BreedTreeView::NameColumn) == Qt::Checked)
            m_db.exec(QStringLiteral("UPDATE Plemena SET Pouzivat = 1 WHERE ID = ?"), {BreedTreeView::idOf(row)});
    transaction.commit();
    // The refresh and the tree flag come after commit, so they see the stored data; accept closes
    // the dialog only when every write succeeded.
    refreshMainCurrencyAbbrev(m_db);
    sharedState().RefreshMainTree = true;
    accept();
}
