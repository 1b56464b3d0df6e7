#pragma once

#include "popupmenu.h"

#include <utility>

// The show tree's context menus and the dog card's menu of the owner's dogs, as models for the popup seam.
namespace treemenus {

enum BackgroundId { AddRing = 601, HideEmpty = 602, ShowAll = 603, ExpandAll = 604, CollapseAll = 605, Find = 606,
                    ClearHighlight = 607 };
enum RingId { RenameRing = 601, DeleteRing = 602, JudgeName = 603 };
enum BreedId { FciUnassigned = 500, FciHolder = 600, AddDogToBreed = 603 };
enum DogId { DeleteDog = 601, ReceivePayment = 602, ListPayments = 603, HighlightOwner = 604,
             ClearOwnerHighlight = 605, FirstClosing = 606, SecondClosing = 607, FirstDog = 608 };
// The owner's dogs menu of the dog card answers a dog's ID, or one of these.
enum OwnerDogsId { HighlightOwnerDogs = -1, ClearOwnerDogsHighlight = -3 };

QList<tamlo::ui::MenuItem> background();
// The root of breeds without a ring has a menu whose items are all grayed.
QList<tamlo::ui::MenuItem> ring(bool isRoot);
// Only an own breed's group can be changed; the breed's group is checked.
QList<tamlo::ui::MenuItem> breed(bool ownBreed, int fciGroup);
QList<tamlo::ui::MenuItem> dog(bool firstClosing, bool firstDog);
// The owner's dogs (ID and name) with the shown one checked, then the highlight commands.
QList<tamlo::ui::MenuItem> ownerDogs(const QList<std::pair<int, QString>> &dogs, int shownDogId);

} // namespace treemenus
