#pragma once
// The Whois page: a view over WhoisModel, with the Server box under the
// Search String box.
#include <QComboBox>
#include "WhoisModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolWhois final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolWhois(AppContext& app, QWidget* parent = nullptr);

    QComboBox* ServerBox() const { return qobject_cast<QComboBox*>(OptionWidget(WhoisModel::kServerOption)); }
};

} // namespace corvane
