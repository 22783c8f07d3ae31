#include "LocalHost.h"

#include <unistd.h>

namespace corvane {

std::string LocalHostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace corvane
