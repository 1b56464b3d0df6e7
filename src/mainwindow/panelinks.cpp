// The main window's answers to the links of its details pane: a dog's card
// and an owner's view.
#include "fm_main.h"

#include "commands.h"
#include "database.h"
#include "detailspane.h"
#include "dogcard.h"
#include "errorguard.h"
#include "helpers.h"
#include "messages.h"
#include "ownerview.h"
#include "popupmenu.h"
#include "sharedstate.h"
#include "shell.h"
#include "showtree.h"
#include "treeactions.h"
#include "treemenus.h"

#include <QCursor>
#include <QUrl>

using namespace tamlo;

// Every link acts on the record the pane shows, whatever the tree's selection
// or the shared values say by now.
void fm_main::wirePaneLinks()
{
    DogCard *card = m_pane->dogCard();
    OwnerView *owner = m_pane->ownerView();
    ui::connectGuarded(card, &DogCard::editWanted, this, [this](int dog) { editDog(dog); });
    ui::connectGuarded(card, &DogCard::paymentWanted, this, [this](int dog) { receivePayment(dog); });
    ui::connectGuarded(card, &DogCard::paymentsWanted, this, [this](int dog) { listPayments(dog, 0); });
    ui::connectGuarded(card, &DogCard::ownerEditWanted, this, [this](int id) { editOwner(id); });
    ui::connectGuarded(card, &DogCard::ownerViewWanted, this, [this](int id) { OpenOwnerView(id); });
    ui::connectGuarded(card, &DogCard::ownerMenuWanted, this, [this](int dog) { ShowOwnerDogsMenu(dog); });
    ui::connectGuarded(card, &DogCard::mailWanted, this, [this](const QString &address) { sendMail(address); });
    // After the list's own signal has returned: the refill replaces the rows.
    connect(
        card, &DogCard::entriesStored, this, [this](int dog) { ui::guarded(this, [&] { reshowDog(dog); }); },
        Qt::QueuedConnection);
    ui::connectGuarded(m_pane, &DetailsPane::ringRenameWanted, this, [this](int ring) { renameRing(ring); });
    ui::connectGuarded(owner, &OwnerView::backWanted, this, [this] { backFromOwnerView(); });
    ui::connectGuarded(owner, &OwnerView::paymentsWanted, this, [this](int id) { listPayments(0, id); });
    ui::connectGuarded(owner, &OwnerView::mailWanted, this, [this](const QString &address) { sendMail(address); });
    ui::connectGuarded(owner, &OwnerView::dogClicked, this, [this](int dog) {
        if (QTreeWidgetItem *node = m_tree->dogNode(dog))
            m_tree->selectNode(node);
    });
    ui::connectGuarded(owner, &OwnerView::dogDoubleClicked, this, [this](int dog) { goToDog(ShowTree::dogKey(dog)); });
}

void fm_main::editDog(int dogId)
{
    QTreeWidgetItem *node = m_tree->dogNode(dogId);
    if (!node)
        return;
    m_tree->selectNode(node);
    sharedState().DogFormMode = false;
    sharedState().DogFormBreedID = ShowTree::breedIdOfDogNode(node);
    runDialog(QStringLiteral("fm_Dog"));
}

// The root of breeds without a ring keeps its name.
void fm_main::renameRing(int ringId)
{
    QTreeWidgetItem *node = ringId > 0 ? m_tree->ringNode(ringId) : nullptr;
    if (!node)
        return;
    m_tree->selectNode(node);
    runDialog(QStringLiteral("frmNazevKruhu"));
}

// The tree, its selection and the history stay as they are.
void fm_main::OpenOwnerView(int ownerId)
{
    sharedState().CurrentOwnerID = ownerId;
    m_pane->setTitle(m_pane->showOwner(ownerId), ui::commandIcon(QStringLiteral("exhibitors")));
}

void fm_main::sendMail(const QString &address)
{
    if (address.isEmpty())
        return;
    if (!IsValidEmail(address)) {
        ui::Messages::information(this, windowTitle(), QStringLiteral("Neplatný tvar e-mailové adresy"));
        return;
    }
    // The address is the URL's path: nothing in it can add headers to the mail.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    ui::Shell::open(mail);
}

void fm_main::receivePayment(int dogId)
{
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM Meny")) == 0) {
        ui::Messages::warning(this, windowTitle(),
                              QStringLiteral("Platbu nelze přijmout, v seznamu měn není vytvořena žádná měna. Můžete "
                                             "ji přidat v okně Nastavení/Měny"));
        return;
    }
    sharedState().CurrentDogID = dogId;
    runDialog(QStringLiteral("frmPlatba"));
}

// The payments of one dog (ownerId 0) or of every dog of an owner.
void fm_main::listPayments(int dogId, int ownerId)
{
    SharedState &state = sharedState();
    state.PaymentsOwnerID = ownerId;
    if (ownerId == 0)
        state.CurrentDogID = dogId;
    else
        state.CurrentOwnerID = ownerId;
    runDialog(QStringLiteral("frmUhrady"));
}

void fm_main::editOwner(int ownerId)
{
    sharedState().CurrentOwnerID = ownerId;
    runDialog(QStringLiteral("frmEditMan"));
}

void fm_main::backFromOwnerView()
{
    if (QTreeWidgetItem *node = m_tree->selectedNode()) {
        m_tree->revealNode(node);
        ShowNodeInfo(node);
    }
}

void fm_main::reshowDog(int dogId)
{
    if (QTreeWidgetItem *node = m_tree->dogNode(dogId))
        ShowNodeInfo(node);
    else
        fillDogCard(dogId);
}

// A card that cannot be filled leaves the pane empty: it never goes on showing the dog before.
std::optional<QString> fm_main::fillDogCard(int dogId)
{
    try {
        return m_pane->showDog(dogId);
    } catch (const DbError &) {
        clearPane();
        throw;
    }
}

// The owner's dogs by name, the shown one ticked, and the owner highlight;
// the selected node is shown again whatever is chosen.
void fm_main::ShowOwnerDogsMenu(int dogId)
{
    const int ownerId = m_db.scalar(QStringLiteral("SELECT MajitelID FROM Psi WHERE ID = ?"), {dogId}).toInt();
    QList<std::pair<int, QString>> dogs;
    for (const DbRow &dog : m_db.select(
             QStringLiteral("SELECT ID, Jmeno FROM Psi WHERE MajitelID = ? ORDER BY Jmeno COLLATE CZ, ID"), {ownerId}))
        dogs.append({dog.integer("ID"), dog.text("Jmeno")});
    const int chosen = ui::PopupMenus::exec(this, treemenus::ownerDogs(dogs, dogId), QCursor::pos());
    if (chosen > 0) {
        if (QTreeWidgetItem *node = m_tree->dogNode(chosen))
            m_tree->selectNode(node);
    } else if (chosen == treemenus::HighlightOwnerDogs) {
        m_actions->highlightOwnerDogs(ownerId);
    } else if (chosen == treemenus::ClearOwnerDogsHighlight) {
        m_actions->clearOwnerHighlight();
    }
    if (QTreeWidgetItem *node = m_tree->selectedNode())
        ShowNodeInfo(node);
}

void fm_main::goToDog(const QString &key)
{
    QTreeWidgetItem *node = m_tree->nodeByKey(key);
    if (!node)
        return;
    m_tree->selectNode(node);
    ShowNodeInfo(node);
    m_tree->setFocus();
}
