#pragma once
// The built-in help window over the HTML help shipped in the program's resources.
#include <QString>

class QWidget;

namespace corvane {

// Opens the help at a page's context number; 0 or an unknown number opens the contents.
void ShowHelp(QWidget* parent, int context);
void ShowHelpContents(QWidget* parent);
// The resource URL the help window opens for a context (tests).
QString HelpUrlForContext(int context);

} // namespace corvane
