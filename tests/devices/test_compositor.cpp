/*
 * Checks pixel by pixel where pictures land on a page. The source pictures carry a pattern whose
 * colour at any position is known from sourcePixel, so a probe can tell which source pixel
 * arrived, and probes just inside and outside an edge fix its position. The first tests call the
 * compositor on plain bitmaps; the PrepareImage tests go through a memory display and read its
 * hidden page, where prepareImageVisual and DrawToHidden treat the same picture differently.
 */
#include "devices/compositor.h"
#include "devices/display_memory.h"
#include "devices/display_stimulus.h"
#include "test_display_pictures.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

using test::patterned;
using test::sourcePixel;

constexpr Colour kBorder{0, 128, 128};

// A probe: the page pixel at x, y shows the picture's pixel at sourceX,
// sourceY, or the border colour when sourceX is -1.
struct Probe {
    int x, y, sourceX, sourceY;
};

void expectProbes(const Bitmap& page, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        const uint32_t expected =
            p.sourceX < 0 ? kBorder.pixel() : sourcePixel(p.sourceX, p.sourceY);
        EXPECT_EQ(page.pixel(p.x, p.y), expected) << "at " << p.x << "," << p.y;
    }
}

// The probe list does not own its elements, so a copy of a case must not outlive the array in
// which it was written.
struct PlacementCase {
    const char* name;
    int width, height;
    ImagePlacement placement;
    std::initializer_list<Probe> probes;
};

// The placement of pictures on a 640 × 480 page with a border fill, as the
// hidden page takes them.
TEST(Compositor, PlacesPicturesOnAPage) {
    // A centred picture starts at half the free space: (640 - 320) / 2 = 160 and (480 - 200) / 2 =
    // 140, so its last pixel is at 479, 339. A side larger than the page starts at 0 and loses its
    // far end. Fitting takes the source pixel under the middle of the page pixel: shrinking 1280
    // to 640, page pixel 0 reads 0.5 * 2 = 1, and pixel 639 reads 1279.
    const PlacementCase cases[] = {
        {"small centred lands at the integer halves",
         320,
         200,
         ImagePlacement::Center,
         {{160, 140, 0, 0},
          {479, 339, 319, 199},
          {159, 140, -1, 0},
          {160, 139, -1, 0},
          {480, 339, -1, 0},
          {479, 340, -1, 0},
          {0, 0, -1, 0}}},
        {"large centred shows its top left part",
         800,
         600,
         ImagePlacement::Center,
         {{0, 0, 0, 0}, {639, 479, 639, 479}, {320, 240, 320, 240}}},
        {"small left-top",
         320,
         200,
         ImagePlacement::LeftTop,
         {{0, 0, 0, 0}, {319, 199, 319, 199}, {320, 0, -1, 0}, {0, 200, -1, 0}}},
        {"wide and low centred only vertically",
         800,
         200,
         ImagePlacement::Center,
         {{0, 140, 0, 0}, {639, 339, 639, 199}, {0, 139, -1, 0}}},
        {"fit stretches twice",
         320,
         240,
         ImagePlacement::FitToPage,
         {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 1, 1}, {639, 479, 319, 239}}},
        {"fit shrinks",
         1280,
         960,
         ImagePlacement::FitToPage,
         {{0, 0, 1, 1}, {639, 479, 1279, 959}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The page starts black and the fill is another colour, so a border probe fails where the
        // fill did not reach.
        Bitmap page = *Bitmap::make(640, 480, kBlack);
        placeOnPage(page, patterned(c.width, c.height), c.placement, kBorder);
        expectProbes(page, c.probes);
    }
}

TEST(Compositor, ExactSizePictureIsCopiedUnscaledInEveryPlacement) {
    const Bitmap picture = patterned(640, 480);
    for (ImagePlacement placement :
         {ImagePlacement::LeftTop, ImagePlacement::Center, ImagePlacement::FitToPage}) {
        Bitmap page = *Bitmap::make(640, 480, kBlack);
        placeOnPage(page, picture, placement, kBorder);
        // Comparing the whole page finds a shift or rescaling that a few probes could miss.
        EXPECT_TRUE(std::equal(page.data(), page.data() + 640 * 480, picture.data()))
            << static_cast<int>(placement);
    }
}

TEST(Compositor, WithoutFillTheRestOfThePageStays) {
    Bitmap page = *Bitmap::make(640, 480, kWhite);
    // With no fill colour, only the pixels under the picture may change.
    placeOnPage(page, patterned(320, 200), ImagePlacement::Center, std::nullopt);
    EXPECT_EQ(page.pixel(0, 0), kWhite.pixel());
    EXPECT_EQ(page.pixel(160, 140), sourcePixel(0, 0));
}

TEST(Compositor, CopiesAreCutToBothBitmaps) {
    // Probes on a fresh 100 × 50 black page after copying part `from` of a
    // 40 × 30 picture to x, y; -1 = still black.
    struct Case {
        const char* name;
        int x, y;
        Rect from;
        std::initializer_list<Probe> probes;
    };
    // Cutting one side must not move the rest. At x = -10 page column 0 shows source column 10,
    // and the 30 columns left end at 29. A part starting at 35 of 40 has 5 columns to give. A part
    // starting at -3 puts source column 0 at page column 3 and leaves the columns before it alone.
    const Case cases[] = {
        {"off the top left",
         -10,
         -5,
         {0, 0, 40, 30},
         {{0, 0, 10, 5}, {29, 24, 39, 29}, {30, 0, -1, 0}, {0, 25, -1, 0}}},
        {"off the bottom right", 90, 40, {0, 0, 40, 30}, {{99, 49, 9, 9}, {89, 40, -1, 0}}},
        {"part beyond the picture",
         0,
         0,
         {35, 25, 20, 20},
         {{0, 0, 35, 25}, {4, 4, 39, 29}, {5, 5, -1, 0}}},
        {"part before the picture", 0, 0, {-3, -2, 10, 10}, {{3, 2, 0, 0}, {2, 2, -1, 0}}},
        {"wholly outside", 500, 500, {0, 0, 40, 30}, {{99, 49, -1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page starts in the border colour because expectProbes takes -1 for that colour; here
        // it means a pixel the copy did not touch.
        Bitmap page = *Bitmap::make(100, 50, kBorder);
        copyRect(page, c.x, c.y, patterned(40, 30), c.from);
        expectProbes(page, c.probes);
    }
    Bitmap page = *Bitmap::make(100, 50, kBlack);
    // The rectangle covers -5 up to but not including 2, so pixel 1 is painted and pixel 2 is not.
    fillRect(page, Rect{-5, -5, 7, 7}, kWhite);
    EXPECT_EQ(page.pixel(1, 1), kWhite.pixel());
    EXPECT_EQ(page.pixel(2, 2), kBlack.pixel());
}

// The trial's rule for Image stimuli, against the placement of ShowPicture.
class PrepareImage : public ::testing::Test {
  protected:
    // The display must be open and in a mode before it has a hidden page. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(display.Open(), OpenResult::Ok);
        ASSERT_EQ(display.SetMode(640, 480, 16), SetModeResult::Ok);
    }
    MemoryDisplay display;
};

TEST_F(PrepareImage, OneSideEqualIsStretchedToTheScreenWhateverThePlacement) {
    // The width equals the screen's, so Center is ignored and 400 rows are stretched to 480: page
    // row 240 shows source row 240 * 400 / 480 = 200.
    ASSERT_EQ(prepareImageVisual(display, patterned(640, 400), ImagePlacement::Center, kBorder), 0);
    expectProbes(display.hiddenPage(),
                 {{0, 0, 0, 0}, {639, 479, 639, 399}, {100, 240, 100, 200}, {5, 479, 5, 399}});
}

TEST_F(PrepareImage, ShowPicturePlacementCentresWithBands) {
    // The same picture keeps its size here: (480 - 400) / 2 leaves bands of 40 rows above and
    // below.
    ASSERT_EQ(display.DrawToHidden(patterned(640, 400), ImagePlacement::Center, kBorder),
              DrawResult::Ok);
    expectProbes(display.hiddenPage(), {{0, 0, -1, 0},
                                        {639, 39, -1, 0},
                                        {0, 40, 0, 0},
                                        {639, 439, 639, 399},
                                        {0, 440, -1, 0},
                                        {639, 479, -1, 0}});
}

TEST_F(PrepareImage, BothSidesDifferingUseTheProtocolPlacement) {
    // Neither side equals the screen's, so the placement passed in decides. The three calls share
    // one display, and each must cover what the previous one drew.
    ASSERT_EQ(prepareImageVisual(display, patterned(320, 200), ImagePlacement::Center, kBorder), 0);
    expectProbes(display.hiddenPage(), {{160, 140, 0, 0}, {479, 339, 319, 199}, {0, 0, -1, 0}});
    ASSERT_EQ(prepareImageVisual(display, patterned(800, 600), ImagePlacement::Center, kBorder), 0);
    expectProbes(display.hiddenPage(), {{0, 0, 0, 0}, {639, 479, 639, 479}});
    ASSERT_EQ(prepareImageVisual(display, patterned(320, 240), ImagePlacement::FitToPage, kBorder),
              0);
    expectProbes(display.hiddenPage(), {{1, 1, 0, 0}, {639, 479, 319, 239}});
}

TEST_F(PrepareImage, ExactSizeIsCopiedInEveryPlacement) {
    const Bitmap picture = patterned(640, 480);
    for (ImagePlacement placement :
         {ImagePlacement::LeftTop, ImagePlacement::Center, ImagePlacement::FitToPage}) {
        ASSERT_EQ(prepareImageVisual(display, picture, placement, kBorder), 0);
        EXPECT_TRUE(
            std::equal(picture.data(), picture.data() + 640 * 480, display.hiddenPage().data()));
    }
}

} // namespace
} // namespace vokarin
