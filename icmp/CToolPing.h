#pragma once
// The Ping page: a view over PingModel with the animated picture beside the
// options.
#include "PingModel.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"

namespace corvane {

class CPingGfx;

class CToolPing final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolPing(AppContext& app, QWidget* parent = nullptr);

    CFListCtrl* List() const { return ResultList(); }
    CPingGfx* Graph() const { return m_graph; }
    bool ListMode() const { return ResultListShown(); }

protected:
    void OnToolEvent(int event, long long a, long long b) override;
    void OptionChanged(const std::string& name) override;

private:
    CPingGfx* m_graph = nullptr;
};

} // namespace corvane
