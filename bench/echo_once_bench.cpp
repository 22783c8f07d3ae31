// EchoOnce to 127.0.0.1 through the ICMP service: the time of one whole echo
// (open, send, answer, close), reported as the median in microseconds.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <vector>
#include "EchoEngine.h"
#include "IcmpService.h"

namespace {

void EchoOnceLoopback(benchmark::State& state)
{
    using namespace corvane;
    if (!LoadIcmpService()) {
        state.SkipWithError(IcmpServiceUnavailableReason().c_str());
        return;
    }
    auto probe = IcmpCreateFile();
    state.SetLabel(probe && !probe->UsesRawSocket() ? "ping socket" : "raw socket fallback");
    probe.reset();
    uint32_t roundTrip = 0;
    int32_t status = 0;
    EchoJob job;
    job.target.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &job.target.sin_addr);
    job.timeout = 1000;
    job.dataSize = 56;   // what ping sends by default
    job.roundTripResult = &roundTrip;
    job.statusResult = &status;
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        EchoOnce(job);
        auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(elapsed.count() / 1e6);
        micros.push_back(elapsed.count());
        if (status != 0) {
            state.SkipWithError("echo failed");
            return;
        }
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
}
BENCHMARK(EchoOnceLoopback)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
