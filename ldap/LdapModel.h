#pragma once
// The LDAP tool: a server, a field, an operator and a value; Start binds
// anonymously, searches and shows every entry found as a row of the list
// (seven fixed columns, and a column "* name" for each other attribute met).
// The search root comes from the settings entry named by the server, or from
// the command line; the page has no control for it.
#include <array>
#include <string>
#include <vector>
#include "LdapJob.h"
#include "TextToolModel.h"

namespace corvane {

class CMsgSearchResponse;

class LdapModel final : public TextToolModel {
public:
    explicit LdapModel(AppContext& app);

    static constexpr const char* kFieldOption = "field";
    static constexpr const char* kOperatorOption = "operator";
    static constexpr const char* kValueOption = "value";
    static constexpr const char* kSearchRootOption = "searchRoot";
    static constexpr int kFixedColumns = 7;

    // Empties the list, drops the columns made for other attributes.
    void Clear() override;
    // Sorts by the column's text, any case: descending when the column is
    // the last one sorted and the toggle is clear, else ascending; the
    // toggle flips on every click. The other attributes' columns keep the order.
    void OnHeaderClicked(int column) override;

protected:
    void InitModel() override;
    bool StartJob() override;
    void OnOptionChanged(const std::string& name) override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    using Record = std::array<std::string, kFixedColumns>;
    void LoadSearchRoot();
    void OnStep(int entryCount, int operation);
    void ShowEntry(const CMsgSearchResponse& entry);
    int ColumnForAttribute(const std::string& name);
    bool RowBefore(const TableRow& a, const TableRow& b) const;

    std::vector<Record> m_records;   // each row's fixed texts, by its data
    int m_lastSortColumn = 0;
    bool m_sortToggle = false;
    int m_orderColumn = -1;          // the clicked column new rows follow (-1: by name)
    bool m_orderDescending = false;
    std::string m_rootServer;        // the server whose search root is loaded
    ConnectionSlot m_connection = std::make_shared<std::atomic<LDAPConnection*>>(nullptr);
    ResultShownFlag m_resultShown = std::make_shared<std::atomic<bool>>(false);
};

} // namespace corvane
