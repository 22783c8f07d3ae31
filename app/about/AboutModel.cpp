#include "AboutModel.h"

#include "platform/Output.h"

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
    for (const std::string& line : BuildClientInfo(m_sources))
        AppendOutput(OutputWindow(), line);
}

} // namespace corvane
