#pragma once
// The Ping tool: a series of echoes to one host, reported as lines and list
// rows, with running statistics in the status line and notices for its graph.
#include <string>
#include "EchoTypes.h"
#include "model/ToolModel.h"

namespace corvane {

class PingModel final : public ToolModel {
public:
    // Notices to the view's graph (ToolEvent).
    enum GraphEvent { kGraphReset = 1, kGraphProbe, kGraphResult, kGraphFinish };

    explicit PingModel(AppContext& app);

protected:
    void ClampOptions() override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void AddResultRow(const EchoJob& job);

    bool m_lastResultOk = false;
    int m_answers = 0;
};

// The local time in the locale's full format ("%c"), as start and end lines show it.
std::string LocalTimeText();

} // namespace corvane
