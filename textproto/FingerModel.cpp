#include "FingerModel.h"

#include "FingerJob.h"
#include "TextMessages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1231;
constexpr int kHelpContext = 900;

} // namespace

FingerModel::FingerModel(AppContext& app)
    : TextToolModel(app,
                    {"Finger", kMsgDescription, kHelpContext, kFingerSection, true, "Fin&ger String:",
                     kMsgQueryStart, kMsgQueryStop},
                    Animation::WhileRunning)
{
}

bool FingerModel::StartJob()
{
    const std::string text = ValidHost();
    if (text.empty())
        return false;
    SaveHostHistory(text);
    return Launch("Finger " + text, [&](JobSocketPtr socket) {
        FingerJob job;
        job.page = PageWindow();
        job.output = OutputWindow();
        job.fingerString = text;
        job.runState = RunStateRef();
        job.socket = std::move(socket);
        return StartFingerJob(std::move(job));
    });
}

} // namespace corvane
