/*
 * Runs a handler and turns a DbError into a reported message and false; other exceptions pass
 * through.
 */
#include "errorguard.h"

#include "application.h"
#include "database.h"

namespace tamlo::ui {

bool guarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const DbError &error) {
        reportDbError(parent, error);
        return false;
    }
}

} // namespace tamlo::ui
