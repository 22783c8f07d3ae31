#pragma once
// The modeless "Printing" dialog shown while a print job runs. Cancel, Esc and
// the window's close button all cancel: the job stops after the current line.
#include <QDialog>
#include "shell/Printing.h"

class QLabel;

namespace corvane {

class PrintingDialog final : public QDialog, public PrintProgress {
    Q_OBJECT
public:
    PrintingDialog(QWidget* parent, const QString& printer, const QString& port);

    // Shows the line number, lets the dialog take its keys; false once cancelled.
    bool Line(unsigned number) override;
    bool Cancelled() const { return m_cancelled; }

public slots:
    void reject() override;

private:
    QLabel* m_line;
    bool m_cancelled = false;
};

} // namespace corvane
