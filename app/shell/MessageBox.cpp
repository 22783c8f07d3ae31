#include "MessageBox.h"

#include <QMessageBox>
#include <atomic>
#include <cstdio>
#include "platform/Messages.h"

namespace corvane {
namespace {
std::atomic<bool> g_toStderr{false};
}

void SetMessagesToStderr(bool on) { g_toStderr = on; }

void ShowMessage(QWidget* parent, const QString& text)
{
    if (g_toStderr) {
        std::fprintf(stderr, "%s\n", text.trimmed().toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox::information(parent, QString::fromStdString(Message(112)), text);
}

} // namespace corvane
