#pragma once
// The SNMP tool: Get, Get Next or a walk of an agent's values from "What"
// (dotted numbers, names from "SNMP\ObjID", or "*sysInfo"), with the tree of
// object names from "mib.txt" shown in place of the output on demand.
#include <string>
#include "JobStop.h"
#include "model/ToolModel.h"

namespace corvane {

class SnmpModel final : public ToolModel {
public:
    // `mibPath`: the name file (tests give their own); by default "mib.txt"
    // beside the program.
    explicit SnmpModel(AppContext& app, std::string mibPath = {});

    // A second value handed in with the host is the community.
    std::string PresetValueName() const override { return "Community"; }

    // The "..." button: the tree in place of the output, or back.
    void ToggleTree();
    bool TreeShown() const { return Shown() == ShownView::Tree; }
    // False when "mib.txt" could not be read (the button is then disabled).
    bool MibAvailable() const { return m_mibAvailable; }
    // A node of the tree became the selected one: its identifier goes into What.
    void OnMibNodeSelected(int node);
    // What with the "SNMP\ObjID" names turned into numbers.
    std::string ObjectIdOf(const std::string& what) const;

    void OnClose() override;

    static constexpr const char* kCommunity = "community";
    static constexpr const char* kWhat = "what";
    static constexpr const char* kHow = "how";

protected:
    void InitModel() override;
    void OnPresetValue() override;
    bool StartJob() override;
    void OnStopRequested() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadTree();

    std::string m_mibPath;
    bool m_mibAvailable = false;
    JobSocketPtr m_socket;   // the running (or last) job's socket, for Stop
};

} // namespace corvane
