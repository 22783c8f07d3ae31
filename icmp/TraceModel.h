#pragma once
// The TraceRoute tool: the route to a host hop by hop, as a text report and a
// six-column table, with notices for the view's hop strip.
#include <string>
#include "EchoTypes.h"
#include "model/ToolModel.h"

namespace corvane {

struct TraceHopNotice;

class TraceModel final : public ToolModel {
public:
    // Notices to the view's hop strip (ToolEvent).
    enum StripEvent { kStripReset = 1, kHopStarted, kHopDone, kTraceDone };
    static constexpr int kHostNameColumn = 4;
    static constexpr int kStatusColumn = 5;

    explicit TraceModel(AppContext& app);

protected:
    void ClampOptions() override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    EchoJob BuildJob(const std::string& host, int timeout, int hops) const;
    void OnHopNotice(const TraceHopNotice* notice, LPARAM lParam);
    void AddHopRow(const TraceHopNotice& notice);

    std::string m_lastHost;
    bool m_resolve = false;
    int32_t m_previousRoundTrip = 0;
};

// The table's "Status" text for an echo status.
std::string TraceStatusText(int status);

} // namespace corvane
