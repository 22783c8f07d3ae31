// Fuzz target: a received datagram rendered in all four ways (short and long,
// plain and with names). With names every identifier prefix is looked up, so
// a name source that answers for some prefixes exercises the renaming too.
#include <cstddef>
#include <cstdint>
#include <string>
#include "snmp/SnmpRender.h"

namespace {

class SomeNames final : public corvane::SnmpNames {
public:
    std::string ObjectName(std::string_view rendered) const override
    {
        return rendered.size() % 7 == 3 ? "n" : std::string();
    }
    std::string TrapName(unsigned generic) const override { return generic % 2 ? "odd" : "unk"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SomeNames names;
    const std::span<const uint8_t> datagram(data, size);
    for (bool longForm : {false, true}) {
        corvane::RenderSnmp(datagram, longForm);
        std::string identifier;
        unsigned trap = 0;
        corvane::RenderSnmp(datagram, longForm, names, &identifier, &trap);
        // The identifier output holds numbers and dots only.
        for (char c : identifier)
            if (c != '.' && (c < '0' || c > '9'))
                __builtin_trap();
    }
    return 0;
}
