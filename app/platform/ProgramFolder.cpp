#include "ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace corvane {

std::string ProgramFolder()
{
    std::string path(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0 || path[0] != '/')
        return {};
    path.resize(size_t(n));
    return path.substr(0, path.rfind('/'));
}

} // namespace corvane
