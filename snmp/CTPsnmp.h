#pragma once
// The SNMP page: a view over SnmpModel with the "..." button that shows the
// tree of object names in place of the output.
#include "SnmpModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CTPsnmp final : public CToolPage {
    Q_OBJECT
public:
    explicit CTPsnmp(AppContext& app, QWidget* parent = nullptr);
    QPushButton* TreeButton() const { return m_treeButton; }

protected:
    void FormChanged() override;
    void OptionChanged(const std::string& name) override;

private:
    SnmpModel& Snmp() const { return static_cast<SnmpModel&>(Model()); }
    QPushButton* m_treeButton = nullptr;
};

} // namespace corvane
