#pragma once
// The result list used by several pages: report style, single selection, no
// sorting, context menu "Copy to clipboard..." / "Mail to...".
#include <QStringList>
#include <QTreeWidget>

namespace corvane {

class CFListCtrl final : public QTreeWidget {
    Q_OBJECT
public:
    enum class Align { Left, Right, Centre };
    explicit CFListCtrl(QWidget* parent = nullptr);

    int AddColumn(int index, const QString& heading, Align align, int width);
    int AddColumn(int index, unsigned headingId, Align align, int width);
    void DeleteColumn(int index);
    int ColumnCount() const { return m_columns; }
    Align ColumnAlign(int column) const;

    // Appends a row of texts (missing texts empty) and returns its index.
    int AddRow(const QStringList& texts);
    void SetItemText(int row, int column, const QString& text);
    int RowCount() const { return topLevelItemCount(); }
    QString ItemText(int row, int column) const;
    void DeleteAllItems() { clear(); }

    int FirstSelectedRow() const;
    void SelectRow(int row);   // -1 selects nothing

    // A row as Copy gives it: each non-empty text of up to 15 columns followed
    // by a tab, then CR LF (at most 1023 characters).
    QString RowCopyText(int row) const;
    // The selected rows as Copy gives them.
    QString SelectedRowsText() const;
    void CopySelectionToClipboard() const;

    // Column whose text "Mail to..." and double-click use (-1 = none).
    void SetMailColumn(int column) { m_mailColumn = column; }

signals:
    void rowAdded(int row);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void MailSelected();
    int m_columns = 0;
    int m_mailColumn = -1;
};

} // namespace corvane
