#include "ResultTable.h"

#include <algorithm>
#include "platform/TextDecoding.h"

namespace corvane {

RowMenuItem RowMenuSeparator()
{
    RowMenuItem item;
    item.separator = true;
    return item;
}
namespace {
constexpr int kCopyColumns = 15;
constexpr size_t kRowTextLimit = 1023;
} // namespace

template <typename F> void ResultTable::Notify(F f)
{
    // A listener may remove itself while notified: walk a copy.
    const auto listeners = m_listeners;
    for (TableListener* l : listeners)
        f(*l);
}

void ResultTable::AddListener(TableListener* l) { m_listeners.push_back(l); }

void ResultTable::RemoveListener(TableListener* l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

int ResultTable::InsertColumn(int index, std::string heading, ColumnAlign align, int width)
{
    index = std::clamp(index, 0, ColumnCount());
    m_columns.insert(m_columns.begin() + index, TableColumn{std::move(heading), align, width});
    for (auto& row : m_rows)
        if (int(row.texts.size()) >= index)
            row.texts.insert(row.texts.begin() + index, std::string());
    Notify([](TableListener& l) { l.TableReset(); });
    return index;
}

int ResultTable::AddColumn(std::string heading, ColumnAlign align, int width)
{
    return InsertColumn(ColumnCount(), std::move(heading), align, width);
}

void ResultTable::DeleteColumn(int index)
{
    if (index < 0 || index >= ColumnCount())
        return;
    m_columns.erase(m_columns.begin() + index);
    for (auto& row : m_rows)
        if (int(row.texts.size()) > index)
            row.texts.erase(row.texts.begin() + index);
    Notify([](TableListener& l) { l.TableReset(); });
}

void ResultTable::SetColumnHidden(int index, bool hidden)
{
    if (index < 0 || index >= ColumnCount() || m_columns[size_t(index)].hidden == hidden)
        return;
    m_columns[size_t(index)].hidden = hidden;
    Notify([](TableListener& l) { l.TableReset(); });
}

int ResultTable::AddRow(std::vector<std::string> texts, long long data, int image)
{
    return InsertRow(RowCount(), std::move(texts), data, image);
}

int ResultTable::InsertRow(int index, std::vector<std::string> texts, long long data, int image)
{
    index = std::clamp(index, 0, RowCount());
    texts.resize(size_t(ColumnCount()));
    m_rows.push_back(TableRow{std::move(texts), data, image});
    m_order.insert(m_order.begin() + index, m_rows.size() - 1);
    Notify([index](TableListener& l) { l.RowInserted(index); });
    return index;
}

int ResultTable::InsertSorted(TableRow row, const RowLess& less)
{
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), row,
                                     [&](const TableRow& r, size_t stored) { return less(r, m_rows[stored]); });
    return InsertRow(int(at - m_order.begin()), std::move(row.texts), row.data, row.image);
}

void ResultTable::SetText(int row, int column, std::string text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return;
    Stored(row).texts[size_t(column)] = std::move(text);
    Notify([row](TableListener& l) { l.RowChanged(row); });
}

void ResultTable::SetImage(int row, int image)
{
    if (row < 0 || row >= RowCount())
        return;
    Stored(row).image = image;
    Notify([row](TableListener& l) { l.RowChanged(row); });
}

void ResultTable::RemoveRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    const size_t stored = m_order[size_t(row)];
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(stored));
    m_order.erase(m_order.begin() + row);
    for (size_t& at : m_order)
        if (at > stored)
            --at;
    Notify([row](TableListener& l) { l.RowRemoved(row); });
}

void ResultTable::Clear()
{
    if (m_rows.empty())
        return;
    m_rows.clear();
    m_order.clear();
    Notify([](TableListener& l) { l.TableReset(); });
}

void ResultTable::Sort(const RowLess& less)
{
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](size_t a, size_t b) { return less(m_rows[a], m_rows[b]); });
    Notify([](TableListener& l) { l.TableReset(); });
}

std::string ResultTable::Text(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return {};
    return Row(row).texts[size_t(column)];
}

std::string ResultTable::CopyLine(const std::vector<std::string>& texts) const
{
    // Columns between tabs and the platform's line end: the clipboard and
    // standard output get the same line.
    std::string line;
    for (int c = 0; c < kCopyColumns && c < ColumnCount() && c < int(texts.size()); ++c) {
        if (m_columns[size_t(c)].hidden || texts[size_t(c)].empty())
            continue;
        if (!line.empty())
            line += '\t';
        line += texts[size_t(c)];
    }
    line.resize(CutAtCharacter(line, kRowTextLimit - 2).size());
    return line + "\n";
}

std::string ResultTable::RowCopyText(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return CopyLine(Row(row).texts);
}

std::string ResultTable::HeadingCopyText() const
{
    std::vector<std::string> headings;
    for (const auto& c : m_columns)
        headings.push_back(c.heading);
    return CopyLine(headings);
}

} // namespace corvane
