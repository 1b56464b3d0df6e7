/*
 * Builds the show tree's context menus, and the dog card's menu of an owner's dogs, as lists of
 * MenuItem models. Each item carries an ID from the enums in treemenus.h, and the caller uses that
 * ID to tell which command was picked. Each call builds a fresh list from its arguments and keeps
 * no state between calls.
 */
#include "treemenus.h"

using tamlo::ui::MenuItem;

namespace treemenus {

QList<MenuItem> background()
{
    return {
        MenuItem::action(AddRing, QStringLiteral("Přidat kruh")),
        MenuItem::separatorItem(),
        MenuItem::action(HideEmpty, QStringLiteral("Skrýt prázdné")),
        MenuItem::action(ShowAll, QStringLiteral("Zobrazit vše")),
        MenuItem::action(ClearHighlight, QStringLiteral("Zrušit zvýraznění")),
        MenuItem::separatorItem(),
        MenuItem::action(ExpandAll, QStringLiteral("Rozbalit vše")),
        MenuItem::action(CollapseAll, QStringLiteral("Sbalit vše")),
        MenuItem::separatorItem(),
        MenuItem::action(Find, QStringLiteral("Hledat     Ctrl+F")),
    };
}

QList<MenuItem> ring(bool isRoot)
{
    return {
        MenuItem::action(RenameRing, QStringLiteral("Přejmenovat kruh"), !isRoot),
        MenuItem::action(DeleteRing, QStringLiteral("Odstranit kruh"), !isRoot),
        MenuItem::action(JudgeName, QStringLiteral("Jméno rozhodčího"), !isRoot),
    };
}

// Each group item's ID is FciUnassigned plus the group number, so the group is the ID minus 500.
// For example, FCI 3 is 503 and "-nezařazeno-" is 500. All eleven IDs, 500 to 510, stay below
// FciHolder and AddDogToBreed.
QList<MenuItem> breed(bool ownBreed, int fciGroup)
{
    QList<MenuItem> groups = {
        MenuItem::action(FciUnassigned, QStringLiteral("-nezařazeno-"), ownBreed, fciGroup == 0)};
    for (int n = 1; n <= 10; ++n)
        groups << MenuItem::action(FciUnassigned + n, QStringLiteral("FCI %1").arg(n), ownBreed, fciGroup == n);
    // The submenu gets its own fixed ID, FciHolder (600), which lies outside the 500 to 510 group
    // range.
    MenuItem holder = MenuItem::subMenu(QStringLiteral("FCI"), groups);
    holder.id = FciHolder;
    return {holder, MenuItem::action(AddDogToBreed, QStringLiteral("Přidat psa"))};
}

// Both closing items take their check from the one flag, so exactly one of them is checked. When
// firstClosing is false, only "Druhá uzávěrka" is checked. All the dog items stay enabled.
QList<MenuItem> dog(bool firstClosing, bool firstDog)
{
    return {
        MenuItem::action(DeleteDog, QStringLiteral("Odstranit psa")),
        MenuItem::action(ReceivePayment, QStringLiteral("Příjem platby")),
        MenuItem::action(ListPayments, QStringLiteral("Zobrazit seznam přijatých plateb")),
        MenuItem::separatorItem(),
        MenuItem::action(HighlightOwner, QStringLiteral("Zvýraznit všechny psy stejného majitele")),
        MenuItem::action(ClearOwnerHighlight, QStringLiteral("Zrušit zvýraznění")),
        MenuItem::separatorItem(),
        MenuItem::action(FirstClosing, QStringLiteral("První uzávěrka"), true, firstClosing),
        MenuItem::action(SecondClosing, QStringLiteral("Druhá uzávěrka"), true, !firstClosing),
        MenuItem::action(FirstDog, QStringLiteral("První pes"), true, firstDog),
    };
}

// Dog IDs are used as menu IDs as they are. Only the dog whose ID equals shownDogId is checked.
// The two commands use the negative IDs -1 and -3, which keeps them apart from any dog ID that is
// not negative.
QList<MenuItem> ownerDogs(const QList<std::pair<int, QString>> &dogs, int shownDogId)
{
    QList<MenuItem> items;
    for (const auto &[id, name] : dogs)
        items << MenuItem::action(id, name, true, id == shownDogId);
    return items << MenuItem::separatorItem()
                 << MenuItem::action(HighlightOwnerDogs, QStringLiteral("Zvýraznit všechny psy tohoto majitele"))
                 << MenuItem::action(ClearOwnerDogsHighlight, QStringLiteral("Zrušit zvýraznění"));
}

} // namespace treemenus
