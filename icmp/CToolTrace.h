#pragma once
// The TraceRoute page: the route to a host hop by hop, as a text report and
// as a six-column table, with the hop strip animating the progress.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include "EchoTypes.h"
#include "shell/CFListCtrl.h"
#include "shell/CToolPage.h"

namespace corvane {

class CTraceGfx;

class CToolTrace final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolTrace(AppContext& app, QWidget* parent = nullptr);

    void Clear() override;

    CFListCtrl* Table() const { return m_table; }
    CTraceGfx* Strip() const { return m_strip; }
    bool TableShown() const { return ResultListShown(); }

protected:
    void InitPage() override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    EchoJob BuildJob(const std::string& host, int timeout, int hops) const;
    void OnHopNotice(const EchoReply* reply, LPARAM lParam);
    void AddHopRow(const EchoReply& reply);

    std::string m_lastHost;
    CTraceGfx* m_strip = nullptr;
    bool m_resolve = false;
    int32_t m_previousRoundTrip = 0;
    CFListCtrl* m_table = nullptr;
    QLineEdit* m_hops = nullptr;
    QSpinBox* m_timeout = nullptr;
    QCheckBox* m_resolveBox = nullptr;
    QPushButton* m_view = nullptr;
};

// The table's "Status" text for an echo status.
QString TraceStatusText(int status);

} // namespace corvane
