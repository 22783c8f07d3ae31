#include "EchoPayload.h"

#include <algorithm>

namespace corvane {

std::vector<uint8_t> BuildEchoData(int n)
{
    size_t size = static_cast<size_t>(std::max(n, 0));
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(kEchoPayloadText[i % kEchoPayloadText.size()]);
    return data;
}

std::vector<uint8_t> BuildProbeData(int n)
{
    size_t size = static_cast<size_t>(std::max(n, 0));
    std::vector<uint8_t> data(size, 0);
    std::copy_n(kEchoPayloadText.begin(), std::min(size, kEchoPayloadText.size()), data.begin());
    return data;
}

} // namespace corvane
