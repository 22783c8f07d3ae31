#include "CToolPage.h"

#include <QEvent>
#include <QGridLayout>
#include <algorithm>
#include "platform/Messages.h"
#include <QHBoxLayout>
#include <QVBoxLayout>
#include "shell/BusyIndicator.h"
#include "shell/CFListCtrl.h"
#include "shell/FieldFormView.h"
#include "shell/ResultTreeView.h"
#include "shell/HelpWindow.h"
#include "shell/MessageBox.h"
#include "shell/OptionControl.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

constexpr int kAutoStartMs = 1000;

} // namespace

CToolPage::CToolPage(std::unique_ptr<ToolModel> model, QWidget* parent) : QWidget(parent), m_model(std::move(model))
{
    setObjectName(Caption());
    BuildCommonControls();
    if (m_model->Table())
        BuildResultList();
    BuildOtherViews();
    BuildViewButton();
    FormChanged();
    m_model->AddListener(this);
    m_autoStartTimer.setInterval(kAutoStartMs);
    connect(&m_autoStartTimer, &QTimer::timeout, this, &CToolPage::OnAutoStartTick);
}

CToolPage::~CToolPage()
{
    m_model->RemoveListener(this);
    StopAnimation();
    // The views observe the model's rows, form and tree: they go before the model does.
    delete m_resultList;
    m_resultList = nullptr;
    delete m_fieldsView;
    m_fieldsView = nullptr;
    delete m_treeView;
    m_treeView = nullptr;
}

void CToolPage::BuildCommonControls()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    if (m_model->Info().hasHost) {
        auto* host = new OptionControl(m_model->Options(), ToolModel::kHostOption, this);
        m_controls[ToolModel::kHostOption] = host;
        m_host = qobject_cast<QComboBox*>(host->Control());
        host->Label()->setObjectName("hostLabel");
        top->addWidget(host->Label());
        top->addWidget(m_host, 1);
    } else {
        top->addStretch(1);
    }
    m_start = new QPushButton(QString::fromStdString(m_model->StartCaption()), this);
    m_start->setObjectName("start");
    m_start->setDefault(true);
    KeepWidthForCaptions(m_start, {Message(m_model->Info().startCaptionId), Message(m_model->Info().stopCaptionId)});
    m_clear = new QPushButton("&Clear", this);
    m_clear->setObjectName("clear");
    m_help = new QPushButton("Hel&p", this);   // Alt+H is the Help menu's
    m_help->setObjectName("help");
    m_busy = new BusyIndicator(this);
    for (QWidget* w : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_clear),
                       static_cast<QWidget*>(m_help), static_cast<QWidget*>(m_busy)})
        top->addWidget(w);
    root->addLayout(top);

    m_options = new QGridLayout;
    m_options->setColumnStretch(1, 1);
    root->addLayout(m_options);

    m_status = NewStatusLine("status");
    root->addWidget(m_status);
    if (m_model->Info().statusLines > 1) {
        m_status2 = NewStatusLine("status2");
        root->addWidget(m_status2);
    }

    m_outputArea = new QVBoxLayout;
    m_output = new OutputPane(m_model->Output(), this);
    m_outputArea->addWidget(m_output, 1);
    root->addLayout(m_outputArea, 1);

    connect(m_start, &QPushButton::clicked, this, &CToolPage::StartOrStop);
    connect(m_clear, &QPushButton::clicked, this, &CToolPage::Clear);
    connect(m_help, &QPushButton::clicked, this, &CToolPage::OpenHelp);
}

QLabel* CToolPage::NewStatusLine(const char* name)
{
    auto* line = new QLabel(this);
    line->setObjectName(name);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Empty, it keeps its line: Clear does not move the results up.
    line->setMinimumHeight(line->fontMetrics().lineSpacing());
    return line;
}

void CToolPage::KeepWidthForCaptions(QPushButton* button, const std::vector<std::string>& captions)
{
    const QString shown = button->text();
    int width = 0;
    for (const std::string& caption : captions) {
        button->setText(QString::fromStdString(caption));
        width = std::max(width, button->sizeHint().width());
    }
    button->setText(shown);
    button->setMinimumWidth(width);
}

void CToolPage::BuildResultList()
{
    m_resultList = new CFListCtrl(this);
    m_resultList->SetTable(m_model->Table());
    m_resultList->SetHeaderClicked([this](int column) { m_model->OnHeaderClicked(column); });
    m_resultList->SetRowMenu([this](int row) { return m_model->RowMenuItems(row); },
                             [this](int row, int id) { m_model->OnRowMenuItem(row, id); });
    m_resultList->SetRowActions([this](int row) { m_model->OnRowActivated(row); },
                                [this](int row) { m_model->OnRowDeleteKey(row); });
    m_outputArea->addWidget(m_resultList, 1);
}

void CToolPage::BuildOtherViews()
{
    if (m_model->SecondOutput()) {
        m_secondOutput = new OutputPane(m_model->SecondOutput(), this);
        m_secondOutput->setObjectName("secondOutput");
        m_outputArea->addWidget(m_secondOutput, 1);
    }
    if (m_model->Fields()) {
        m_fieldsView = new FieldFormView(*m_model->Fields(), this);
        m_outputArea->addWidget(m_fieldsView, 1);
    }
    if (m_model->Tree()) {
        m_treeView = new ResultTreeView(*m_model->Tree(), [this](int id) { m_model->OnTreeItemChosen(id); }, this);
        m_outputArea->addWidget(m_treeView, 1);
    }
}

void CToolPage::BuildViewButton()
{
    const ResultForm form = m_model->Form();
    if (form != ResultForm::Switchable && form != ResultForm::FieldsSwitchable)
        return;
    m_viewButton = new QPushButton(this);
    m_viewButton->setObjectName("viewToggle");
    KeepWidthForCaptions(m_viewButton, {m_model->ViewButtonCaption(false), m_model->ViewButtonCaption(true)});
    connect(m_viewButton, &QPushButton::clicked, this, &CToolPage::ToggleView);
}

QWidget* CToolPage::AddOptionControl(const std::string& name, int row, int column, int span)
{
    const OptionDeclaration* spec = m_model->Options().Spec(name);
    if (!spec || !spec->hasControl)
        return nullptr;
    auto* control = new OptionControl(m_model->Options(), name, this);
    m_controls[name] = control;
    if (control->Label()) {
        m_options->addWidget(control->Label(), row, column * 2);
        m_options->addWidget(control->Control(), row, column * 2 + 1, 1, span * 2 - 1);
    } else {
        m_options->addWidget(control->Control(), row, column * 2, 1, span * 2);
    }
    return control->Control();
}

QWidget* CToolPage::OptionWidget(const std::string& name) const
{
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second->Control();
}

void CToolPage::StartAnimation()
{
    if (m_busy)
        m_busy->Start();
}

void CToolPage::StopAnimation()
{
    if (m_busy)
        m_busy->Stop();
}

void CToolPage::EnsureInitialised()
{
    ApplyTabOrder();
    m_model->Initialise();
}

bool CToolPage::event(QEvent* e)
{
    // The tool's constructor has placed its controls by the time the page is polished.
    if (e->type() == QEvent::Polish)
        ApplyTabOrder();
    return QWidget::event(e);
}

std::vector<QWidget*> CToolPage::VisualOptionOrder() const
{
    struct Placed {
        int row, column;
        QWidget* widget;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < m_options->count(); ++i) {
        QWidget* w = m_options->itemAt(i)->widget();
        if (!w)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        m_options->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        placed.push_back({row, column, w});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<QWidget*> order;
    for (const Placed& p : placed)
        order.push_back(p.widget);
    return order;
}

void CToolPage::ApplyTabOrder()
{
    // Tab goes as the eye does: the host, the options row by row, the
    // buttons, then the results.
    std::vector<QWidget*> order;
    if (m_host)
        order.push_back(m_host);
    for (QWidget* w : VisualOptionOrder())
        order.push_back(w);
    for (QWidget* w : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_help)})
        order.push_back(w);
    if (m_viewButton && std::find(order.begin(), order.end(), m_viewButton) == order.end())
        order.push_back(m_viewButton);
    for (QWidget* w : {static_cast<QWidget*>(m_output), static_cast<QWidget*>(m_resultList),
                       static_cast<QWidget*>(m_secondOutput), static_cast<QWidget*>(m_fieldsView),
                       static_cast<QWidget*>(m_treeView)})
        if (w)
            order.push_back(w);
    std::vector<QWidget*> focusable;
    const auto takesTab = [](const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    for (QWidget* w : order) {
        const QList<QWidget*> inside = w->findChildren<QWidget*>();
        if (takesTab(w) || std::any_of(inside.begin(), inside.end(), takesTab))
            focusable.push_back(w);
    }
    for (size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1], focusable[i]);
}

void CToolPage::Activated()
{
    EnsureInitialised();
    if (!Description().isEmpty())
        emit statusBarText(Description());
    if (m_model->AutoStartPending())
        m_autoStartTimer.start();
}

void CToolPage::CancelAutoStart()
{
    m_model->CancelAutoStart();
    m_autoStartTimer.stop();
}

void CToolPage::OnAutoStartTick()
{
    m_autoStartTimer.stop();
    if (!m_model->AutoStartPending())
        return;
    m_model->CancelAutoStart();
    StartOrStop();
}

void CToolPage::StartOrStop()
{
    if (m_model->StartOrStop())
        emit jobStarted();
}

void CToolPage::RefreshStartCaption() { m_start->setText(QString::fromStdString(m_model->StartCaption())); }

void CToolPage::RunStateChanged() { RefreshStartCaption(); }

void CToolPage::BusyChanged(bool busy)
{
    if (busy)
        StartAnimation();
    else
        StopAnimation();
}

void CToolPage::StatusChanged()
{
    ShowStatus(m_status, m_model->StatusText());
    if (m_status2)
        ShowStatus(m_status2, m_model->StatusText(1));
}

void CToolPage::ShowStatus(QLabel* line, const std::string& text)
{
    line->setText(QString::fromStdString(text));
    // A line keeps the height of the tallest text it has shown (Ping's
    // statistics take two lines), so Clear does not move the results up.
    line->setMinimumHeight(std::max(line->minimumHeight(), line->sizeHint().height()));
}

void CToolPage::OptionChanged(const std::string& name)
{
    auto it = m_controls.find(name);
    if (it != m_controls.end())
        it->second->Refresh();
}

void CToolPage::OutputChanged()
{
    m_output->ScheduleSync();
    if (m_secondOutput)
        m_secondOutput->ScheduleSync();
}

void CToolPage::FormChanged()
{
    const ShownView shown = m_model->Shown();
    m_output->setVisible(shown == ShownView::Report);
    if (m_resultList)
        m_resultList->setVisible(shown == ShownView::List);
    if (m_secondOutput)
        m_secondOutput->setVisible(shown == ShownView::SecondPane);
    if (m_fieldsView)
        m_fieldsView->setVisible(shown == ShownView::Fields);
    if (m_treeView)
        m_treeView->setVisible(shown == ShownView::Tree);
    if (m_viewButton)
        m_viewButton->setText(QString::fromStdString(m_model->ViewButtonCaption(m_model->AlternateShown())));
}

void CToolPage::ShowMessage(const std::string& text) { corvane::ShowMessage(this, QString::fromStdString(text)); }

QWidget* CToolPage::OutputControl() const
{
    switch (m_model->Shown()) {
    case ShownView::List: return m_resultList;
    case ShownView::SecondPane: return m_secondOutput;
    case ShownView::Tree: return m_treeView;
    case ShownView::Fields: return m_fieldsView;
    case ShownView::Report: break;
    }
    return m_output;
}

void CToolPage::OpenHelp() { ShowHelp(this, HelpContext()); }

} // namespace corvane
