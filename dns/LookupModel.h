#pragma once
// The Lookup tool: a host entry from the platform resolver ("(stack)"), or a
// query of a chosen type sent to a name server, or a whole zone listed.
#include <string>
#include <vector>
#include "model/ToolModel.h"

namespace corvane {

class LookupModel final : public ToolModel {
public:
    explicit LookupModel(AppContext& app);

    // Adds each server the list does not hold yet (the system's name servers).
    void AddNameServers(const std::vector<std::string>& servers);
    bool StackListShown() const { return m_stackList; }

protected:
    void InitModel() override;
    void OnOptionChanged(const std::string& name) override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void SyncTypeList();
    bool StartStackJob(const std::string& name);

    bool m_stackList = false;   // the two-entry list is offered
    std::string m_lastHost;
};

} // namespace corvane
