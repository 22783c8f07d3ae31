#pragma once
// The About page: product and version, the report of this computer's network
// and system configuration, and the ways to reach the maker. It runs no job;
// everything happens once, when the page is first initialised.
#include <QUrl>
#include <functional>
#include "about/AboutModel.h"
#include "about/ClientInfo.h"
#include "shell/CToolPage.h"

class QLabel;
class QPushButton;

namespace corvane {

class CAbout final : public CToolPage {
    Q_OBJECT
public:
    // What the page reaches outside the program. Tests replace these.
    struct Services {
        std::function<bool()> libraryAvailable;
        std::function<bool(QWidget*)> showLibrary;
        std::function<bool(const QUrl&)> openUrl;
        ClientInfoSources clientInfo;
    };

    explicit CAbout(AppContext& app, QWidget* parent = nullptr);

    // Takes effect when the page initialises; call before it is first shown.
    void SetServices(Services services);

    static QUrl MakerUrl();
    static QUrl SupportMailUrl();

protected:
    void RunStateChanged() override;

private:
    void ShowVersion();
    QWidget* BuildHeader();
    void HideJobControls();
    void SetReportTabStops();
    bool OpenUrl(const QUrl& url) const;
    void OnProductInfo();
    void OnSupportMail();

    Services m_services;
    QLabel* m_logo = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_productInfo = nullptr;
    QPushButton* m_supportMail = nullptr;
};

} // namespace corvane
