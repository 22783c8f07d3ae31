// Memory and disk sizes are printed as whole numbers in the user's grouping.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <locale.h>
#include "about/NumberFormat.h"

namespace corvane {
namespace {

TEST(NumberFormat, Grouping)
{
    struct Case {
        uint64_t value;
        NumberFormat format;
        const char* expected;
    };
    const NumberFormat threes{",", "\3"};
    const Case cases[] = {
        {0, threes, "0"},
        {999, threes, "999"},
        {1000, threes, "1,000"},
        {1234567, threes, "1,234,567"},
        {UINT64_MAX, threes, "18,446,744,073,709,551,615"},
        {1234567, {".", "\3"}, "1.234.567"},
        {1234567, {"\u202f", "\3"}, "1\u202f234\u202f567"},
        {1234567, {",", "\3\2"}, "12,34,567"},
        {1234567, {",", std::string("\3") + char(CHAR_MAX)}, "1234,567"},
        {1234567, {",", ""}, "1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGrouped(c.value, c.format), c.expected) << c.value;
}

// Changes LC_ALL for one test and puts the caller's value back.
class UserLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("LC_ALL"))
            m_saved = value;
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("LC_ALL", m_saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(UserLocale, CLocaleStillGroupsInThrees)
{
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        setenv("LC_ALL", name, 1);
        EXPECT_EQ(FormatGrouped(1234567, UserNumberFormat()), "1,234,567") << name;
    }
}

TEST_F(UserLocale, FollowsTheUsersLocale)
{
    struct Case {
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {{"en_US.UTF-8", "1,234,567"}, {"de_DE.UTF-8", "1.234.567"}};
    for (const Case& c : cases) {
        const locale_t probe = newlocale(LC_NUMERIC_MASK, c.locale, static_cast<locale_t>(nullptr));
        if (probe == static_cast<locale_t>(nullptr)) {
            std::printf("locale %s not installed, case skipped\n", c.locale);
            continue;
        }
        freelocale(probe);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(FormatGrouped(1234567, UserNumberFormat()), c.expected) << c.locale;
    }
}

} // namespace
} // namespace corvane
