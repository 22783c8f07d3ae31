#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "TilePixels.h"
#include "gfx/GfxImages.h"

namespace corvane {
namespace {

std::vector<const char*> AllPictures() {
    std::vector<const char*> names(kPingImageNames.begin(), kPingImageNames.end());
    names.insert(names.end(), kTraceImageNames.begin(), kTraceImageNames.end());
    return names;
}

TEST(GfxArt, EveryPictureIsACrispTileBuiltIn) {
    for (const char* name : AllPictures()) {
        SCOPED_TRACE(name);
        const QImage built = LoadGfxImage(name).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(built.isNull());
        EXPECT_EQ(built.size(), QSize(26, 31));
        EXPECT_EQ(built, test::SourcePicture(name)) << "resource differs from resources/images";
        int opaque = 0;
        for (int y = 0; y < built.height(); ++y) {
            for (int x = 0; x < built.width(); ++x) {
                const int alpha = qAlpha(built.pixel(x, y));
                ASSERT_TRUE(alpha == 0 || alpha == 255) << "half-transparent pixel " << x << "," << y;
                opaque += alpha == 255;
            }
        }
        EXPECT_GT(opaque, 0);
        EXPECT_LT(opaque, 26 * 31) << "no transparent background";
    }
}

// The strip draws these over one another without erasing the tile first.
TEST(GfxArt, ReplacedPicturesAreCovered) {
    const struct {
        const char* top;
        const char* below;
    } pairs[] = {
        {"trace_bus_middle", "trace_bus_right"},
        {"trace_router", "trace_router_probing"},
        {"trace_router_failed", "trace_router_probing"},
    };
    for (const auto& p : pairs) {
        const QImage top = test::SourcePicture(p.top);
        const QImage below = test::SourcePicture(p.below);
        for (int y = 0; y < 31; ++y) {
            for (int x = 0; x < 26; ++x) {
                if (qAlpha(below.pixel(x, y)) == 0)
                    continue;
                ASSERT_NE(qAlpha(top.pixel(x, y)), 0)
                    << p.top << " leaves " << p.below << " showing at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace corvane
