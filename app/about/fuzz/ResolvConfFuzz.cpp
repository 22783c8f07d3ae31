// Any bytes as /etc/resolv.conf: values stay within their limit and free of controls.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "about/ResolvConf.h"

namespace {

bool HasControl(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const corvane::ResolverConfig config =
        corvane::ParseResolvConf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (config.domain.size() > corvane::kConfigValueLimit || config.nameServers.size() > corvane::kConfigValueLimit)
        std::abort();
    if (HasControl(config.domain) || HasControl(config.nameServers))
        std::abort();
    return 0;
}
