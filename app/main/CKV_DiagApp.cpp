#include "CKV_DiagApp.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include "main/CToolDlg.h"
#include "platform/Worker.h"
#include "settings/QtProfile.h"

namespace corvane {

CKV_DiagApp::CKV_DiagApp(Profile& profile, TimerService* timers, SystemClock* clock) : m_context{profile}
{
    m_context.timers = timers;
    m_context.clock = clock;
}

CKV_DiagApp::~CKV_DiagApp() = default;

bool CKV_DiagApp::InitInstance()
{
    ApplyMachineSettings(m_context);
    m_window = std::make_unique<CToolDlg>(m_context);
    return true;
}

int CKV_DiagApp::ExitInstance(int status)
{
    m_window.reset();
    // Workers may still be sending to pages that are gone: their sends are
    // dropped, and events keep flowing while they finish.
    WaitForWorkers(std::chrono::seconds(5), [] { QCoreApplication::processEvents(); });
    if (RunningWorkers() > 0) {
        std::fflush(stdout);
        _exit(status);
    }
    return status;
}

} // namespace corvane
