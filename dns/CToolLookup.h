#pragma once
// The Lookup page: a host entry from the platform resolver ("(stack)"), or a
// query of a chosen type sent to a name server, or a whole zone listed.
#include <QCheckBox>
#include <QComboBox>
#include <string>
#include <vector>
#include "shell/CToolPage.h"

namespace corvane {

class CToolLookup final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolLookup(AppContext& app, QWidget* parent = nullptr);

    QComboBox* ServerBox() const { return m_server; }
    QComboBox* TypeBox() const { return m_type; }
    QCheckBox* VerboseBox() const { return m_verbose; }
    // Adds each server the list does not hold yet (the system's name servers).
    void AddNameServers(const std::vector<std::string>& servers);

protected:
    void InitPage() override;
    bool StartJob() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Two entries (A, PTR) for "(stack)", the nine query types for a server.
    void SyncTypeList(const QString& server);
    void FillTypeList(bool stackList);
    void LoadServerHistory();
    void SaveServerHistory(const QString& server);

    QComboBox* m_server = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_verbose = nullptr;
    bool m_stackList = false;   // the two-entry list is shown
    std::string m_lastHost;
};

} // namespace corvane
