#pragma once
// The Lookup page: a view over LookupModel.
#include <QCheckBox>
#include <QComboBox>
#include "LookupModel.h"
#include "shell/CToolPage.h"

namespace corvane {

class CToolLookup final : public CToolPage {
    Q_OBJECT
public:
    explicit CToolLookup(AppContext& app, QWidget* parent = nullptr);

    LookupModel& Lookup() const { return static_cast<LookupModel&>(Model()); }
    QComboBox* ServerBox() const { return qobject_cast<QComboBox*>(OptionWidget("server")); }
    QComboBox* TypeBox() const { return qobject_cast<QComboBox*>(OptionWidget("queryType")); }
    QCheckBox* VerboseBox() const { return qobject_cast<QCheckBox*>(OptionWidget("verbose")); }
};

} // namespace corvane
