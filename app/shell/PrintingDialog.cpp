#include "PrintingDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

PrintingDialog::PrintingDialog(QWidget* parent, const QString& printer, const QString& port) : QDialog(parent)
{
    setObjectName("PRINTING");
    setWindowTitle("Printing");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Printing", this));
    layout->addWidget(new QLabel(QString("to %1 on %2").arg(printer, port), this));
    m_line = new QLabel("Spooling...", this);
    m_line->setObjectName("line");
    layout->addWidget(m_line);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool PrintingDialog::Line(unsigned number)
{
    m_line->setText(QString("Printing line %1").arg(number));
    QApplication::processEvents();
    return !m_cancelled;
}

// Esc and the close button come here too (QDialog's closeEvent rejects).
void PrintingDialog::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

} // namespace corvane
