// The About library: its one export shows the product's About box.
//
// The program unloads this library as soon as DoAbout returns, so nothing made
// here may outlive the call: the box lives on the stack, no Q_OBJECT classes,
// no deferred deletes, no timers, and no QStringLiteral: its text stays in this
// library's read-only data, and a copy kept anywhere would dangle after unload.
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>
#include <QtGlobal>
#include "AboutLibrary.h"

namespace {

// Text on the heap, owned by whoever keeps it.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QWidget* ProductTab()
{
    auto* tab = new QWidget;
    tab->setObjectName("productTab");
    auto* logo = new QLabel(tab);
    logo->setObjectName("logo");
    logo->setPixmap(QPixmap(":/corvane-about/logo.png"));
    auto* text = new QLabel(tab);
    text->setObjectName("productText");
    text->setTextFormat(Qt::RichText);
    text->setText(Text("<h2>Corvane</h2>"
                                 "<p>Network diagnostic tools</p>"
                                 "<p>Version %1<br>Built %2</p>"
                                 "<p>Copyright &copy; Halvorn</p>")
                      .arg(Text(CORVANE_VERSION), Text(CORVANE_BUILD_DATE)));
    auto* row = new QHBoxLayout(tab);
    row->addWidget(logo, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(text, 1, Qt::AlignTop);
    return tab;
}

QWidget* TextTab(const char* name, const QString& html)
{
    auto* browser = new QTextBrowser;
    browser->setObjectName(name);
    browser->setOpenLinks(false);
    browser->setHtml(html);
    return browser;
}

// The protocols the tools speak.
QString ProtocolList()
{
    static const char* const kProtocols[] = {"ICMP echo", "DNS",  "LDAP", "SNMP",  "Finger",
                                             "Whois",     "HTTP", "Time", "Quote", "Echo"};
    QStringList names;
    for (const char* protocol : kProtocols)
        names << Text(protocol);
    const QString last = names.takeLast();
    return names.join(Text(", ")) + Text(" and ") + last;
}

QString CreditsHtml()
{
    return Text(
               "<p>Corvane speaks every protocol itself: %2, over the system's sockets.</p>"
               "<p>Its windows are built with Qt %1, &copy; The Qt Company Ltd and other "
               "contributors, used under the GNU Lesser General Public License version 3.</p>"
               "<p>It runs on the GNU C Library and the Linux kernel.</p>")
        .arg(QString::fromLatin1(qVersion()), ProtocolList());
}

QString LicenceHtml()
{
    return Text(
        "<p>Copyright &copy; Halvorn. All rights reserved.</p>"
        "<p>Corvane is provided &quot;as is&quot;, without warranty of any kind, express or implied, "
        "including but not limited to the warranties of merchantability, fitness for a particular "
        "purpose and noninfringement. In no event shall the authors or copyright holders be liable "
        "for any claim, damages or other liability arising from the use of the software.</p>"
        "<p>Use the diagnostic tools only on networks and hosts you are permitted to test.</p>");
}

} // namespace

extern "C" __attribute__((visibility("default"))) void DoAbout(void* mainWindow)
{
    QDialog box(static_cast<QWidget*>(mainWindow));
    box.setObjectName("aboutBox");
    box.setWindowTitle(Text("About Corvane"));
    box.setModal(true);
    auto* tabs = new QTabWidget(&box);
    tabs->setObjectName("aboutTabs");
    tabs->addTab(ProductTab(), Text("Corvane"));
    tabs->addTab(TextTab("credits", CreditsHtml()), Text("Credits"));
    tabs->addTab(TextTab("licence", LicenceHtml()), Text("Licence"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setObjectName("buttons");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    box.resize(460, 300);
    box.exec();
}
