#pragma once
// Shows a tool's FieldForm: a read-only line per field and a list box per
// list, each under its label, found by the entry's name as object name.
#include <QWidget>
#include <vector>
#include "model/FieldForm.h"

class QFormLayout;

namespace corvane {

class FieldFormView final : public QWidget, private FieldFormListener {
    Q_OBJECT
public:
    FieldFormView(FieldForm& form, QWidget* parent);
    ~FieldFormView() override;

private:
    void FormLayoutChanged() override;
    void FieldChanged(int index) override;
    void Rebuild();

    FieldForm& m_form;
    QFormLayout* m_layout = nullptr;
    std::vector<QWidget*> m_widgets;   // by entry index
};

} // namespace corvane
