#pragma once
// The TraceRoute page: a view over TraceModel with the hop strip above the options.
#include "TraceModel.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"

namespace corvane {

class CTraceGfx;

class CToolTrace final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolTrace(AppContext& app, QWidget* parent = nullptr);

    CFListCtrl* Table() const { return ResultList(); }
    CTraceGfx* Strip() const { return m_strip; }
    bool TableShown() const { return ResultListShown(); }

protected:
    void OnToolEvent(int event, long long a, long long b) override;
    void OptionChanged(const std::string& name) override;

private:
    CTraceGfx* m_strip = nullptr;
};

} // namespace corvane
