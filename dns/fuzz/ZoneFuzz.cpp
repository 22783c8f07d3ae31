// Fuzz target: a zone transfer message whose answers go through the zone
// printer, as the zone listing feeds them.
#include <cstddef>
#include <cstdint>
#include "DnsCodec.h"
#include "FuzzChecks.h"
#include "ZonePrinter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    corvane::ByteReader r({data, size});
    corvane::DnsHeader h;
    if (!corvane::ReadDnsHeader(r, h))
        return 0;
    r = corvane::ByteReader({data, size});
    if (!corvane::SkipToSection(r, 1))
        return 0;
    corvane::StringSink out;
    corvane::ZonePrinter printer(out, "corvane.test", "127.0.10.53");
    for (unsigned i = 0; i < h.answers; ++i)
        if (printer.PrintRecord(r) != corvane::ZonePrinter::Step::Printed)
            break;
    if (printer.Count() > h.answers)
        __builtin_trap();
    corvane::fuzz::CheckPrintable(out.Text());
    return 0;
}
