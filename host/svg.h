// Pictures of exchange data: every entity of one or more TJGdata drawn into
// one SVG, y up, scaled to fit. The first source is drawn in grey (the
// drawing as it was), the later ones in their own colours (what was added).
#pragma once

#include <optional>
#include <string>
#include <vector>

class TJGdata;

struct TSvgSource {
    const TJGdata* data = nullptr;
    std::string name;  // shown in the picture's title, UTF-8
};

// The largest picture, in pixels; the drawing's proportions are kept.
inline constexpr int kSvgMaxWidth = 1200;
inline constexpr int kSvgMaxHeight = 900;

// With a reference distance, the exact offset at that distance of every
// circle, arc and ellipse of the first source is drawn dashed on top.
std::string RenderSvg(const std::vector<TSvgSource>& sources,
                      std::optional<double> reference = std::nullopt);
