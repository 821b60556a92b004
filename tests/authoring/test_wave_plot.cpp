/*
 * Checks the geometry plotWave produces: curve vertices, axis and tick lines, and placed labels,
 * in pixel coordinates fixed by the frame. Short sounds give a vertex per sample, while sounds
 * over two seconds give a highest and a lowest point per pixel column. The tests index into axes
 * and labels directly, so they also fix the order in which those lists are filled: value axis and
 * its ticks, time axis, then time ticks, with the unit label last.
 */
#include "authoring/wave_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vokarin {
namespace {

// A frame whose plot area is 0,0 .. 400 x 202 after the 30/10/10/20 margins.
const Rect kFrame{-30, -10, 440, 232};
const std::string kUnit = "мс";

// Picks labels by anchor, keeping the plot's order. The tests use RightMiddle for value labels,
// TopCentre for times and TopRight for the unit.
std::vector<std::string> labelTexts(const WavePlot& plot, LabelAnchor placement) {
    std::vector<std::string> out;
    for (const PlotLabel& label : plot.labels)
        if (label.placement == placement)
            out.push_back(label.text);
    return out;
}

TEST(WavePlot, AreaCurveAndValueAxis) {
    // 441 samples: 0, full scale +1, -1 at the last.
    std::vector<int16_t> samples(441, 0);
    samples[1] = 32767;
    samples[440] = -32767;
    const WavePlot plot = plotWave(samples.data(), 441, kFrame, kUnit);
    EXPECT_EQ(plot.frame, kFrame);
    EXPECT_EQ(plot.area, (Rect{0, 0, 400, 202}));
    ASSERT_EQ(plot.curve.size(), 441u); // every sample a vertex
    // The area is 202 high, so zero lies at 101 and full scale is 100 pixels either way: y runs
    // from 1 for +32767 to 201 for -32767.
    EXPECT_EQ(plot.curve[0], (PlotPoint{0, 101}));
    EXPECT_EQ(plot.curve[1], (PlotPoint{1, 1}));   // 400 / 441 = 0.907 -> 1; +1 one pixel in
    EXPECT_EQ(plot.curve[2], (PlotPoint{2, 101})); // 1.81 -> 2
    // 440 * 400 / 441 = 399.09, so the last sample stops short of the right edge at 400.
    EXPECT_EQ(plot.curve[440], (PlotPoint{399, 201}));
    // Axes first, then the value ticks at 0, +1, -1 pointing left.
    ASSERT_GE(plot.axes.size(), 5u);
    EXPECT_EQ(plot.axes[0], (PlotLine{{0, 0}, {0, 202}}));
    EXPECT_EQ(plot.axes[1], (PlotLine{{-3, 101}, {0, 101}}));
    EXPECT_EQ(plot.axes[2], (PlotLine{{-3, 201}, {0, 201}}));
    EXPECT_EQ(plot.axes[3], (PlotLine{{-3, 1}, {0, 1}}));
    EXPECT_EQ(plot.axes[4], (PlotLine{{0, 202}, {400, 202}}));
    // Same order as the ticks at 201 and 1; the zero tick has no label.
    EXPECT_EQ(labelTexts(plot, LabelAnchor::RightMiddle), (std::vector<std::string>{"-1", " 1"}));
    EXPECT_EQ(plot.labels[1].anchor, (PlotPoint{-3, 1}));
}

TEST(WavePlot, TimeTicksFollowTheDuration) {
    struct Case {
        int samples;
        int tickMs;
        std::vector<std::string> labels; // time labels, the unit last
    } cases[] = {
        {441, 1, {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", kUnit}}, // 10 ms
        {661,
         1,
         {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12", "13", "14",
          kUnit}},                                                                 // 15 ms
        {4410, 10, {"10", "20", "30", "40", "50", "60", "70", "80", "90", kUnit}}, // 100 ms
        {44100, 100, {"100", "200", "300", "400", "500", "600", "700", "800", "900", kUnit}}, // 1 s
        {88200, 100, {"100",  "200",  "300",  "400",  "500",  "600",  "700",
                      "800",  "900",  "1000", "1100", "1200", "1300", "1400",
                      "1500", "1600", "1700", "1800", "1900", kUnit}}, // 2 s
        {4 * 44100, 1000, {"1000", "2000", "3000", kUnit}},            // 4 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        const std::vector<int16_t> samples(static_cast<size_t>(c.samples), 0);
        const WavePlot plot = plotWave(samples.data(), c.samples, kFrame, kUnit);
        EXPECT_EQ(plot.tickMs, c.tickMs);
        std::vector<std::string> time = labelTexts(plot, LabelAnchor::TopCentre);
        // at(0) throws if the unit label is missing, rather than reading past the end.
        time.push_back(labelTexts(plot, LabelAnchor::TopRight).at(0));
        EXPECT_EQ(time, c.labels);
        // The unit stands at the axis's right end, below the ticks.
        EXPECT_EQ(plot.labels.back().anchor, (PlotPoint{400, 205}));
        // Ticks at 0 and every T ms: the first at the left edge, the last at the right end.
        EXPECT_EQ(plot.axes[5], (PlotLine{{0, 202}, {0, 205}}));
        EXPECT_EQ(plot.axes.back().from.x, 400);
        // Five lines for the axes and value ticks, then one tick per label, the unit's standing
        // for the right end, plus the tick at 0: for 10 ms, 5 + 10 + 1 = 16.
        EXPECT_EQ(plot.axes.size(), 5 + c.labels.size() + 1);
    }
}

TEST(WavePlot, SilentAndFullScaleChannels) {
    const std::vector<int16_t> silent(4410, 0);
    const WavePlot flat = plotWave(silent.data(), 4410, kFrame, kUnit);
    EXPECT_TRUE(std::all_of(flat.curve.begin(), flat.curve.end(),
                            [](const PlotPoint& p) { return p.y == 101; }));
    const std::vector<int16_t> click(4410, 32767);
    const WavePlot top = plotWave(click.data(), 4410, kFrame, kUnit);
    EXPECT_TRUE(std::all_of(top.curve.begin(), top.curve.end(),
                            [](const PlotPoint& p) { return p.y == 1; }));
}

TEST(WavePlot, LongSoundsArePlottedWholeAsColumnSpans) {
    // 3 s: alternating +1 / -1; each column spans the whole height.
    const int count = 3 * 44100;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    // About 330 samples fall in each of the 401 columns, so both signs occur in each.
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = i % 2 ? -32767 : 32767;
    const WavePlot plot = plotWave(samples.data(), count, kFrame, kUnit);
    ASSERT_EQ(plot.curve.size(), 2u * 401); // columns 0..400, highest then lowest
    EXPECT_EQ(plot.curve.front(), (PlotPoint{0, 1}));
    EXPECT_EQ(plot.curve[1], (PlotPoint{0, 201}));
    EXPECT_EQ(plot.curve.back(), (PlotPoint{400, 201}));
    // 2 s and one sample is beyond two seconds already.
    std::vector<int16_t> justOver(kPlotWholeSamples + 1, 0);
    EXPECT_EQ(waveTickMs(kPlotWholeSamples + 1, 44100), 1000);
    // A vertex per sample would make over 88,000 points; two per column stay near 800.
    EXPECT_LT(plotWave(justOver.data(), kPlotWholeSamples + 1, kFrame, kUnit).curve.size(), 1000u);
}

TEST(WavePlot, NothingToPlot) {
    const int16_t one = 0;
    const WavePlot empty = plotWave(&one, 0, kFrame, kUnit);
    EXPECT_TRUE(empty.curve.empty());
    EXPECT_TRUE(empty.axes.empty());
    // The margins take 40 by 30 pixels, more than this 20 by 20 frame has, so no area is left to
    // draw in.
    const WavePlot tiny = plotWave(&one, 1, Rect{0, 0, 20, 20}, kUnit);
    EXPECT_TRUE(tiny.curve.empty());
}

} // namespace
} // namespace vokarin
