#pragma once
// The result list used by several pages: shows a ResultTable (a tool model's
// rows), report style, single selection, context menu "Copy to clipboard..." /
// "Mail to..." plus the items a tool adds. Columns size themselves to their
// content until the user resizes them; the last one stretches.
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "model/ResultTable.h"

class QMenu;

namespace corvane {

class CFListCtrl final : public QTreeWidget, private TableListener {
    Q_OBJECT
public:
    using Align = ColumnAlign;
    explicit CFListCtrl(QWidget* parent = nullptr);
    ~CFListCtrl() override;

    // Shows `table` (owned elsewhere, outliving the list). Without one the
    // list keeps a table of its own.
    void SetTable(ResultTable* table);
    ResultTable& Table() { return *m_table; }
    const ResultTable& Table() const { return *m_table; }

    // Pictures for column 0, by a row's image index.
    void SetImages(QList<QIcon> images) { m_images = std::move(images); }
    using HeaderClicked = std::function<void(int column)>;
    void SetHeaderClicked(HeaderClicked f) { m_headerClicked = std::move(f); }
    // A row's menu as the tool gives it (the list's own Copy and Mail among
    // them, by their ids), and what choosing one of the tool's items does.
    using RowMenuItems = std::function<std::vector<RowMenuItem>(int row)>;
    using RowMenuChosen = std::function<void(int row, int id)>;
    void SetRowMenu(RowMenuItems items, RowMenuChosen chosen);
    // A double-click on a row without a mail column, and the Delete key.
    using RowAction = std::function<void(int row)>;
    void SetRowActions(RowAction activated, RowAction deleteKey);
    // The menu the list would show for `row` (what a right-click opens).
    std::vector<RowMenuItem> MenuItemsFor(int row) const;
    void FillMenu(QMenu& menu, int row);

    // The table's own operations, for lists that hold their rows themselves.
    int AddColumn(int index, const QString& heading, Align align, int width);
    int AddColumn(int index, unsigned headingId, Align align, int width);
    void DeleteColumn(int index) { m_table->DeleteColumn(index); }
    int AddRow(const QStringList& texts);
    void DeleteAllItems() { m_table->Clear(); }

    int ColumnCount() const { return m_table->ColumnCount(); }
    Align AlignOf(int column) const;
    int RowCount() const { return m_table->RowCount(); }
    QString ItemText(int row, int column) const;

    int FirstSelectedRow() const;
    void SelectRow(int row);   // -1 selects nothing

    QString RowCopyText(int row) const;
    // The column headings, then the selected rows, as Copy gives them.
    QString SelectedRowsText() const;
    void CopySelectionToClipboard() const;

signals:
    void rowAdded(int row);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void TableReset() override;
    void RowInserted(int row) override;
    void RowChanged(int row) override;
    void RowRemoved(int row) override;
    void FillItem(QTreeWidgetItem* item, const TableRow& row) const;
    void FitColumns();
    void MailSelected();
    void RowDoubleClicked();

    std::unique_ptr<ResultTable> m_ownTable = std::make_unique<ResultTable>();
    ResultTable* m_table = m_ownTable.get();
    QList<QIcon> m_images;
    HeaderClicked m_headerClicked;
    RowMenuItems m_rowMenuItems;
    RowMenuChosen m_rowMenuChosen;
    RowAction m_activated;
    RowAction m_deleteKey;
    std::vector<bool> m_userSized;
    bool m_fitting = false;
};

} // namespace corvane
