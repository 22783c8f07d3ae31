#pragma once
// The built-in help window over the HTML help shipped in the program's resources.
#include <QString>
#include <QStringList>

class QWidget;

namespace corvane {

// Opens the help at a page's context number; 0 or an unknown number opens the contents.
void ShowHelp(QWidget* parent, int context);
void ShowHelpContents(QWidget* parent);
// The resource URL the help window opens for a context (tests).
QString HelpUrlForContext(int context);

// The tools whose tabs are still placeholders, by caption: the help marks
// them "coming" wherever it lists them (the contents, their own pages).
void SetComingTools(const QStringList& captions);
const QStringList& ComingTools();
// `html` as the help window shows it: each coming tool's link and heading marked.
QString MarkComingTools(QString html);

} // namespace corvane
