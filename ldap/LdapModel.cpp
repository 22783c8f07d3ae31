#include "LdapModel.h"

#include "LDAPConnection.h"
#include "LdapFields.h"
#include "LdapNotices.h"
#include "LdapResultText.h"
#include "LdapRows.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1232;
constexpr int kHelpContext = 1400;
constexpr unsigned kMsgFound = 500;   // "Found %1!ld! matches\r\n"

std::vector<ChoiceItem> Items(std::span<const char* const> texts)
{
    std::vector<ChoiceItem> items;
    for (const char* t : texts)
        items.push_back({t, int(items.size())});
    return items;
}

void DeclareOptions(OptionSet& options)
{
    OptionDeclaration field = ChoiceOption(LdapModel::kFieldOption, "F&ield:", Items(LdapFieldItems()));
    field.key = kLastFieldKey;
    field.store = StoreAs::Text;
    field.editable = true;   // any attribute type may be typed
    options.Declare(std::move(field));
    OptionDeclaration op = ChoiceOption(LdapModel::kOperatorOption, "Ope&rator:", Items(LdapOperatorItems()));
    op.key = kLastOperatorKey;
    op.store = StoreAs::Text;
    options.Declare(std::move(op));
    options.Declare(HistoryOption(LdapModel::kValueOption, "&Value:", kLdapValuePrefix));
    // Read from the entry named by the server; never written.
    OptionDeclaration root = TextOption(LdapModel::kSearchRootOption, "Search Root:", {});
    root.hasControl = false;
    options.Declare(std::move(root));
}

} // namespace

LdapModel::LdapModel(AppContext& app)
    : TextToolModel(app,
                    [] {
                        ToolInfo info{"LDAP", kMsgDescription, kHelpContext, kLdapSection, true, "LDAP H&ost:", 322, 321, {}, 1};
                        info.hostHistoryPrefix = kLdapServerPrefix;
                        info.statusLines = 2;
                        return info;
                    }(),
                    Animation::Off)
{
    DeclareOptions(Options());
    ResultTable& table = EnableTable(ResultForm::ListOnly);
    for (const FixedColumn& c : FixedColumns())
        table.AddColumn(Message(c.headingId), c.align, c.width);
    table.SetMailColumn(kMailColumn);
    table.SetHeaderClickable(true);
    table.SetRowsFinalWhenAdded(false);   // sorted as they come
}

void LdapModel::InitModel()
{
    JoinBuiltInServers(kHostOption, BuiltInLdapServers());
    if (HostText().empty())
        SetHostText(Options().History(kHostOption).Items().front());
    LoadSearchRoot();
}

void LdapModel::OnOptionChanged(const std::string& name)
{
    if (name == kHostOption && IsInitialised() && HostText() != m_rootServer)
        LoadSearchRoot();
}

void LdapModel::LoadSearchRoot()
{
    m_rootServer = HostText();
    const std::string server = m_rootServer;
    Options().SetText(kSearchRootOption, server.empty() ? std::string() : Settings().GetString(kLdapSection, server));
}

bool LdapModel::StartJob()
{
    SetStatusText({}, 0);
    m_resultShown->store(false);
    const std::string field = Options().Text(kFieldOption);
    Settings().WriteString(kLdapSection, kLastFieldKey, field);
    const std::string attribute = AttributeForField(field);
    const std::string op = Options().Text(kOperatorOption);
    const std::string value = Options().Text(kValueOption);
    const std::string server = ValidHost();
    if (server.empty())
        return false;
    Settings().WriteString(kLdapSection, kLastOperatorKey, op);
    SaveHostHistory(server);
    Options().History(kValueOption).Save(Settings(), kLdapSection, kLdapValuePrefix, value);
    Options().NotifyHistoryChanged(kValueOption);
    Options().SetText(kValueOption, value);
    const std::string title = "LDAP " + server + ": " + attribute + " " + op + " " + value;
    return Launch(title, [&](JobSocketPtr socket) {
        LdapJob job;
        job.page = PageWindow();
        job.status = StatusWindow(1);
        job.server = server;
        job.value = value;
        job.attribute = attribute;
        job.operatorText = op;
        job.searchRoot = Options().Text(kSearchRootOption);
        job.runState = RunStateRef();
        job.socket = std::move(socket);
        job.connection = m_connection;
        job.resultShown = m_resultShown;
        return StartLdapJob(std::move(job));
    });
}

LRESULT LdapModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TOOL_STEP) {
        OnStep(int(wParam), StepOperation(lParam));
        return 0;
    }
    if (msg == WM_LDAP_RESULT) {
        const int code = int(intptr_t(wParam));
        if (code != 0) {
            SetStatusText(LdapResultText(code), 1);
            m_resultShown->store(true);
        }
        return 0;
    }
    return TextToolModel::OnPageMessage(msg, wParam, lParam);
}

void LdapModel::OnStep(int entryCount, int operation)
{
    Notify([](ModelListener& l) { l.RunStateChanged(); });   // the button's caption
    if (RunStateValue() != kRunBusy || operation != kOpSearchEntry)
        return;
    std::string found;
    if (FormatMessageText(found, Message(kMsgFound), {IntArg(entryCount)}))
        SetStatusText(WithoutLineEnd(found), 0);
    const LDAPConnection* connection = m_connection->load();
    if (connection && entryCount > 0 && entryCount <= connection->EntryCount())
        ShowEntry(connection->Entry(entryCount - 1));
}

int LdapModel::ColumnForAttribute(const std::string& name)
{
    if (const int fixed = FixedColumnOf(name); fixed >= 0)
        return fixed;
    const std::string heading = OtherAttributeHeading(name);
    const auto& columns = Table()->Columns();
    for (int c = kFixedColumns; c < int(columns.size()); ++c)
        if (columns[size_t(c)].heading == heading)
            return c;
    return Table()->AddColumn(heading, ColumnAlign::Left, kOtherColumnWidth);
}

void LdapModel::ShowEntry(const CMsgSearchResponse& entry)
{
    if (entry.Attributes().empty())
        return;
    Record record;
    std::vector<std::pair<int, std::string>> cells{{0, Message(kMsgUnknownName)}};
    for (const CAttribute& attribute : entry.Attributes()) {
        const std::string text = CellText(attribute.values.empty() ? std::string() : attribute.values.front());
        const int column = ColumnForAttribute(attribute.name);
        if (column < kFixedColumns)
            record[size_t(column)] = text;
        cells.emplace_back(column, text);
    }
    TableRow row;
    row.texts.resize(size_t(Table()->ColumnCount()));
    for (auto& [column, text] : cells)
        row.texts[size_t(column)] = std::move(text);
    row.data = static_cast<long long>(m_records.size());
    m_records.push_back(std::move(record));
    Table()->InsertSorted(std::move(row), [this](const TableRow& a, const TableRow& b) { return RowBefore(a, b); });
}

// The list's order: by name until a header is clicked, then by that column,
// so rows that arrive after the click keep the order the user chose.
bool LdapModel::RowBefore(const TableRow& a, const TableRow& b) const
{
    if (m_orderColumn < 0)
        return CompareIgnoringCase(a.texts[0], b.texts[0]) < 0;
    auto key = [this](const TableRow& row) -> const std::string& {
        static const std::string none;
        const auto at = size_t(row.data);
        return m_orderColumn < kFixedColumns && at < m_records.size() ? m_records[at][size_t(m_orderColumn)] : none;
    };
    const int c = CompareIgnoringCase(key(a), key(b));
    return m_orderDescending ? c > 0 : c < 0;
}

void LdapModel::OnHeaderClicked(int column)
{
    if (column < 0)
        return;
    m_orderDescending = column == m_lastSortColumn && !m_sortToggle;
    m_orderColumn = column;
    Table()->Sort([this](const TableRow& a, const TableRow& b) { return RowBefore(a, b); });
    m_lastSortColumn = column;
    m_sortToggle = !m_sortToggle;
}

void LdapModel::Clear()
{
    TextToolModel::Clear();
    m_orderColumn = -1;
    for (int c = Table()->ColumnCount() - 1; c >= kFixedColumns; --c)
        Table()->DeleteColumn(c);
    m_records.clear();
}

} // namespace corvane
