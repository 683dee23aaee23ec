/*
 * Registers the brvbase resources on the first call; a static flag turns later calls into no-ops.
 */
#include "database/app/appresources.h"

#include <QtGlobal>

void initBrvBaseResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(brvbase);
}
