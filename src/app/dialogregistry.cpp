/*
 * Binds each dialog name to a factory lambda in ui::Dialogs, so windows can be opened by name.
 * Every lambda captures the main window and the database by reference, so both must outlive any
 * later opening. The ring and dog factories return nullptr unless the tree's selected node is of
 * the right kind and its row still exists. The document dialogs ignore the parent they are
 * offered. registerDialogs finishes by asking the main window to refresh its command states.
 */
#include "dialogregistry.h"

#include "codelisteditor.h"
#include "database.h"
#include "dialogs.h"
#include "fm_classes.h"
#include "fm_dog.h"
#include "fm_dogslist.h"
#include "fm_main.h"
#include "fm_plemena.h"
#include "frmjmenorozhodciho.h"
#include "fm_settings.h"
#include "fm_souteze.h"
#include "frmcistenidb.h"
#include "frmdoglistfilter.h"
#include "frmeditcurrency.h"
#include "frmeditman.h"
#include "frmnazevkruhu.h"
#include "frmfind.h"
#include "frmnoveplemeno.h"
#include "frmparents.h"
#include "frmplatba.h"
#include "frmpsivsoutezi.h"
#include "frmsoutez.h"
#include "fmdiplom.h"
#include "frmprehledplemen.h"
#include "frmtiskkatalog.h"
#include "frmtiskplateb.h"
#include "frmtiskposudku.h"
#include "frmtiskpozvanek.h"
#include "frmtiskseznamupsu.h"
#include "frmtiskseznamvystavovatelu.h"
#include "frmprehledplateb.h"
#include "frmuhrady.h"
#include "frmvystavovatele.h"
#include "frmvystava.h"
#include "frmvystavy.h"
#include "frmwizard.h"
#include "sharedstate.h"
#include "showtree.h"

namespace tamlo {

namespace {

// The ring dialogs work on the selected ring of the tree, never on the root.
QTreeWidgetItem *selectedRing(fm_main &main, Database &db)
{
    QTreeWidgetItem *node = main.tree()->selectedNode();
    // A selection that is not a ring, the root included, gives nullptr.
    if (ShowTree::kindOf(node) != ShowTree::Kind::Ring)
        return nullptr;
    // A node whose Kruhy row is gone, for example after a deletion, counts as no selection.
    const bool exists = db.count(QStringLiteral("SELECT COUNT(*) FROM Kruhy WHERE ID = ?"), {ShowTree::idOf(node)}) > 0;
    return exists ? node : nullptr;
}

// The dog of the tree's selected node, when that node is a dog that still exists.
int selectedDog(fm_main &main, Database &db)
{
    QTreeWidgetItem *node = main.tree()->selectedNode();
    if (ShowTree::kindOf(node) != ShowTree::Kind::Dog)
        return 0;
    const int id = ShowTree::idOf(node);
    // A return of 0 means "no dog": the node is not a dog, or its Psi row no longer exists.
    return db.count(QStringLiteral("SELECT COUNT(*) FROM Psi WHERE ID = ?"), {id}) > 0 ? id : 0;
}

} // namespace

void registerDialogs(fm_main &main, Database &db)
{
    // A nullptr result means the dialog is not created for the current selection.
    ui::Dialogs::registerDialog(QStringLiteral("frmNazevKruhu"), [&main, &db](QWidget *parent) -> QDialog * {
        QTreeWidgetItem *ring = selectedRing(main, db);
        // frmNazevKruhu receives the tree node as well as its ID, while frmJmenoRozhodciho below
        // receives only the ID.
        return ring ? new frmNazevKruhu(db, ring, ShowTree::idOf(ring), parent) : nullptr;
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmJmenoRozhodciho"), [&main, &db](QWidget *parent) -> QDialog * {
        QTreeWidgetItem *ring = selectedRing(main, db);
        return ring ? new frmJmenoRozhodciho(db, ShowTree::idOf(ring), parent) : nullptr;
    });
    ui::Dialogs::registerDialog(QStringLiteral("fm_Settings"), [&main, &db](QWidget *parent) -> QDialog * {
        // This dialog is the only one handed the main window itself, along with the tree.
        return new fm_Settings(db, *main.tree(), main, parent);
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmEditCurrency"),
                                [&db](QWidget *parent) -> QDialog * { return new frmEditCurrency(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmCisteniDB"),
                                [&db](QWidget *parent) -> QDialog * { return new frmCisteniDB(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("fm_Plemena"),
                                [&db](QWidget *parent) -> QDialog * { return new fm_Plemena(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmNovePlemeno"),
                                [&db](QWidget *parent) -> QDialog * { return new frmNovePlemeno(db, parent); });
    // Editing needs a dog node: any other key would load and overwrite a record of another kind.
    ui::Dialogs::registerDialog(QStringLiteral("fm_Dog"), [&main, &db](QWidget *parent) -> QDialog * {
        // When DogFormMode is set, the form opens with ID 0 and the selection is not looked at.
        if (sharedState().DogFormMode)
            return new fm_Dog(db, *main.tree(), 0, parent);
        const int dog = selectedDog(main, db);
        return dog ? new fm_Dog(db, *main.tree(), dog, parent) : nullptr;
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmEditMan"),
                                [&db](QWidget *parent) -> QDialog * { return new frmEditMan(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmVystavy"),
                                [&db](QWidget *parent) -> QDialog * { return new frmVystavy(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmVystava"), [&main, &db](QWidget *parent) -> QDialog * {
        // frmVystava is the one owned dialog that also receives the program's paths.
        return new frmVystava(db, main.paths(), parent);
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmWizard"),
                                [&db](QWidget *parent) -> QDialog * { return new frmWizard(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmPlatba"),
                                [&db](QWidget *parent) -> QDialog * { return new frmPlatba(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmUhrady"),
                                [&db](QWidget *parent) -> QDialog * { return new frmUhrady(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmPrehledPlateb"),
                                [&db](QWidget *parent) -> QDialog * { return new frmPrehledPlateb(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmFind"),
                                [&main](QWidget *parent) -> QDialog * { return new frmFind(*main.tree(), parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmParents"), [&main, &db](QWidget *parent) -> QDialog * {
        return new frmParents(db, *main.tree(), parent);
    });
    ui::Dialogs::registerDialog(QStringLiteral("fm_DogsList"), [&main, &db](QWidget *parent) -> QDialog * {
        return new fm_DogsList(db, *main.tree(), parent);
    });
    ui::Dialogs::registerDialog(QStringLiteral("fm_Souteze"),
                                [&db](QWidget *parent) -> QDialog * { return new fm_Souteze(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmSoutez"),
                                [&db](QWidget *parent) -> QDialog * { return new frmSoutez(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmPsiVSoutezi"),
                                [&db](QWidget *parent) -> QDialog * { return new frmPsiVSoutezi(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("fm_classes"),
                                [&db](QWidget *parent) -> QDialog * { return new fm_classes(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("fm_Colors"), [&db](QWidget *parent) -> QDialog * {
        // Both code-list names build the same editor class, and only the CodeListKind differs.
        return new CodeListEditor(db, CodeListKind::colours(), parent);
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmOceneni"), [&db](QWidget *parent) -> QDialog * {
        return new CodeListEditor(db, CodeListKind::awards(), parent);
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmDogListFilter"),
                                [&db](QWidget *parent) -> QDialog * { return new frmDogListFilter(db, parent); });
    ui::Dialogs::registerDialog(QStringLiteral("frmVystavovatele"), [&main, &db](QWidget *parent) -> QDialog * {
        return new frmVystavovatele(db, *main.tree(), parent);
    });
    // The document dialogs have no owner window.
    ui::Dialogs::registerDialog(QStringLiteral("frmTiskKatalog"),
                                [&main, &db](QWidget *) -> QDialog * { return new frmTiskKatalog(db, main.paths()); });
    // Like the others in this group, it takes main.paths() and ignores the parent argument.
    ui::Dialogs::registerDialog(QStringLiteral("frmTiskSeznamuPsu"), [&main, &db](QWidget *) -> QDialog * {
        return new frmTiskSeznamuPsu(db, main.paths());
    });
    ui::Dialogs::registerDialog(QStringLiteral("fmDiplom"),
                                [&main, &db](QWidget *) -> QDialog * { return new fmDiplom(db, main.paths()); });
    ui::Dialogs::registerDialog(QStringLiteral("frmTiskPozvanek"),
                                [&main, &db](QWidget *) -> QDialog * { return new frmTiskPozvanek(db, main.paths()); });
    ui::Dialogs::registerDialog(QStringLiteral("frmTiskPosudku"),
                                [&main, &db](QWidget *) -> QDialog * { return new frmTiskPosudku(db, main.paths()); });
    ui::Dialogs::registerDialog(QStringLiteral("frmTiskPlateb"),
                                [&main, &db](QWidget *) -> QDialog * { return new frmTiskPlateb(db, main.paths()); });
    ui::Dialogs::registerDialog(QStringLiteral("frmTiskSeznamVystavovatelu"), [&main, &db](QWidget *) -> QDialog * {
        return new frmTiskSeznamVystavovatelu(db, main.paths());
    });
    ui::Dialogs::registerDialog(QStringLiteral("frmPrehledPlemen"), [&main, &db](QWidget *) -> QDialog * {
        return new frmPrehledPlemen(db, main.paths());
    });
    // Runs after the last registration, so whatever it checks sees every name above.
    main.refreshCommandStates();
}

} // namespace tamlo
