// Message-file lines and insert formats from arbitrary bytes: the parsers
// must neither crash nor read past their input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<size_t> bad;
    for (const auto& [id, text] : corvane::ParseMessageTable(input, &bad)) {
        std::string out;
        corvane::FormatMessageText(out, text, {std::string_view("host"), 42LL, 7ULL});
    }
    std::string out;
    corvane::FormatMessageText(out, input, {std::string_view("x"), -1LL, 4294967296ULL, std::string_view()});
    return 0;
}
