#include "TilePixels.h"

#include <QPainter>

namespace corvane::test {

QImage SourcePicture(const char* name) {
    const QString path =
        QStringLiteral(CORVANE_GFX_IMAGE_DIR "/%1.png").arg(QLatin1String(name));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

QImage Compose(QSize size, const QColor& background, const std::vector<Layer>& layers) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    for (const Layer& layer : layers)
        painter.drawImage(layer.offset, SourcePicture(layer.picture));
    return image;
}

std::string CompareRegion(const QImage& actual, QPoint origin, const QImage& expected) {
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (!a.valid(at))
                return "outside the rendered picture at " + std::to_string(at.x()) + "," +
                       std::to_string(at.y());
            const QRgb want = expected.pixel(x, y);
            const QRgb got = a.pixel(at);
            if (qRed(want) != qRed(got) || qGreen(want) != qGreen(got) || qBlue(want) != qBlue(got))
                return "pixel " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
                       ": got " + QColor(got).name().toStdString() + ", want " +
                       QColor(want).name().toStdString();
        }
    }
    return {};
}

}  // namespace corvane::test
