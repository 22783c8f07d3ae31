// A small command-line driver of the engine, so tests can run it as another
// user or in another namespace:
//   icmp_probe_tool echo  <back-end> <host> <timeout ms>
//   icmp_probe_tool ping  <back-end> <host> <count>
//   icmp_probe_tool trace <back-end> <host> <count>
//   icmp_probe_tool helper 0 <host> <timeout ms>   (the helper's privileges, then one probe)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <arpa/inet.h>
#include <unistd.h>
#include "EchoEngine.h"
#include "HostResolve.h"
#include "IcmpHelper.h"
#include "IcmpService.h"
#include "TestSupport.h"
#include "TraceWorker.h"

using namespace corvane;

static int Echo(int backEnd, const std::string& host, int timeout)
{
    uint32_t rt = 0;
    int32_t status = 0;
    EchoJob job;
    if (!PrepareEchoJob(job, host, timeout, &rt, &status, 56, 0, 0, INVALID_SOCKET))
        return 2;
    job.backEnd = backEnd;
    EchoOnce(job);
    auto service = IcmpCreateFile();
    std::printf("status=%d\nservice=%s\nreason=%s\n", status,
                service ? (service->UsesRawSocket() ? "raw" : "ping") : "none", IcmpServiceUnavailableReason().c_str());
    return 0;
}

static int Ping(int backEnd, const std::string& host, int count)
{
    test::RecordingWindow page(true), status(true);
    test::CapturedOutput output;
    auto state = MakeRunState(kRunBusy);
    if (!StartPingJob(host, 56, count, 1000, status.Handle(), output.Handle(), 0, page.Handle(), state, backEnd, 0))
        return 2;
    test::WaitIdle(state);
    std::printf("%s", output.Text().c_str());
    for (const auto& text : status.Texts())
        std::printf("status-line: %s\n", CutAtReturn(text).c_str());
    return 0;
}

static int Trace(int backEnd, const std::string& host, int count)
{
    test::RecordingWindow page(false), status(false);
    test::CapturedOutput output;
    EchoJob job;
    job.lineWindow = job.outputWindow = output.Handle();
    job.statusWindow = status.Handle();
    job.pageWindow = page.Handle();
    job.hostText = host;
    job.timeout = 1000;
    job.count = count;
    job.probeSize = 50;
    job.backEnd = backEnd;
    job.runState = MakeRunState(kRunBusy);
    if (StartTraceJob(job))
        test::WaitIdle(job.runState);
    std::printf("%s", output.Text().c_str());
    for (const auto& text : status.Texts())
        std::printf("status-line: %s\n", text.c_str());
    return 0;
}

static void PrintPrivileges(const char* who, pid_t pid)
{
    for (const auto& [name, value] : test::PrivilegeStatus(pid))
        std::printf("%s %s=%s\n", who, name.c_str(), value.c_str());
}

static int Helper(const std::string& host, int timeout)
{
    PrintPrivileges("self", getpid());
    int icmpError = 0, rawError = 0;
    auto helper = IcmpHelper::Start(icmpError, rawError);
    std::printf("icmp-error=%d\nraw-error=%d\n", icmpError, rawError);
    if (!helper)
        return 0;
    // Before its first request, as the helper waits for one.
    PrintPrivileges("helper", helper->Pid());
    helper::ProbeRequest request;
    inet_pton(AF_INET, host.c_str(), &request.destination);
    request.timeoutMs = static_cast<uint32_t>(timeout);
    helper::ProbeAnswer answer;
    bool ok = helper->Probe(request, answer);
    std::printf("probe=%s\n", !ok ? "broken" : answer.outcome == helper::ProbeOutcome::Answered ? "answered" : "other");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s echo|ping|trace|helper <back-end> <host> <number>\n", argv[0]);
        return 2;
    }
    std::string mode = argv[1], host = argv[3];
    int backEnd = std::atoi(argv[2]), number = std::atoi(argv[4]);
    if (mode == "echo")
        return Echo(backEnd, host, number);
    if (mode == "ping")
        return Ping(backEnd, host, number);
    if (mode == "helper")
        return Helper(host, number);
    return Trace(backEnd, host, number);
}
