// The shipped help: every page's context number opens an anchor that exists,
// every link inside the help leads somewhere, and the resource file ships it all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace corvane {
namespace {

namespace fs = std::filesystem;

fs::path HelpDir()
{
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    return fs::path(source ? source : ".") / "resources" / "help";
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasAnchor(const std::string& html, const std::string& anchor)
{
    return html.find("<a name=\"" + anchor + "\">") != std::string::npos;
}

// "<context> <file>#<anchor>" lines.
std::map<int, std::string> Contexts()
{
    std::map<int, std::string> contexts;
    std::istringstream lines(ReadAll(HelpDir() / "contexts.txt"));
    int context = 0;
    std::string target;
    while (lines >> context >> target)
        contexts[context] = target;
    return contexts;
}

TEST(HelpContent, EveryToolContextOpensAnAnchorThatExists)
{
    const std::map<int, std::string> contexts = Contexts();
    for (int context : {600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900}) {
        SCOPED_TRACE(context);
        ASSERT_TRUE(contexts.count(context));
        const std::string& target = contexts.at(context);
        const size_t hash = target.find('#');
        ASSERT_NE(hash, std::string::npos) << target;
        const std::string html = ReadAll(HelpDir() / target.substr(0, hash));
        ASSERT_FALSE(html.empty()) << target;
        EXPECT_TRUE(HasAnchor(html, target.substr(hash + 1))) << target;
    }
}

TEST(HelpContent, LinksBetweenPagesResolve)
{
    const std::regex link("href=\"([^\"#]*)(#([^\"]*))?\"");
    for (const auto& entry : fs::directory_iterator(HelpDir())) {
        if (entry.path().extension() != ".html")
            continue;
        const std::string html = ReadAll(entry.path());
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
            const std::string file = (*it)[1].str().empty() ? entry.path().filename().string() : (*it)[1].str();
            const std::string anchor = (*it)[3].str();
            SCOPED_TRACE(entry.path().filename().string() + " -> " + file + "#" + anchor);
            ASSERT_TRUE(fs::exists(HelpDir() / file));
            if (!anchor.empty())
                EXPECT_TRUE(HasAnchor(ReadAll(HelpDir() / file), anchor));
        }
    }
}

TEST(HelpContent, ResourceFileShipsEveryPageAndTheContexts)
{
    const std::string qrc = ReadAll(HelpDir() / "help.qrc");
    EXPECT_NE(qrc.find("<qresource prefix=\"/help\">"), std::string::npos);
    std::set<std::string> wanted = {"contexts.txt", "index.html"};
    for (const auto& entry : fs::directory_iterator(HelpDir()))
        if (entry.path().extension() == ".html")
            wanted.insert(entry.path().filename().string());
    for (const std::string& file : wanted)
        EXPECT_NE(qrc.find("<file>" + file + "</file>"), std::string::npos) << file;
}

} // namespace
} // namespace corvane
