// Fuzz target: a read of any bytes shown raw and formatted, whole and cut
// in two reads. The pieces must cover the text exactly, and nothing the
// page shows may hold a control character but the CR LF line ends and tabs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "HtmlDisplay.h"

namespace {

void CheckShown(const std::string& shown)
{
    for (size_t i = 0; i < shown.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (c == '\r' && (i + 1 >= shown.size() || shown[i + 1] != '\n'))
            std::abort();
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t')
            std::abort();
        if (c == 0x7f)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const std::string_view chunk(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (std::string_view piece : SplitBeforeOpeningTags(chunk))
        joined += piece;
    if (joined != chunk)
        std::abort();
    for (HtmlDisplay display : {HtmlDisplay::Raw, HtmlDisplay::Formatted}) {
        std::string carry;
        const size_t half = size / 2;
        std::string shown = RenderChunk(chunk.substr(0, half), display, &carry);
        shown += RenderChunk(chunk.substr(half), display, &carry);
        CheckShown(shown);
    }
    return 0;
}
