#include "FieldFormView.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace corvane {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

FieldFormView::FieldFormView(FieldForm& form, QWidget* parent) : QWidget(parent), m_form(form)
{
    setObjectName("fields");
    m_layout = new QFormLayout(this);
    m_form.AddListener(this);
    Rebuild();
}

FieldFormView::~FieldFormView() { m_form.RemoveListener(this); }

void FieldFormView::FormLayoutChanged() { Rebuild(); }

void FieldFormView::Rebuild()
{
    while (m_layout->rowCount() > 0)
        m_layout->removeRow(0);
    m_widgets.clear();
    const auto& entries = m_form.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        QWidget* w = nullptr;
        if (entries[i].isList) {
            w = new QListWidget(this);
        } else if (entries[i].multiLine) {
            auto* edit = new QPlainTextEdit(this);
            edit->setReadOnly(true);
            w = edit;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(true);
            w = edit;
        }
        w->setObjectName(Q(entries[i].name));
        auto* label = new QLabel(Q(entries[i].label), this);
        label->setBuddy(w);
        m_layout->addRow(label, w);
        m_widgets.push_back(w);
        FieldChanged(int(i));
    }
}

void FieldFormView::FieldChanged(int index)
{
    const auto& entries = m_form.Entries();
    if (index < 0 || size_t(index) >= entries.size() || size_t(index) >= m_widgets.size())
        return;
    const FieldForm::Entry& e = entries[size_t(index)];
    if (auto* list = qobject_cast<QListWidget*>(m_widgets[size_t(index)])) {
        list->clear();
        for (const auto& item : e.items)
            list->addItem(Q(item));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(m_widgets[size_t(index)])) {
        text->setPlainText(Q(e.value));
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_widgets[size_t(index)])) {
        edit->setText(Q(e.value));
        edit->setCursorPosition(0);
    }
}

} // namespace corvane
