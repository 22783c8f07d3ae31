// Fuzz target: one received message made into an object (CreateFromBytes),
// its answer built and encoded as the connection would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "LdapMessages.h"
#include "MessageFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto message = corvane::CreateFromBytes({data, size});
    if (!message)
        return 0;
    if (auto* entry = dynamic_cast<corvane::CMsgSearchResponse*>(message.get()))
        for (const auto& attribute : entry->Attributes())
            if (attribute.name.size() > size)
                std::abort();   // nothing read beyond the input
    if (auto answer = corvane::MakeResponse(*message))
        answer->Encode();
    return 0;
}
