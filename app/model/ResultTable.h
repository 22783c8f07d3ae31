#pragma once
// The rows of a page's result list, held by the tool model: column headings
// and alignments, each row's texts with a value and an image index of its own.
// A list widget shows it; the command line prints it; Copy and Print read it.
#include <functional>
#include <string>
#include <vector>

namespace corvane {

enum class ColumnAlign { Left, Right, Centre };

struct TableColumn {
    std::string heading;
    ColumnAlign align = ColumnAlign::Left;
    int width = 100;          // starting width in pixels; the list sizes to content
    bool hidden = false;
};

struct TableRow {
    std::vector<std::string> texts;   // one per column
    long long data = 0;               // the tool's own value (an index, a key)
    int image = -1;                   // picture shown in column 0 (-1: none)
};

// One item of a row's menu. Ids below 0 are the list's own commands.
struct RowMenuItem {
    std::string text;   // "&" marks the mnemonic
    int id = 0;
    bool enabled = true;     // false: shown, but choosing it does nothing
    bool greyed = false;     // drawn greyed (and never chosen)
    bool separator = false;
};
constexpr int kRowMenuCopy = -1;   // "Copy to clipboard..."
constexpr int kRowMenuMail = -2;   // "Mail to..."
RowMenuItem RowMenuSeparator();

class TableListener {
public:
    virtual ~TableListener() = default;
    virtual void TableReset() {}           // columns or every row changed
    virtual void RowInserted(int) {}
    virtual void RowChanged(int) {}
    virtual void RowRemoved(int) {}
};

class ResultTable final {
public:
    void AddListener(TableListener* l);
    void RemoveListener(TableListener* l);

    // Inserts a column at `index` (clamped), shifting the texts of every row.
    int InsertColumn(int index, std::string heading, ColumnAlign align, int width);
    int AddColumn(std::string heading, ColumnAlign align, int width);
    void DeleteColumn(int index);
    void SetColumnHidden(int index, bool hidden);
    const std::vector<TableColumn>& Columns() const { return m_columns; }
    int ColumnCount() const { return int(m_columns.size()); }

    int AddRow(std::vector<std::string> texts, long long data = 0, int image = -1);
    int InsertRow(int index, std::vector<std::string> texts, long long data = 0, int image = -1);
    // Inserts before the first row that `less(row, existing)` puts after it.
    using RowLess = std::function<bool(const TableRow&, const TableRow&)>;
    int InsertSorted(TableRow row, const RowLess& less);
    void SetText(int row, int column, std::string text);
    void SetImage(int row, int image);
    void RemoveRow(int row);
    void Clear();
    void Sort(const RowLess& less);   // stable

    int RowCount() const { return int(m_order.size()); }
    const TableRow& Row(int row) const { return m_rows[m_order.at(size_t(row))]; }
    std::string Text(int row, int column) const;

    // A row as Copy and the command line give it: the non-empty texts of up to
    // 15 visible columns between tabs, then a line end (at most 1022 characters).
    std::string RowCopyText(int row) const;
    // The headings in the same form.
    std::string HeadingCopyText() const;

    // The column "Mail to..." and double-click use (-1: none).
    int MailColumn() const { return m_mailColumn; }
    void SetMailColumn(int column) { m_mailColumn = column; }
    // Headings deliver clicks to the tool (its own sort rule).
    bool HeaderClickable() const { return m_headerClickable; }
    void SetHeaderClickable(bool on) { m_headerClickable = on; }
    // Rows never change once added, so they may be printed as they come.
    bool RowsFinalWhenAdded() const { return m_rowsFinal; }
    void SetRowsFinalWhenAdded(bool on) { m_rowsFinal = on; }

private:
    std::string CopyLine(const std::vector<std::string>& texts) const;
    TableRow& Stored(int row) { return m_rows[m_order[size_t(row)]]; }
    template <typename F> void Notify(F f);

    std::vector<TableColumn> m_columns;
    // Rows as they came, and the list's order over them: a row inserted in
    // the middle of thousands (a directory sorted as it arrives) moves
    // indices, not rows.
    std::vector<TableRow> m_rows;
    std::vector<size_t> m_order;
    std::vector<TableListener*> m_listeners;
    int m_mailColumn = -1;   // only a list of people mails
    bool m_headerClickable = false;
    bool m_rowsFinal = true;
};

} // namespace corvane
