/*
 * Builds the details pane: a row with history arrows, a mode icon and an eliding bold title, above
 * a stack of panels of which one is in front at a time. The ring, breed and class panels are plain
 * grids of captions and empty figure labels made by figurePanel. Each show method runs its COUNT
 * queries through the shared Database, writes the results into those labels by object name with
 * setFigure and brings its panel forward. The dog card, owner view and About panel fill
 * themselves; the pane only switches to them and passes back their titles. The arrows only emit
 * historyBack and historyForward, and their enabled state follows m_history only when
 * updateHistoryButtons is called.
 */
#include "detailspane.h"

#include "aboutpanel.h"
#include "database.h"
#include "dogcard.h"
#include "elidedlabel.h"
#include "linklabel.h"
#include "ownerview.h"
#include "recorduses.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tamlo;

DetailsPane::DetailsPane(Database &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("picDetails"));
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("cmdHistoryBack"));
    m_back->setText(QStringLiteral("<"));
    m_back->setToolTip(QStringLiteral("Zpět"));
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("cmdHistoryFwd"));
    m_forward->setText(QStringLiteral(">"));
    m_forward->setToolTip(QStringLiteral("Vpřed"));
    m_mode = new QLabel(this);
    m_mode->setObjectName(QStringLiteral("picMode"));
    // A long breed name gives way rather than widening the window.
    m_title = new ui::ElidedLabel(this);
    m_title->setObjectName(QStringLiteral("lblItemTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title grows to 1.4 times the inherited point size, for example 9 pt becomes 12.6 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    auto *top = new QHBoxLayout;
    top->addWidget(m_back);
    top->addWidget(m_forward);
    top->addSpacing(8);
    top->addWidget(m_mode);
    top->addWidget(m_title, 1);

    m_panels = new QStackedWidget(this);
    m_empty = new QWidget(m_panels);
    // Each row is a caption and the object names of its figure labels; setFigure later finds the
    // labels by these names, so the names must stay unique within the pane and match the show
    // methods.
    m_ring = figurePanel(QStringLiteral("picKruhInfo"), QStringLiteral("Souhrnné informace o kruhu"),
                         {{QStringLiteral("Počet plemen:"), {"lblPlemenaCnt", "lblPlemenaCntPrc"}},
                          {QStringLiteral("Počet psů:"), {"lblDogsCnt", "lblDogsCntPrc"}}});
    m_breed = figurePanel(QStringLiteral("picPlemenoInfo"), QStringLiteral("Detailní informace o plemeni"),
                          {{QStringLiteral("Počet psů:"), {"lblDogsCount", "lblDogsCountPrc"}},
                           {QStringLiteral("FCI:"), {"lblFCIplemene"}}});
    m_class = figurePanel(QStringLiteral("picTridaInfo"), QStringLiteral("Detailní informace o třídě"),
                          {{QStringLiteral("Počet psů:"), {"lblClassDogCount"}}});
    m_dogCard = new DogCard(db, m_panels);
    m_ownerView = new OwnerView(db, m_panels);
    m_about = new AboutPanel(m_panels);
    // m_empty goes in first, so it is the stack's current page until something is shown; the order
    // otherwise does not matter, because panels are brought forward by pointer.
    for (QWidget *panel : {m_empty, m_ring, m_breed, m_class, static_cast<QWidget *>(m_dogCard),
                           static_cast<QWidget *>(m_ownerView), static_cast<QWidget *>(m_about)})
        m_panels->addWidget(panel);
    auto *rename = new ui::LinkLabel(QStringLiteral("Přejmenovat"), m_ring);
    rename->setObjectName(QStringLiteral("lblEditKruh"));
    // The cast holds because figurePanel gives every panel a QGridLayout; column 3 is the
    // stretching one, so the link sits at the right edge of the heading row.
    static_cast<QGridLayout *>(m_ring->layout())->addWidget(rename, 0, 3, Qt::AlignRight);
    // The ring id is read when the link is pressed, so it names the ring last passed to showRing,
    // or 0 if none has been shown yet.
    connect(rename, &ui::LinkLabel::pressed, this, [this] { emit ringRenameWanted(m_shownRing); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_panels, 1);
    connect(m_back, &QToolButton::clicked, this, &DetailsPane::historyBack);
    connect(m_forward, &QToolButton::clicked, this, &DetailsPane::historyForward);
    // Sets the arrows from the fresh history before anything is shown.
    updateHistoryButtons();
}

QWidget *DetailsPane::figurePanel(const QString &name, const QString &heading,
                                  const QList<std::pair<QString, QStringList>> &rows)
{
    auto *panel = new QWidget(m_panels);
    panel->setObjectName(name);
    auto *grid = new QGridLayout(panel);
    auto *title = new QLabel(heading, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The heading spans the caption column and both figure columns.
    grid->addWidget(title, 0, 0, 1, 3);
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows[row].first, panel), row + 1, 0);
        for (int column = 0; column < rows[row].second.size(); ++column) {
            auto *figure = new QLabel(panel);
            figure->setObjectName(rows[row].second[column]);
            figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Figures go in columns 1 and 2 of their caption's row, in the order their names are
            // listed.
            grid->addWidget(figure, row + 1, column + 1);
        }
    }
    // Column 3 and the row after the last figure row take all spare room, keeping the figures
    // packed at the panel's top-left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(int(rows.size()) + 1, 1);
    return panel;
}

void DetailsPane::setFigure(const QString &name, const QString &text)
{
    // findChild searches the whole pane recursively and takes the first label with that name; an
    // unknown name changes nothing.
    if (auto *figure = findChild<QLabel *>(name))
        figure->setText(text);
}

QString DetailsPane::share(qint64 part, qint64 whole)
{
    // A zero whole gives 0 instead of dividing; otherwise the percentage gets two decimals, e.g. 1
    // of 3 gives 33.333..., shown as 33.33 with the default locale's decimal separator.
    const double ratio = whole == 0 ? 0.0 : double(part) * 100.0 / double(whole);
    return QLocale().toString(ratio, 'f', 2) + u'%';
}

void DetailsPane::setTitle(const QString &text, const QIcon &icon)
{
    m_title->setText(text);
    // The icon is drawn at 16 by 16 pixels.
    m_mode->setPixmap(icon.pixmap(16, 16));
}

void DetailsPane::clear()
{
    m_title->clear();
    m_mode->clear();
    // Returns to the empty page; the hidden panels keep their last figures until their next
    // showing.
    m_panels->setCurrentWidget(m_empty);
}

void DetailsPane::updateHistoryButtons()
{
    m_back->setEnabled(m_history.canGoBack());
    m_forward->setEnabled(m_history.canGoForward());
}

// The breed count is of the ring's used breeds; its share is of every breed
// of the ring in the whole breed list.
void DetailsPane::showRing(int ringId)
{
    const int used = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena WHERE ID_Kruhu = ? AND Pouzivat <> 0"),
                                {ringId});
    const int inRing = breedsInRing(m_db, ringId);
    const int breeds = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Plemena"));
    // Dogs are counted through their breed's ring: a dog whose PlemenoID matches no Plemena row is
    // in no ring's count but still in allDogs.
    const int dogs = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi p JOIN Plemena b ON b.ID = p.PlemenoID "
                                               "WHERE b.ID_Kruhu = ?"),
                                {ringId});
    const int allDogs = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi"));
    setFigure(QStringLiteral("lblPlemenaCnt"), QString::number(used));
    setFigure(QStringLiteral("lblPlemenaCntPrc"), share(inRing, breeds));
    setFigure(QStringLiteral("lblDogsCnt"), QString::number(dogs));
    // For example 12 dogs in the ring out of 48 in total shows 12 and 25.00%.
    setFigure(QStringLiteral("lblDogsCntPrc"), share(dogs, allDogs));
    // Stored before the switch, so the rename link refers to the ring whose figures are in front.
    m_shownRing = ringId;
    m_panels->setCurrentWidget(m_ring);
}

void DetailsPane::showBreed(int breedId)
{
    const int dogs = dogsOfBreed(m_db, breedId);
    const int allDogs = m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi"));
    // Reads the breed's FCI group; a value that does not convert to a number shows as 0.
    const int group = m_db.scalar(QStringLiteral("SELECT FCI FROM Plemena WHERE ID = ?"), {breedId}).toInt();
    setFigure(QStringLiteral("lblDogsCount"), QString::number(dogs));
    setFigure(QStringLiteral("lblDogsCountPrc"), share(dogs, allDogs));
    setFigure(QStringLiteral("lblFCIplemene"), QString::number(group));
    m_panels->setCurrentWidget(m_breed);
}

void DetailsPane::showClass(int breedId, int classNumber)
{
    setFigure(QStringLiteral("lblClassDogCount"),
              QString::number(m_db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE PlemenoID = ? AND Trida = ?"),
                                         {breedId, classNumber})));
    m_panels->setCurrentWidget(m_class);
}

QString DetailsPane::showOwner(int ownerId)
{
    // The owner view comes forward even when it returns an empty title for a missing owner.
    const QString title = m_ownerView->open(ownerId);
    m_panels->setCurrentWidget(m_ownerView);
    return title;
}

void DetailsPane::showAbout()
{
    // Unlike the other panels, which leave the title to setTitle, the About page sets its own
    // title and clears the mode icon.
    m_title->setText(QStringLiteral("O programu"));
    m_mode->clear();
    m_panels->setCurrentWidget(m_about);
}

bool DetailsPane::showsOwner() const
{
    // True only while the owner view is the stack's current page.
    return m_panels->currentWidget() == m_ownerView;
}

std::optional<QString> DetailsPane::showDog(int dogId)
{
    const std::optional<QString> title = m_dogCard->fill(dogId);
    // When the card finds no dog row, the stack keeps whatever page was in front.
    if (title)
        m_panels->setCurrentWidget(m_dogCard);
    return title;
}
