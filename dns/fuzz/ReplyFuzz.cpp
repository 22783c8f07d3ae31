// Fuzz target: a received reply printed plain and verbose. Besides not
// crashing, the printed text must hold no control character a peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "DnsPrinter.h"
#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool verbose : {false, true}) {
        corvane::StringSink out;
        corvane::PrintDnsReply(out, {data, size}, verbose);
        corvane::fuzz::CheckPrintable(out.Text());
    }
    return 0;
}
