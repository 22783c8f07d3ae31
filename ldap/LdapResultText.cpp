#include "LdapResultText.h"

#include "platform/Messages.h"

namespace corvane {
namespace {

// The result codes have messages 12000 + code; the others share one.
constexpr unsigned kResultTextBase = 12000;
constexpr unsigned kUnknownResult = 12099;
constexpr size_t kMaxResultText = 255;

} // namespace

std::string LdapResultText(int code)
{
    const unsigned id = code > 0 && code < 99 && HasMessage(kResultTextBase + unsigned(code))
                            ? kResultTextBase + unsigned(code)
                            : kUnknownResult;
    std::string text = FormatMessage(id, unsigned(code));
    if (text.size() > kMaxResultText)
        text.resize(kMaxResultText);
    return text;
}

} // namespace corvane
