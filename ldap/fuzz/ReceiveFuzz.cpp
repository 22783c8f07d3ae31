// Fuzz target: the whole receive path of a search. The input is the byte
// stream from the server, handed out in pieces whose sizes the first byte
// chooses; messages are cut out, decoded, processed and reported until the
// search done, a failure or the end of the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "LDAPConnection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0] % 16) + 1;
    size_t pos = 1;
    auto source = [&](uint8_t* buf, size_t room) {
        const size_t n = std::min({room, piece, size - pos});
        std::memcpy(buf, data + pos, n);
        pos += n;
        return int(n);
    };
    corvane::LDAPConnection connection(0);   // no page, no socket: answers go nowhere
    for (int i = 0; i < 4 && pos < size; ++i)
        connection.ReceiveFrom(source, corvane::kOpSearchDone);
    return 0;
}
