#include "CKV_DiagApp.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include "main/CToolDlg.h"
#include "platform/Worker.h"
#include "shell/QtProfile.h"

namespace corvane {

CKV_DiagApp::CKV_DiagApp(Profile& profile) : m_context{profile} {}

CKV_DiagApp::~CKV_DiagApp() = default;

bool CKV_DiagApp::InitInstance(const QStringList& args)
{
    const MachineSettings machine = ReadMachineSettings();
    if (machine.keyPresent) {
        m_context.appletMask = machine.applets;
        m_context.rawSock = machine.hasRawSock ? machine.rawSock
                                               : m_context.profile.GetInt("Settings", "RawSock", 0);
    }
    if (!args.isEmpty() && args.first().startsWith("-settime", Qt::CaseInsensitive)) {
        if (args.size() > 1) {
            std::fprintf(stderr, "corvane: the -settime clock mode is not built yet\n");
            m_exitCode = 1;
            return false;
        }
    }
    m_window = std::make_unique<CToolDlg>(m_context);
    return true;
}

void CKV_DiagApp::ExitInstance()
{
    m_window.reset();
    // Workers may still be sending to pages that are gone: their sends are
    // dropped, and events keep flowing while they finish.
    WaitForWorkers(std::chrono::seconds(5), [] { QCoreApplication::processEvents(); });
}

} // namespace corvane
