#include "CToolPlaceholder.h"

#include "platform/Output.h"

namespace corvane {
namespace {
QString NotBuiltText(const QString& caption) { return QString("The %1 tool is not built yet.").arg(caption); }
}

CToolPlaceholder::CToolPlaceholder(AppContext& app, const QString& caption, unsigned descriptionId, int helpContext)
    : CToolPage(app, caption, descriptionId, helpContext)
{
}

void CToolPlaceholder::InitPage()
{
    AppendLine(OutputWindow(), NotBuiltText(Caption()).toStdString());
}

bool CToolPlaceholder::StartJob()
{
    SetStatusText(NotBuiltText(Caption()));
    return false;
}

} // namespace corvane
