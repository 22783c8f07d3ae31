#include "OptionControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>

namespace corvane {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

int ClampToInt(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

} // namespace

OptionControl::OptionControl(OptionSet& options, const std::string& name, QWidget* parent)
    : QObject(parent), m_options(options), m_name(name)
{
    const OptionDeclaration* spec = options.Spec(name);
    Create(*spec, parent);
    m_control->setObjectName(Q(name));
    if (m_label) {
        m_label->setBuddy(m_control);
        m_label->setObjectName(Q(name + "Label"));
    }
    Refresh();
}

void OptionControl::Create(const OptionDeclaration& spec, QWidget* parent)
{
    if (spec.kind == OptionKind::Flag) {
        auto* box = new QCheckBox(Q(spec.label), parent);
        connect(box, &QCheckBox::toggled, this, [this](bool on) { Changed(on ? "1" : "0"); });
        m_control = box;
        return;
    }
    if (!spec.label.empty())
        m_label = new QLabel(Q(spec.label), parent);
    if (spec.kind == OptionKind::Radio) {
        m_control = CreateRadioGroup(spec, parent);
        return;
    }
    if (spec.kind == OptionKind::Choice || spec.kind == OptionKind::History) {
        m_control = CreateComboBox(spec, parent);
        return;
    }
    if (spec.multiLine) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setTabChangesFocus(true);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { Changed(edit->toPlainText().toStdString()); });
        m_control = edit;
        return;
    }
    auto* edit = new QLineEdit(parent);
    if (spec.kind == OptionKind::Number)
        edit->setValidator(new QIntValidator(ClampToInt(std::min(spec.min, 0LL)), ClampToInt(spec.max), edit));
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { Changed(t.toStdString()); });
    m_control = edit;
}

QWidget* OptionControl::CreateRadioGroup(const OptionDeclaration& spec, QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& item : spec.choices) {
        auto* button = new QRadioButton(Q(item.text), group);
        button->setObjectName(Q(spec.name + std::to_string(item.code)));
        const std::string text = item.text;
        connect(button, &QRadioButton::toggled, this, [this, text](bool on) {
            if (on)
                Changed(text);
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    return group;
}

namespace {
constexpr int kEditableComboChars = 12;
} // namespace

QWidget* OptionControl::CreateComboBox(const OptionDeclaration& spec, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    const bool editable = spec.kind == OptionKind::History || spec.editable;
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        // Its entries come from the settings file and from typing: the box
        // keeps a width of its own instead of growing to the longest one.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kEditableComboChars);
        // What a history keeps, typing cannot pass: nothing typed is lost at the next start.
        if (spec.kind == OptionKind::History)
            combo->lineEdit()->setMaxLength(int(spec.maxLength));
        connect(combo, &QComboBox::editTextChanged, this, [this](const QString& t) { Changed(t.toStdString()); });
    }
    connect(combo, &QComboBox::textActivated, this, [this](const QString& t) { Changed(t.toStdString()); });
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, combo] { Changed(combo->currentText().toStdString()); });
    return combo;
}

void OptionControl::Changed(const std::string& text)
{
    if (!m_refreshing)
        m_options.SetText(m_name, text);
}

void OptionControl::Refresh()
{
    const OptionDeclaration* spec = m_options.Spec(m_name);
    const QString value = Q(m_options.Text(m_name));
    m_refreshing = true;
    m_control->setEnabled(m_options.Enabled(m_name));
    if (m_label)
        m_label->setEnabled(m_options.Enabled(m_name));
    QSignalBlocker block(m_control);
    if (auto* box = qobject_cast<QCheckBox*>(m_control)) {
        box->setChecked(m_options.Flag(m_name));
    } else if (auto* combo = qobject_cast<QComboBox*>(m_control)) {
        RefreshComboBox(*spec, value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_control)) {
        if (edit->text() != value)
            edit->setText(value);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(m_control)) {
        if (text->toPlainText() != value)
            text->setPlainText(value);
    } else {
        for (auto* button : m_control->findChildren<QRadioButton*>()) {
            QSignalBlocker quiet(button);
            button->setChecked(button->text() == value);
        }
    }
    m_refreshing = false;
}

void OptionControl::RefreshComboBox(const OptionDeclaration& spec, const QString& value)
{
    auto* combo = static_cast<QComboBox*>(m_control);
    QStringList items;
    if (spec.kind == OptionKind::History) {
        for (const auto& item : m_options.History(m_name).Items())
            items << Q(item);
    } else {
        for (const auto& item : spec.choices)
            items << Q(item.text);
    }
    QStringList current;
    for (int i = 0; i < combo->count(); ++i)
        current << combo->itemText(i);
    if (current != items) {
        combo->clear();
        combo->addItems(items);
    }
    if (combo->isEditable()) {
        const int at = combo->findText(value, Qt::MatchExactly);
        if (at >= 0 && combo->currentIndex() != at)
            combo->setCurrentIndex(at);
        if (combo->currentText() != value)
            combo->setEditText(value);
    } else {
        combo->setCurrentIndex(std::max(0, combo->findText(value, Qt::MatchExactly)));
    }
}

} // namespace corvane
