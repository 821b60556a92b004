/*
 * Maps time to pixels and collects the boxes, texts and finding areas of a timeline picture. The
 * builder keeps its own copy of the view, converts times with it, and cuts boxes to the scene
 * before storing them. Painting order is the order of the calls, so a grid meant to lie beneath
 * other boxes must be added first. take() moves the scene out and therefore comes last.
 */
#include "runner/timeline_scene.h"

#include <algorithm>
#include <cmath>

namespace vokarin {
namespace {

constexpr int kAxisTickSpacing = 80; // about this many pixels between labelled ticks
constexpr int kGridSpacing = 4;      // no grid denser than this

} // namespace

int xOfTime(const TimelineView& view, double ms) {
    const double x = kLaneNameWidth + (ms - view.scrollMs) / view.msPerPixel;
    // Clamped before the cast, as converting a double outside int's range is undefined. floor
    // keeps pixels equally wide on both sides of 0, where a plain cast would round towards it.
    return static_cast<int>(std::floor(std::clamp(x, -1e6, 1e6)));
}

double timeAtX(const TimelineView& view, int x) {
    return view.scrollMs + (x - kLaneNameWidth) * view.msPerPixel;
}

TimelineView wholeSpanView(double fromMs, double toMs, int width, int height) {
    constexpr int kMargin = 8; // pixels left free at either end
    // For 800 pixels the plot is 800 - 120 - 16 = 664. A span of 1328 ms then gives 2 ms to a
    // pixel, and the start scrolls back by 16 ms, so the span runs from x 128 to 792.
    const int plot = std::max(width - kLaneNameWidth - 2 * kMargin, 1);
    const double span = std::max(toMs - fromMs, 1.0);
    TimelineView view{width, height, span / plot, 0};
    view.scrollMs = fromMs - kMargin * view.msPerPixel;
    return view;
}

int64_t roundTimeStep(double wanted) {
    // Tries 1, 2, 5, 10, 20, 50 and so on: 30 gives 50, and 1 or less gives 1.
    for (int64_t decade = 1;; decade *= 10)
        for (int64_t m : {1, 2, 5})
            if (static_cast<double>(m * decade) >= wanted)
                return m * decade;
}

SceneBuilder::SceneBuilder(const TimelineView& view, int height) : view_(view) {
    // Keeps the divisions by msPerPixel away from zero. The scene gets at least one plot column
    // and may be wider than the view, so the methods here cut to scene_.width.
    view_.msPerPixel = std::max(view_.msPerPixel, 1e-3);
    scene_.width = std::max(view.width, kLaneNameWidth + 1);
    scene_.height = height;
}

void SceneBuilder::timeBox(double fromMs, double toMs, int y, int h, Colour colour, int minWidth) {
    int left = xOfTime(view_, fromMs);
    // The minimum width counts from the uncut left edge, so a moment at x 300 fills 300 to 301,
    // while one just left of the plot is not pushed into it.
    int right = std::max(xOfTime(view_, toMs), left + minWidth);
    left = std::max(left, kLaneNameWidth);
    right = std::min(right, scene_.width);
    if (right > left)
        scene_.boxes.push_back({{left, y, right - left, h}, colour});
}

void SceneBuilder::box(const Rect& rect, Colour colour) {
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, scene_.width);
    const int bottom = std::min(rect.y + rect.height, scene_.height);
    if (right > left && bottom > top)
        scene_.boxes.push_back({{left, top, right - left, bottom - top}, colour});
}

void SceneBuilder::text(const Rect& box, std::string utf8, SceneAlign align, Colour colour) {
    scene_.texts.push_back({box, std::move(utf8), align, colour});
}

void SceneBuilder::findingArea(const Rect& rect, size_t finding) {
    scene_.findingAreas.push_back({rect, finding});
}

void SceneBuilder::timeAxis(int64_t unitMs) {
    // The step is chosen in whole units, so the labels divide evenly. At 10 ms to a pixel in
    // seconds, 80 * 10 / 1000 = 0.8 rounds up to 1, a tick every 1000 ms.
    const int64_t step =
        std::max(roundTimeStep(kAxisTickSpacing * view_.msPerPixel / unitMs), int64_t{1}) * unitMs;
    const double first = timeAtX(view_, kLaneNameWidth);
    const double last = timeAtX(view_, scene_.width);
    box({kLaneNameWidth, kAxisHeight - 1, scene_.width - kLaneNameWidth, 1}, kMarkColour);
    // Starts at the first multiple of the step inside the plot: from -16 with step 100, that is 0.
    for (int64_t t = static_cast<int64_t>(std::ceil(first / step)) * step; t <= last; t += step) {
        const int x = xOfTime(view_, static_cast<double>(t));
        box({x, kAxisHeight - 6, 1, 5}, kMarkColour);
        // Centred over its tick, or held inside the plot at either end.
        const int labelWidth = kAxisTickSpacing - 4;
        // The inner max keeps the upper bound from falling below the lower in a narrow scene,
        // which std::clamp does not allow.
        const int left = std::clamp(x - labelWidth / 2, kLaneNameWidth,
                                    std::max(kLaneNameWidth, scene_.width - labelWidth));
        // A label moved sideways is aligned towards its tick. The tick at x 120 wants its label at
        // 82, gets 120, and is set left.
        const SceneAlign align = left > x - labelWidth / 2   ? SceneAlign::Left
                                 : left < x - labelWidth / 2 ? SceneAlign::Right
                                                             : SceneAlign::Centre;
        text({left, 1, labelWidth, kAxisHeight - 7}, std::to_string(t / unitMs), align);
    }
}

void SceneBuilder::grid(int periodMs, int y, int h) {
    if (periodMs <= 0 || periodMs / view_.msPerPixel < kGridSpacing)
        return;
    const double first = timeAtX(view_, kLaneNameWidth);
    const double last = timeAtX(view_, scene_.width);
    for (int64_t t = static_cast<int64_t>(std::ceil(first / periodMs)) * periodMs; t <= last;
         t += periodMs)
        timeBox(static_cast<double>(t), static_cast<double>(t), y, h, kGridColour);
}

} // namespace vokarin
