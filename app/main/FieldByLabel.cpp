#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include "main/CommandLine.h"
#include "shell/CToolPage.h"

namespace corvane {
namespace {

// "&Query Type: " and "query type" name the same control.
QString NormalisedLabel(QString text)
{
    text.remove('&');
    text = text.trimmed();
    if (text.endsWith(':'))
        text.chop(1);
    return text.trimmed();
}

bool SameLabel(const QString& a, const QString& b)
{
    return NormalisedLabel(a).compare(NormalisedLabel(b), Qt::CaseInsensitive) == 0;
}

QWidget* FindControl(CToolPage* page, const QString& label)
{
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->buddy() && SameLabel(l->text(), label))
            return l->buddy();
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && SameLabel(b->text(), label))
            return b;
    return nullptr;
}

bool SetCombo(QComboBox* combo, const QString& value, QString* error)
{
    if (combo->isEditable()) {
        combo->setEditText(value);
        return true;
    }
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(value, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    *error = QString("no item of \"%1\" begins with \"%2\"").arg(NormalisedLabel(combo->objectName()), value);
    return false;
}

bool SetFlag(QAbstractButton* button, const QString& value, QString* error)
{
    if (value != "0" && value != "1") {
        *error = QString("\"%1\" takes 0 or 1").arg(NormalisedLabel(button->text()));
        return false;
    }
    if (qobject_cast<QRadioButton*>(button) && value == "0") {
        *error = QString("\"%1\" is a radio button: select it with 1").arg(NormalisedLabel(button->text()));
        return false;
    }
    button->setChecked(value == "1");
    return true;
}

} // namespace

bool ApplyField(CToolPage* page, const QString& label, const QString& value, QString* error)
{
    QWidget* control = FindControl(page, label);
    if (!control) {
        *error = QString("the %1 page has no field \"%2\"").arg(page->Caption(), label);
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return SetCombo(combo, value, error);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok) {
            *error = QString("\"%1\" takes a number").arg(label);
            return false;
        }
        spin->setValue(n);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return SetFlag(button, value, error);
    *error = QString("the field \"%1\" cannot be set from the command line").arg(label);
    return false;
}

} // namespace corvane
