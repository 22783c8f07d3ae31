#include "HelpWindow.h"

#include <QDialog>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>
#include "shell/SharedResources.h"

namespace corvane {
namespace {

const char* const kContents = "qrc:/help/index.html";

// resources/help/contexts.txt: "<context> <file>#<anchor>" per line.
QHash<int, QString> LoadContexts()
{
    InitSharedResources();
    QHash<int, QString> map;
    QFile f(":/help/contexts.txt");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().simplified().split(' ');
        bool ok = false;
        const int ctx = parts.value(0).toInt(&ok);
        if (ok && parts.size() >= 2)
            map.insert(ctx, "qrc:/help/" + parts[1]);
    }
    return map;
}

QPointer<QDialog>& Window()
{
    static QPointer<QDialog> window;
    return window;
}

} // namespace

QString HelpUrlForContext(int context)
{
    static const QHash<int, QString> contexts = LoadContexts();
    return contexts.value(context, kContents);
}

void ShowHelp(QWidget* parent, int context)
{
    InitSharedResources();
    QPointer<QDialog>& window = Window();
    if (!window) {
        window = new QDialog(parent ? parent->window() : nullptr);
        window->setObjectName("helpWindow");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle("Corvane Help");
        window->resize(640, 560);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName("helpBrowser");
        browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
    }
    auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
    browser->setSource(QUrl(HelpUrlForContext(context)));
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowHelpContents(QWidget* parent) { ShowHelp(parent, 0); }

} // namespace corvane
