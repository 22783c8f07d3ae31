#include "CToolTime.h"

#include <QPainter>
#include <QPixmap>
#include "shell/CFListCtrl.h"

namespace corvane {
namespace {

// A 12 × 12 disc: the row's status light.
QIcon Disc(const QColor& colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

} // namespace

CToolTime::CToolTime(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<TimeModel>(app), parent)
{
    AddOptionControl(TimeModel::kSyncOption, 0, 0);
    AddOptionControl(TimeModel::kOffsetOption, 0, 1);
    CFListCtrl* list = ResultList();
    // Image indexes as the model gives them: not resolved, no response, success.
    list->SetImages({Disc(Qt::red), Disc(Qt::yellow), Disc(Qt::green)});
    auto& model = static_cast<TimeModel&>(Model());
    connect(list, &QTreeWidget::itemClicked, this,
            [list, &model](QTreeWidgetItem* item) { model.SelectRow(list->indexOfTopLevelItem(item)); });
}

} // namespace corvane
