#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

std::optional<std::string> ReadTextFile(const std::string& path, size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    bool failed = false;
    while (text.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - text.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        text.append(chunk, size_t(got));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return text;
}

} // namespace corvane
