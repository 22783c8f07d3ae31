#pragma once
// Checks a rendered graph tile by tile against the source PNGs in the tree:
// the expected tile is the window background with the named pictures drawn
// over it in order.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

namespace corvane::test {

struct Layer {
    const char* picture;    // file name without ".png"
    QPoint offset{0, 0};    // within the region
};

// resources/images/<name>.png of the source tree, ARGB32; null when missing.
QImage SourcePicture(const char* name);

// Background filled `size` region with the layers drawn over it.
QImage Compose(QSize size, const QColor& background, const std::vector<Layer>& layers);

// Empty when `actual` at `origin` matches `expected`, else where it differs.
std::string CompareRegion(const QImage& actual, QPoint origin, const QImage& expected);

}  // namespace corvane::test
