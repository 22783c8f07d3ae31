#pragma once
// The control of one declared option, bound both ways to the model's value:
// an edit box for numbers and text (multi-line where declared so), a
// drop-down list for a choice (editable where declared so), an editable
// drop-down for a history, a check box for a flag, a row of radio buttons for
// a radio group. It follows the enable rule of its declaration.
#include <QObject>
#include <string>
#include "model/OptionSet.h"

class QLabel;
class QWidget;

namespace corvane {

class OptionControl final : public QObject {
    Q_OBJECT
public:
    OptionControl(OptionSet& options, const std::string& name, QWidget* parent);

    QWidget* Control() const { return m_control; }
    // The label beside the control (none for a check box).
    QLabel* Label() const { return m_label; }
    const std::string& Name() const { return m_name; }
    // Shows the model's value (and list) again.
    void Refresh();

private:
    void Create(const OptionDeclaration& spec, QWidget* parent);
    QWidget* CreateRadioGroup(const OptionDeclaration& spec, QWidget* parent);
    QWidget* CreateComboBox(const OptionDeclaration& spec, QWidget* parent);
    void RefreshComboBox(const OptionDeclaration& spec, const QString& value);
    void Changed(const std::string& text);

    OptionSet& m_options;
    std::string m_name;
    QWidget* m_control = nullptr;
    QLabel* m_label = nullptr;
    bool m_refreshing = false;
};

} // namespace corvane
