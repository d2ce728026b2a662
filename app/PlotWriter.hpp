#pragma once
// Draws a sim timeline as an SVG picture that any browser shows: money, income per
// minute, the purchases of each track as ticks, and the level-ups, over game time.
// Each figure is one <g class="series" data-series="..."> group.
#include <string>

#include "app/Timeline.hpp"

namespace app {

// The columns a plot needs; false with `error` naming the first one missing.
bool CanPlot(const Timeline& timeline, std::string& error);
std::string PlotSvg(const Timeline& timeline, const std::string& title);
bool WritePlot(const std::string& path, const Timeline& timeline, const std::string& title, std::string& error);

}  // namespace app
