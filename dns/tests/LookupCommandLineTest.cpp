// The Lookup page driven from the command line, as a user or a script runs
// it: corvane --page Lookup --field ... --print NAME, against peer_dns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "PeerZones.h"

extern char** environ;

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
};

// Runs the program with `args` and a settings folder of its own; collects
// its standard output.
ProgramRun Corvane(const std::vector<std::string>& args)
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/corvane";
    const std::string config = testing::TempDir() + "dns-cli-config";
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid;
    ProgramRun run;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
            run.out.append(buf, size_t(n));
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeFds[0]);
    return run;
}

std::vector<std::string> Lookup(const char* type, const char* name, bool verbose = false)
{
    std::vector<std::string> args{"--page", "Lookup", "--field", "DNS Server=127.0.10.53", "--field",
                                  std::string("Query Type=") + type};
    if (verbose)
        args.insert(args.end(), {"--field", "Verbose=1"});
    args.insert(args.end(), {"--print", name});
    return args;
}

TEST(LookupCommandLine, QueryTypes)
{
    ProgramRun mx = Corvane(Lookup("MX", "corvane.test"));
    EXPECT_EQ(mx.status, 0);
    EXPECT_EQ(mx.out, "corvane.test.\n    200, mx.corvane.test.\n\n**complete**\n");

    ProgramRun ptr = Corvane(Lookup("A", "198.51.100.7", true));
    EXPECT_NE(ptr.out.find("    7.100.51.198.in-addr.arpa., type = PTR, class = 1\n"), std::string::npos) << ptr.out;
    EXPECT_NE(ptr.out.find("    host = www.corvane.test.\n"), std::string::npos) << ptr.out;

    ProgramRun missing = Corvane(Lookup("A", "missing.corvane.test"));
    EXPECT_EQ(missing.out, "(NAME_ERR) failed to locate missing.corvane.test.\n\n**complete**\n");
}

// "(stack)" answers at once, without a worker; that still counts as a run.
TEST(LookupCommandLine, StackReportRunsAtOnce)
{
    ProgramRun stack = Corvane({"--page", "Lookup", "--field", "DNS Server=(stack)", "--print", "localhost"});
    EXPECT_EQ(stack.status, 0);
    EXPECT_NE(stack.out.find("Official name: localhost\n"), std::string::npos) << stack.out;
}

TEST(LookupCommandLine, ZoneListing)
{
    ProgramRun zone = Corvane(Lookup("ZONE", "big.corvane.test"));
    EXPECT_EQ(zone.status, 0);
    const unsigned records = corvane::test::RecordsInZoneFile("big.corvane.test");
    ASSERT_GT(records, 2000u);
    EXPECT_TRUE(zone.out.ends_with(";** Received " + std::to_string(records) +
                                   " records for big.corvane.test from 127.0.10.53\n\n"))
        << zone.out.substr(zone.out.size() - std::min<size_t>(zone.out.size(), 200));

    ProgramRun refused = Corvane(Lookup("ZONE", "notserved.example"));
    EXPECT_EQ(refused.out, "ERROR: Got a REFUSED response from 127.0.10.53 for notserved.example\n\n");
}

} // namespace
