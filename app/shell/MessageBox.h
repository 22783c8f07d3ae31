#pragma once
// Message boxes with caption "Corvane". In command-line print mode they go to
// standard error instead of waiting for a click.
#include <QString>

class QWidget;

namespace corvane {

void ShowMessage(QWidget* parent, const QString& text);
void SetMessagesToStderr(bool on);

} // namespace corvane
