#include "AboutLibrary.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QWidget>

namespace corvane {
namespace {

using DoAboutFn = void (*)(void*);

DoAboutFn ResolveDoAbout(QLibrary& library)
{
    if (!library.load())
        return nullptr;
    auto fn = reinterpret_cast<DoAboutFn>(library.resolve("DoAbout"));
    if (fn == nullptr)
        library.unload();
    return fn;
}

} // namespace

QString AboutLibraryPath()
{
    // A full path: the library is ours and must not be picked up from elsewhere.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libcorvane-about.so");
}

bool ShowAboutLibrary(QWidget* mainWindow, const QString& path)
{
    QLibrary library(path);
    const DoAboutFn doAbout = ResolveDoAbout(library);
    if (doAbout == nullptr)
        return false;
    doAbout(mainWindow);
    library.unload();
    return true;
}

bool AboutLibraryAvailable(const QString& path)
{
    QLibrary library(path);
    if (ResolveDoAbout(library) == nullptr)
        return false;
    library.unload();
    return true;
}

} // namespace corvane
