#pragma once
// The Ping page: a series of echoes to one host, reported as lines and list
// rows, with the animated picture and running statistics in the status line.
#include <QPushButton>
#include <QSpinBox>
#include "EchoTypes.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"

namespace corvane {

class CPingGfx;

class CToolPing final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolPing(AppContext& app, QWidget* parent = nullptr);

    void Clear() override;

    CFListCtrl* List() const { return m_list; }
    CPingGfx* Graph() const { return m_graph; }
    bool ListMode() const { return ResultListShown(); }

protected:
    void InitPage() override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    QSpinBox* AddNumberOption(int row, int column, const QString& label, const char* name, int low);
    void AddResultRow(const EchoJob& job);
    void ResetGraph();

    CPingGfx* m_graph = nullptr;
    int m_lastResultOk = 0;
    CFListCtrl* m_list = nullptr;
    QSpinBox* m_count = nullptr;
    QSpinBox* m_delay = nullptr;
    QSpinBox* m_size = nullptr;
    QSpinBox* m_timeout = nullptr;
    QPushButton* m_toggle = nullptr;
};

// The local time in the locale's full format ("%c"), as the start and end lines show it.
std::string LocalTimeText();

} // namespace corvane
