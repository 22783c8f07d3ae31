// The LDAP page, headless: the boxes show what was stored after a restart,
// and a search from the Start button fills the list from slapd.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include "CToolLDAP.h"
#include "LdapFixtures.h"
#include "platform/Profile.h"
#include "shell/CFListCtrl.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

QComboBox* Box(CToolPage& page, const char* name) { return page.findChild<QComboBox*>(name); }

bool WaitForIdle(CToolPage& page)
{
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (page.JobRunning() && std::chrono::steady_clock::now() < until)
        QTest::qWait(20);
    QApplication::processEvents();
    return !page.JobRunning();
}

TEST(LdapPage, TheBoxesShowTheStoredValuesAfterARestart)
{
    MemoryProfile profile;
    profile.WriteString("LDAP", "LastOperField", "City");
    profile.WriteString("LDAP", "LastOperType", "ends with");
    profile.WriteString("LDAP", "Server0", "ldap.corvane.test");
    profile.WriteString("LDAP", "Name0", "Müller");
    profile.WriteString("LDAP", "ldap.corvane.test", "ou=People,dc=corvane,dc=test");
    AppContext app{profile};
    CToolLDAP page(app);
    page.EnsureInitialised();
    EXPECT_EQ(Box(page, "field")->currentText(), "City");
    EXPECT_EQ(Box(page, "operator")->currentText(), "ends with");
    EXPECT_EQ(Box(page, "value")->currentText(), "Müller");
    QComboBox* host = Box(page, "host");
    EXPECT_EQ(host->currentText(), "ldap.corvane.test");
    EXPECT_EQ(host->count(), 6) << "the stored server and the five built in";
    EXPECT_EQ(page.Model().Options().Text(LdapModel::kSearchRootOption), "ou=People,dc=corvane,dc=test");
    EXPECT_EQ(page.findChild<QWidget*>(LdapModel::kSearchRootOption), nullptr) << "the search root has no control";
    EXPECT_EQ(page.findChild<QLabel*>("hostLabel")->text(), "LDAP H&ost:");

    host->setCurrentIndex(1);   // a built-in server without a root of its own
    EXPECT_EQ(page.Model().Options().Text(LdapModel::kSearchRootOption), "");
}

TEST(LdapPage, FromTheStartButtonToTheList)
{
    MemoryProfile profile;
    AppContext app{profile};
    CToolLDAP page(app);
    page.EnsureInitialised();
    Box(page, "host")->setEditText(kSlapdAddress);
    Box(page, "field")->setCurrentText("Last Name");
    Box(page, "operator")->setCurrentText("is");
    Box(page, "value")->setEditText("Müller");
    QTest::mouseClick(page.findChild<QPushButton*>("start"), Qt::LeftButton);
    EXPECT_EQ(page.findChild<QPushButton*>("start")->text(), "&Stop");
    ASSERT_TRUE(WaitForIdle(page));
    CFListCtrl* list = page.ResultList();
    ASSERT_EQ(list->RowCount(), 20);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Anna Müller");
    EXPECT_EQ(page.StatusLine(0)->text(), "Found 20 matches");
    EXPECT_EQ(page.StatusLine(1)->text(), "completed");
    EXPECT_EQ(page.findChild<QPushButton*>("start")->text(), "&Start");

    emit list->header()->sectionClicked(0);   // the first click on Common Name: descending
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Łukasz Müller") << "byte order of the UTF-8 text";

    page.Clear();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->columnCount(), LdapModel::kFixedColumns);
}

} // namespace
} // namespace corvane::test
