#pragma once
// The Scan tool: sweeps an address range for live hosts, their services or
// open ports. Rows come from many address threads as page messages; while
// the sweep runs the sorted list shows them, and at its end the result text
// (the list's lines) takes its place. A press of Start during a sweep reads
// and stores the fields, then stops the sweep.
#include "model/ToolModel.h"

namespace corvane {

struct ScanRange;

class ScanModel final : public ToolModel {
public:
    explicit ScanModel(AppContext& app);

protected:
    void InitModel() override;
    void ClampOptions() override;
    bool StartJob() override;
    void OnStartWhileBusy() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Reads, checks and stores the fields; false (after the message) when
    // the range is the wrong way round.
    bool ReadFields(ScanRange& range);
    unsigned RequestFlags() const;
    void AddLine(const std::string& line);
    void ShowResultText();
};

} // namespace corvane
