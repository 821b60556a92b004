// The timeline pictures as data: filled boxes and lines of text on a white
// page, in pixels, with the areas that name a timing finding. The trial
// timeline and the sequence strip build one; the editor paints it with
// QPainter, vokarin-tool with the stimulus compositor, so both show the
// same picture.
#pragma once

#include "devices/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

struct SceneBox {
    Rect rect;
    Colour colour;
};

enum class SceneAlign { Left, Centre, Right };

struct SceneText {
    Rect box;         // the text is cut to it
    std::string text; // UTF-8
    SceneAlign align = SceneAlign::Left;
    Colour colour = kBlack;
};

// Where the pointer names finding `finding` (an index into the findings the
// scene was built with).
struct SceneFindingArea {
    Rect rect;
    size_t finding = 0;
};

struct TimelineScene {
    int width = 0;
    int height = 0;
    std::vector<SceneBox> boxes;  // painted in order, over white
    std::vector<SceneText> texts; // painted after the boxes
    std::vector<SceneFindingArea> findingAreas;
};

// What part of the time axis a picture shows: `msPerPixel` ms to a pixel,
// `scrollMs` at the left edge of the plot (right of the lane names).
struct TimelineView {
    int width = 800;
    int height = 300;
    double msPerPixel = 1.0;
    double scrollMs = 0.0;
};

constexpr int kLaneNameWidth = 120; // the names' column, left of the plot
constexpr int kAxisHeight = 22;     // the time axis along the top
constexpr int kLaneHeight = 18;     // one lane or event row

constexpr Colour kVisualColour{40, 90, 210};  // pictures and texts
constexpr Colour kSoundColour{30, 150, 60};   // sounds and tones
constexpr Colour kImpulseColour{230, 140, 0}; // test-signal impulses
constexpr Colour kOtherColour{130, 130, 130}; // anything else
constexpr Colour kFindingColour{220, 0, 0};   // what cannot be done in time
constexpr Colour kGridColour{220, 220, 220};  // frames, axis ticks beneath
constexpr Colour kMarkColour{0, 0, 0};        // event ticks, trial start and end
constexpr Colour kCodeColour{140, 40, 160};   // codes and their values

// The x of time `ms` in the view (may lie outside the picture), and back.
int xOfTime(const TimelineView& view, double ms);
double timeAtX(const TimelineView& view, int x);

// The view of `width` × `height` that shows fromMs..toMs whole.
TimelineView wholeSpanView(double fromMs, double toMs, int width, int height);

// The round step (1, 2 or 5 times a power of ten) of at least `wanted`.
int64_t roundTimeStep(double wanted);

// Builds a scene of the view's size: boxes cut to the plot (right of the
// names' column), the time axis with round ticks labelled in ms (or, with
// `unitMs` 1000, in s).
class SceneBuilder {
  public:
    SceneBuilder(const TimelineView& view, int height);

    // A box over times from..to (ms) in rows y..y+h; at least `minWidth`
    // pixels wide, cut to the plot; nothing when wholly outside it.
    void timeBox(double fromMs, double toMs, int y, int h, Colour colour, int minWidth = 1);
    // A box in pixels, cut to the whole picture.
    void box(const Rect& rect, Colour colour);
    void text(const Rect& box, std::string utf8, SceneAlign align, Colour colour = kBlack);
    void findingArea(const Rect& rect, size_t finding);
    void timeAxis(int64_t unitMs);
    // Thin lines every `periodMs` from time 0 (both ways) in rows y..y+h, when they are
    // at least 4 pixels apart.
    void grid(int periodMs, int y, int h);
    const TimelineView& view() const { return view_; }
    TimelineScene take() { return std::move(scene_); }

  private:
    TimelineView view_;
    TimelineScene scene_;
};

} // namespace vokarin
