#pragma once
// The About library (libcorvane-about.so), loaded by name from the program's
// folder only while it is needed.
#include <QString>

class QWidget;

namespace corvane {

// Where the library is looked for: beside the program.
QString AboutLibraryPath();

// Loads the library, calls its DoAbout with the main window (modal box) and
// unloads it. False when it cannot be loaded or lacks the export.
bool ShowAboutLibrary(QWidget* mainWindow, const QString& path = AboutLibraryPath());

// Whether the library loads and exports DoAbout; it is released again at once.
bool AboutLibraryAvailable(const QString& path = AboutLibraryPath());

} // namespace corvane
