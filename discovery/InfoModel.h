#pragma once
// The Info tool: what one host is (host entry), whether it answers an echo,
// and its domain record from a whois server, as text and as a form of
// fields and lists filled from the worker's notices and the whois text.
#include "model/ToolModel.h"

namespace corvane {

class InfoModel final : public ToolModel {
public:
    explicit InfoModel(AppContext& app);

    std::string ViewButtonCaption(bool formShown) const override;
    // The whois server every run asks: "Info"/"WhoisServer", else Corvane's default.
    std::string WhoisServer() const;

protected:
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnStep(WPARAM wParam, LPARAM lParam);
    void FillDomainRecord();

    std::string m_lastHost;
    bool m_failed = false;
};

} // namespace corvane
