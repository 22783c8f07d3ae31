#include "AboutModel.h"

#include "platform/Output.h"
#include "platform/Worker.h"

namespace corvane {
namespace {
constexpr unsigned kLegalNotice = 1230;
constexpr int kNoHelpContext = 0;
} // namespace

AboutModel::AboutModel(AppContext& app)
    : ToolModel(app, {"About", kLegalNotice, kNoHelpContext, "", false})
{
}

void AboutModel::InitModel()
{
    SetPrintTitle("Client Info");
    // The report asks the system about files, disks and interfaces (a hung
    // network mount can stall that): never on the window's thread.
    const auto write = [sources = m_sources, output = OutputWindow()] {
        std::string text;
        for (const std::string& line : BuildClientInfo(sources))
            text += line;
        AppendOutput(output, text);
    };
    if (!StartWorker(write))
        write();
}

} // namespace corvane
