// Renders the main window offscreen to a PNG (the README's picture):
//   corvane-screenshot OUT.png [PAGE [HOST]]
// With a host the page runs its job first, so the picture shows results.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include "main/CToolDlg.h"
#include "main/CToolSheet.h"
#include "shell/CToolPage.h"
#include "shell/QtDispatcher.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvane-screenshot OUT.png [PAGE [HOST]]\n");
        return 2;
    }
    corvane::QtDispatcher dispatcher;
    corvane::MemoryProfile profile;
    corvane::AppContext context{profile};
    corvane::CToolDlg window(context);
    window.resize(820, 600);
    window.show();
    const int tab = argc > 2 ? window.Sheet()->FindTab(argv[2]) : window.Sheet()->ActiveIndex();
    corvane::CToolPage* page = window.Sheet()->PageAt(tab);
    if (!page)
        return 2;
    window.Sheet()->SetActiveIndex(tab);
    if (argc > 3) {
        page->HostBox()->setEditText(argv[3]);
        page->StartOrStop();
        QEventLoop loop;
        QObject::connect(page, &corvane::CToolPage::jobEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (page->JobRunning())
            loop.exec();
    }
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    return window.grab().save(argv[1]) ? 0 : 1;
}
