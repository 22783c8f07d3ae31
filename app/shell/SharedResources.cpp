#include "SharedResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a global function: it must be used outside any namespace.
static void RegisterSharedResources()
{
    Q_INIT_RESOURCE(corvane);
    Q_INIT_RESOURCE(help);
}

namespace corvane {

void InitSharedResources()
{
    static const bool registered = (RegisterSharedResources(), true);
    (void)registered;
}

} // namespace corvane
