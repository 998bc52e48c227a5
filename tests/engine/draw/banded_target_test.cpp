// Pictures painted into textures a band of rows at a time: a band keeps to its rows, and a picture
// being remade never shows half finished.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "case_names.h"
#include "draw_fixture.h"
#include "engine/canvas.h"

using namespace engine;
using namespace drawtest;

namespace {

class BandedTargetTest : public DrawFixture {
  protected:
    static Color color_of(Rgba c) {
        return Color(static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255,
                     static_cast<float>(c.b) / 255, 1);
    }
    // Paints the whole of a target in one colour (the canvas clips it to the band being painted).
    void fill(const Texture& t, Rgba c) { canvas_->fill_rect({0, 0, t.size().x, t.size().y}, color_of(c)); }
    // The colour of each row of a texture, read in column 0 after copying it to the screen's corner.
    std::vector<Rgba> rows_of(const Texture& t) {
        canvas_->clear();
        canvas_->set_transform(Transform2D{}, false);
        canvas_->draw_texture(t, Vec2{0, 0});
        SDL_RenderPresent(renderer_);
        std::vector<Rgba> rows;
        for (int y = 0; y < t.height(); ++y) rows.push_back(pixel(0, y));
        return rows;
    }
    static std::vector<Rgba> all(int h, Rgba c) { return std::vector<Rgba>(static_cast<std::size_t>(h), c); }
};

struct RowsCase {
    const char* name;
    int top, rows;
    int from, to;  // the rows expected to be painted over
};

class DrawIntoRows : public BandedTargetTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(DrawIntoRows, PaintsOnlyItsRows) {
    const RowsCase c = GetParam();
    auto target = canvas_->make_target(4, 10, true);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(canvas_->draw_into(*target, [&] { fill(*target, kRed); }));
    ASSERT_TRUE(canvas_->draw_into_rows(*target, c.top, c.rows, [&] { fill(*target, kBlue); }));
    std::vector<Rgba> want = all(10, kRed);
    for (int y = c.from; y < c.to; ++y) want[static_cast<std::size_t>(y)] = kBlue;
    EXPECT_EQ(rows_of(*target), want);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawIntoRows,
                         ::testing::Values(RowsCase{"middle", 3, 4, 3, 7}, RowsCase{"top", 0, 2, 0, 2},
                                           RowsCase{"past_the_bottom", 8, 10, 8, 10},
                                           RowsCase{"above_the_top", -2, 4, 0, 2},
                                           RowsCase{"none", 5, 0, 0, 0}, RowsCase{"all", 0, 10, 0, 10}),
                         case_names::CaseName{});

TEST_F(BandedTargetTest, ABandClearsItsRowsBeforePainting) {
    auto target = canvas_->make_target(4, 10, false);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(canvas_->draw_into(*target, [&] { fill(*target, kRed); }));
    ASSERT_TRUE(canvas_->draw_into_rows(*target, 2, 3, [] {}));
    std::vector<Rgba> want = all(10, kRed);
    for (int y = 2; y < 5; ++y) want[static_cast<std::size_t>(y)] = kBlack;  // clear: the black screen shows
    EXPECT_EQ(rows_of(*target), want);
}

// 10 rows in 4 bands: 3, 3, 3 and the last one.
TEST_F(BandedTargetTest, ANewVersionShowsOnlyOnceEveryBandIsPainted) {
    BandedTarget banded(4, 10, true, 4);
    const std::vector<Rgba> colours{kRed, kBlue, kWhite, kBlack};
    std::vector<std::uint64_t> painted;
    const auto paint_all = [&](std::uint64_t v) {
        painted.push_back(v);
        canvas_->fill_rect({0, 0, 4, 10}, color_of(colours[v]));
    };

    const Texture* t = banded.show(*canvas_, 0, paint_all);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(painted, std::vector<std::uint64_t>{0});  // the first picture whole, at once
    EXPECT_EQ(canvas_->stats().targets_painted, 1);
    EXPECT_EQ(rows_of(*t), all(10, kRed));

    // Version 1 is wanted: three calls paint three bands while version 0 stays on show.
    for (int band = 0; band < 3; ++band) {
        painted.clear();
        t = banded.show(*canvas_, 1, paint_all);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(painted, std::vector<std::uint64_t>{1});
        EXPECT_EQ(banded.shown(), 0u) << "band " << band;
        EXPECT_TRUE(banded.painting());
        EXPECT_EQ(rows_of(*t), all(10, kRed)) << "band " << band;
    }
    // Version 2 is wanted before version 1 is finished: version 1 is finished first.
    t = banded.show(*canvas_, 2, paint_all);
    EXPECT_EQ(banded.shown(), 1u);
    EXPECT_FALSE(banded.painting());
    EXPECT_EQ(rows_of(*t), all(10, kBlue));
    // Then version 2, into the texture version 0 was in: none of its red may be left.
    for (int band = 0; band < 4; ++band) t = banded.show(*canvas_, 2, paint_all);
    EXPECT_EQ(banded.shown(), 2u);
    EXPECT_EQ(rows_of(*t), all(10, kWhite));
    // Nothing new wanted: nothing painted.
    painted.clear();
    t = banded.show(*canvas_, 2, paint_all);
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(rows_of(*t), all(10, kWhite));
}

TEST_F(BandedTargetTest, AtOncePaintsTheWantedVersionWholeAndDropsAHalfPaintedOne) {
    BandedTarget banded(4, 10, true, 4);
    const std::vector<Rgba> colours{kRed, kBlue, kWhite};
    const auto paint = [&](std::uint64_t v) { canvas_->fill_rect({0, 0, 4, 10}, color_of(colours[v])); };
    ASSERT_NE(banded.show(*canvas_, 0, paint), nullptr);
    banded.show(*canvas_, 1, paint);
    ASSERT_TRUE(banded.painting());
    const Texture* t = banded.show(*canvas_, 2, paint, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(banded.shown(), 2u);
    EXPECT_FALSE(banded.painting());
    EXPECT_EQ(rows_of(*t), all(10, kWhite));
}

TEST(BandedTarget, WithoutARendererShowsNothingAndSaysSo) {
    Canvas canvas(nullptr);
    BandedTarget banded(4, 10, true, 4);
    int painted = 0;
    EXPECT_EQ(banded.show(canvas, 0, [&](std::uint64_t) { ++painted; }), nullptr);
    EXPECT_TRUE(banded.failed());
    EXPECT_EQ(banded.show(canvas, 1, [&](std::uint64_t) { ++painted; }), nullptr);
    EXPECT_EQ(painted, 0);
}

}  // namespace
