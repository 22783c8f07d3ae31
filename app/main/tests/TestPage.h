#pragma once
// A minimal tool for framework tests: a model that counts its starts and the
// page that shows it.
#include "shell/CToolPage.h"

namespace corvane {

class TestModel final : public ToolModel {
public:
    explicit TestModel(AppContext& app) : ToolModel(app, {"Test", 0, 600, "Ping"}) {}
    int starts = 0;
    bool startResult = false;
    using ToolModel::SaveHostHistory;
    using ToolModel::ValidHost;

protected:
    bool StartJob() override
    {
        ++starts;
        if (startResult)
            BeginJob("Test");
        return startResult;
    }
};

class TestPage final : public CToolPage {
public:
    explicit TestPage(AppContext& app) : CToolPage(std::make_unique<TestModel>(app)) {}
    TestModel& Test() const { return static_cast<TestModel&>(Model()); }
};

} // namespace corvane
