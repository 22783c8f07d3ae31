#pragma once
// The Throughput tool: a series of packets of growing size bounced off one
// host (ICMP echo or its TCP echo service), each round trip a line and a list
// row, the running total in the status line and the average and median at the
// end. Its worker reports through WM_TOOL_STATE (MeterWorker.h), so the tool
// gives that message its own meaning and ends the job itself.
#include "MeterFigures.h"
#include "model/ToolModel.h"

namespace corvane {

class MeterModel final : public ToolModel {
public:
    explicit MeterModel(AppContext& app);

    // The note on speed and the echo port, for a page that has just appeared.
    void ShowNote();
    std::string ViewButtonCaption(bool listShown) const override;
    const MeterStatistics& Statistics() const { return m_stats; }

protected:
    void ClampOptions() override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnSeriesStarted();
    void OnPacket(uint32_t micros, uint32_t bytes);
    void OnEchoFailed(int status);
    void OnEnded();

    MeterStatistics m_stats;
};

} // namespace corvane
