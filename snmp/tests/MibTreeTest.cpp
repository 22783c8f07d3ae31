#include <gtest/gtest.h>

#include "MibTree.h"

namespace corvane {
namespace {

// The tree as "label=identifier" lines, depth first in label order.
std::string Dump(const MibTree& tree, int id = MibTree::kRoot, int depth = 0)
{
    std::string text;
    for (int child : tree.At(id).children) {
        text += std::string(size_t(depth), ' ') + tree.At(child).label + "=" + tree.Identifier(child) + "\n";
        text += Dump(tree, child, depth + 1);
    }
    return text;
}

TEST(MibTree, LoaderRules)
{
    const MibTree tree = LoadMib("# comment, with a comma\n"
                                 "; another, too\n"
                                 "iso,1\n"
                                 "org,1.3\n"
                                 "no comma here\n"
                                 "dod,1.3.6\n"
                                 "odd,1.3.6.99.7\r\n"          // parent 1.3.6.99 missing
                                 "Alpha,1.3.6.98  \n"          // trailing blanks
                                 "beta,1.3.6.97\n"
                                 "joint,2\n"                   // top level
                                 "zero,0\n"
                                 "one,1\n");
    EXPECT_EQ(Dump(tree), "iso=1\n"
                          " org=1.3\n"
                          "  dod=1.3.6\n"
                          "   99=1.3.6.99\n"
                          "    odd=1.3.6.99.7\n"
                          "   Alpha=1.3.6.98\n"
                          "   beta=1.3.6.97\n"
                          "joint=2\n");
}

TEST(MibTree, LongLinesAreReadInPieces)
{
    const std::string longName(300, 'n');
    const MibTree tree = LoadMib(longName + ",1.3.5\nx,1.3.6\n");
    // The first 249 characters have no ","; the rest of the line is a line of its own.
    EXPECT_EQ(Dump(tree), "iso=1\n org=1.3\n  " + std::string(51, 'n') + "=1.3.5\n  x=1.3.6\n");
}

TEST(MibTree, TheShippedFileAndTheFirstSelection)
{
    const auto text = ReadMibFile(DefaultMibPath());
    ASSERT_TRUE(text) << DefaultMibPath();
    const MibTree tree = LoadMib(*text);
    EXPECT_GT(tree.Count(), 300);
    const std::string dump = Dump(tree);
    for (const char* line : {"sysDescr=1.3.6.1.2.1.1.1\n", "ifDescr=1.3.6.1.2.1.2.2.1.2\n",
                             "snmpEnableAuthenTraps=1.3.6.1.2.1.11.30\n", "lanmanager=1.3.6.1.4.1.77\n",
                             "microsoft=1.3.6.1.4.1.311\n", "egpNeighEventTrigger=1.3.6.1.2.1.8.5.1.15\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    EXPECT_EQ(dump.find("\n 3=") , std::string::npos) << "no parent made up in the shipped file";
    // iso, org, dod, internet, directory, experimental, mgmt, mib-2, at.
    EXPECT_EQ(tree.Identifier(InitialMibSelection(tree)), "1.3.6.1.2.1.3");
    EXPECT_FALSE(ReadMibFile("/nonexistent/mib.txt"));
}

} // namespace
} // namespace corvane
