// Fuzz target: a URL box's text of any bytes, parsed as the HTML page does,
// then its host and port and the request made from them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "HttpUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseHttpUrl(url);
    if (!parsed)
        return 0;
    if (parsed->path.empty() || parsed->path[0] != '/' || parsed->path.size() > kUrlMax)
        std::abort();
    if (parsed->hostText.size() > kHostTextMax + 4)
        std::abort();
    const HostPort target = SplitHostPort(parsed->hostText);
    if (target.port == 0 || target.host.find(':') != std::string::npos)
        std::abort();
    const std::string request = HttpRequest(parsed->path, HostHeaderValue(target, parsed->https));
    if (!request.starts_with("GET /") || !request.ends_with("\r\n\r\n"))
        std::abort();
    return 0;
}
