#pragma once
// A minimal tool page for framework tests: counts its starts.
#include "shell/CToolPage.h"

namespace corvane {

class TestPage final : public CToolPage {
public:
    explicit TestPage(AppContext& app) : CToolPage(app, "Test", 0, 600) {}
    int starts = 0;
    bool startResult = false;
    using CToolPage::LoadHostHistory;
    using CToolPage::SaveHostHistory;

protected:
    bool StartJob() override
    {
        ++starts;
        if (startResult)
            BeginJob("Test");
        return startResult;
    }
};

} // namespace corvane
