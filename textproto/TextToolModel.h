#pragma once
// What the Finger, Whois and Quote tools share as models: a job started on a
// worker with a stop hook of its own, Stop that cancels the job's socket so
// it ends at once at any step, and the end notice read as the job's outcome.
#include <functional>
#include <span>
#include <string>
#include "JobStop.h"
#include "model/ToolModel.h"

namespace corvane {

class TextToolModel : public ToolModel {
protected:
    enum class Animation { Off, WhileRunning };
    TextToolModel(AppContext& app, ToolInfo info, Animation animation);

    // Begins the job under `title` and hands `start` the job's stop hook.
    // False (and idle again) when `start` could not start the worker.
    bool Launch(const std::string& title, const std::function<bool(JobSocketPtr)>& start);
    // Appends to option `name`'s list each of `builtIns` it lacks, once,
    // leaving out entries the saved history holds twice.
    void JoinBuiltInServers(const std::string& name, std::span<const char* const> builtIns);

    void OnStopRequested() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    Animation m_animation;
    JobSocketPtr m_socket;   // the running (or last) job's stop hook
};

} // namespace corvane
