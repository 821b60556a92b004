// A timeline scene drawn with the stimulus compositor and its fonts, and
// written as PNG: the picture vokarin-tool gives of a trial or a sequence,
// the same as the editor paints.
#pragma once

#include "devices/bitmap.h"
#include "runner/timeline_scene.h"

#include <filesystem>

namespace vokarin {

// The picture; the texts are left out when no font can be opened.
Bitmap drawTimelineScene(const TimelineScene& scene);

// False when the file cannot be written.
bool writeTimelinePng(const TimelineScene& scene, const std::filesystem::path& path);

} // namespace vokarin
