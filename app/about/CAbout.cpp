#include "CAbout.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextOption>
#include <QVBoxLayout>
#include "about/AboutLibrary.h"
#include "platform/Messages.h"
#include "platform/Output.h"
#include "shell/MessageBox.h"
#include "shell/OutputPane.h"

// Resources of a static library must be registered by hand.
static void InitAboutPageResources() { Q_INIT_RESOURCE(AboutPage); }

namespace corvane {
namespace {

// Report columns in dialog units; a dialog unit is a quarter of the average character width.
constexpr double kTabStops[] = {96, 128, 160};
constexpr double kTabStep = 32;

const char* const kMakerAddress = "https://corvane.example/";
const char* const kSupportAddress = "support@corvane.example";

QString Msg(unsigned id) { return QString::fromStdString(Message(id)); }

CAbout::Services SystemServices()
{
    return {[] { return AboutLibraryAvailable(); }, [](QWidget* window) { return ShowAboutLibrary(window); },
            [](const QUrl& url) { return QDesktopServices::openUrl(url); }, ClientInfoSources()};
}

} // namespace

CAbout::CAbout(AppContext& app, QWidget* parent)
    : CToolPage(std::make_unique<AboutModel>(app), parent), m_services(SystemServices())
{
    InitAboutPageResources();
    OptionsLayout()->addWidget(BuildHeader(), 0, 0, 1, -1);
    HideJobControls();
    SetReportTabStops();
    static_cast<AboutModel&>(Model()).SetSources(m_services.clientInfo);
}

void CAbout::SetServices(Services services)
{
    m_services = std::move(services);
    static_cast<AboutModel&>(Model()).SetSources(m_services.clientInfo);
}

QUrl CAbout::MakerUrl() { return QUrl(QString::fromLatin1(kMakerAddress)); }

QUrl CAbout::SupportMailUrl()
{
    // Built from parts, never from concatenated text, so the address stays one path.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromLatin1(kSupportAddress));
    return url;
}

QWidget* CAbout::BuildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName("aboutHeader");
    m_logo = new QLabel(header);
    m_logo->setObjectName("logo");
    m_logo->setPixmap(QPixmap(QStringLiteral(":/about/logo.png")));
    m_version = new QLabel(header);
    m_version->setObjectName("version");
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_productInfo = new QPushButton(QString::fromLatin1(kMakerAddress), header);
    m_productInfo->setObjectName("productInfo");
    m_productInfo->setAutoDefault(false);
    m_supportMail = new QPushButton(QString::fromLatin1(kSupportAddress), header);
    m_supportMail->setObjectName("supportMail");
    m_supportMail->setAutoDefault(false);
    connect(m_productInfo, &QPushButton::clicked, this, &CAbout::OnProductInfo);
    connect(m_supportMail, &QPushButton::clicked, this, &CAbout::OnSupportMail);

    auto* column = new QVBoxLayout;
    column->addWidget(m_version);
    column->addWidget(m_productInfo, 0, Qt::AlignLeft);
    column->addWidget(m_supportMail, 0, Qt::AlignLeft);
    column->addStretch(1);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_logo, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(column, 1);
    return header;
}

// The page has no job: Start, Clear, Help and the busy indicator have nothing to do.
void CAbout::HideJobControls()
{
    for (const char* name : {"start", "clear", "help", "busy"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
}

// The model turns idle once it is set up: the header shows what it found then.
void CAbout::RunStateChanged()
{
    CToolPage::RunStateChanged();
    ShowVersion();
}

void CAbout::ShowVersion()
{
    if (m_services.libraryAvailable && m_services.libraryAvailable())
        m_productInfo->setText(QStringLiteral("Product Info"));
    m_version->setText(QStringLiteral("Corvane, %1, %2")
                           .arg(QStringLiteral(CORVANE_VERSION), QStringLiteral(CORVANE_BUILD_DATE)));
}

void CAbout::SetReportTabStops()
{
    OutputPane* pane = Output();
    const double unit = QFontMetricsF(pane->font()).averageCharWidth() / 4.0;
    pane->setTabStopDistance(kTabStep * unit);
    QTextOption option = pane->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (double stop : kTabStops)
        tabs.append(QTextOption::Tab(stop * unit, QTextOption::LeftTab));
    option.setTabs(tabs);
    pane->document()->setDefaultTextOption(option);
}

bool CAbout::OpenUrl(const QUrl& url) const { return m_services.openUrl && m_services.openUrl(url); }

void CAbout::OnProductInfo()
{
    if (m_services.showLibrary && m_services.showLibrary(window()))
        return;
    if (!OpenUrl(MakerUrl()))
        corvane::ShowMessage(this, Msg(120));
}

void CAbout::OnSupportMail()
{
    if (!OpenUrl(SupportMailUrl()))
        corvane::ShowMessage(this, Msg(121));
}

} // namespace corvane
