/*
 * Builds the SVG text for a timeline and writes it to a file. WritePlot checks the timeline with
 * CanPlot, then PlotSvg pulls out columns as value lists, derives the income curve and lays out
 * four stacked panels. The Plot helper turns seconds and values into coordinates and appends
 * elements to one string that PlotSvg also appends to directly, so the order of calls is the
 * painting order. A panel's frame is a filled rectangle and must therefore come before its lines
 * and ticks.
 */
#include "app/PlotWriter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace app {

namespace {

// Each column that PlotSvg looks up by name is listed here, so its index is valid once CanPlot has
// succeeded. A new series needs its column added.
constexpr std::array<const char*, 7> kNeeded = {"seconds", "money", "hospital_size", "price",
                                                "speed", "xp_level", "paid_by_patients"};
constexpr double kWidth = 960, kLeft = 90, kRight = 30;
constexpr double kPlotWidth = kWidth - kLeft - kRight;

struct Panel {
  double top, height;
};

// Works character by character in one pass, so the ampersand of an inserted entity is not escaped
// again: 'a<b' becomes 'a&lt;b'.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A round step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts`.
double NiceStep(double span, int parts) {
  // An empty span would send log10 to minus infinity. Otherwise, a span of 950 in 4 parts gives
  // raw 237.5 and power 100; 100 and 200 are too small, so the step is 500. Rounding up means
  // there may be fewer parts than asked for, not more.
  if (span <= 0) return 1;
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  // Reached only if rounding in log10 or pow leaves even ten times the power below raw.
  return 10 * power;
}

// Shortens axis labels: 2500000 becomes '2.5M', 15000 becomes '15k', and 9000 stays '9000'.
std::string Number(double v) {
  if (std::fabs(v) >= 1e6) return fmt::format("{:g}M", v / 1e6);
  if (std::fabs(v) >= 1e4) return fmt::format("{:g}k", v / 1e3);
  return fmt::format("{:g}", v);
}

class Plot {
 public:
  // Keeps a reference, so the timeline must outlive the plot. The time span is at least one
  // second, which keeps the division in X from being by zero for a run that ends at 0.
  Plot(const Timeline& t, double endSeconds) : t_(t), end_(std::max(endSeconds, 1.0)) {}

  double X(double seconds) const { return kLeft + kPlotWidth * seconds / end_; }

  void Frame(const Panel& p, const std::string& label, double yMax) {
    svg_ += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#fafafa\" stroke=\"#999\"/>\n",
                        kLeft, p.top, kPlotWidth, p.height);
    svg_ += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"14\" font-weight=\"bold\">{}</text>\n", kLeft,
                        p.top - 6, Escape(label));
    // A yMax of 0 asks for a bare frame without grid or labels, as the tick panels do.
    if (yMax > 0) {
      const double step = NiceStep(yMax, 4);
      // The small tolerance keeps the top grid line when the repeated additions end slightly above
      // yMax.
      for (double v = 0; v <= yMax * 1.0001; v += step) {
        // SVG y grows downwards, so a value is measured up from the panel's lower edge: 0 lies at
        // the bottom and yMax at the top.
        const double y = p.top + p.height - p.height * v / yMax;
        svg_ += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#e0e0e0\"/>\n", kLeft, y,
                            kLeft + kPlotWidth, y);
        svg_ += fmt::format("<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\">{}</text>\n", kLeft - 6,
                            y + 4, Number(v));
      }
    }
  }

  void TimeAxis(double bottom) {
    const double stepMinutes = NiceStep(end_ / 60, 8);
    for (double m = 0; m * 60 <= end_ * 1.0001; m += stepMinutes)
      svg_ += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" text-anchor=\"middle\">{:g}</text>\n",
                          X(m * 60), bottom + 16, m);
    svg_ += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"12\" text-anchor=\"middle\">game time (minutes)</text>\n",
                        kLeft + kPlotWidth / 2, bottom + 34);
  }

  void Line(const char* series, const std::vector<double>& values, const Panel& p, double yMax, const char* colour) {
    std::string points;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // yMax must be positive here, which MaxOf guarantees. Clamping keeps the curve inside its
      // panel, so a negative balance runs along the bottom edge.
      const double y = p.top + p.height - p.height * std::clamp(values[i] / yMax, 0.0, 1.0);
      points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", X(Seconds(i)), y);
    }
    svg_ += fmt::format("<g class=\"series\" data-series=\"{}\"><polyline fill=\"none\" stroke=\"{}\" "
                        "stroke-width=\"1.5\" points=\"{}\"/></g>\n", series, colour, points);
  }

  // One tick for every level a column gained since the row before.
  void Ticks(const char* series, int column, double top, double height, const char* colour) {
    svg_ += fmt::format("<g class=\"series\" data-series=\"{}\" stroke=\"{}\" stroke-width=\"1.5\">", series, colour);
    for (std::size_t i = 1; i < t_.rows.size(); ++i) {
      // A column that falls or stays level gives a gain of 0 or less, and the loop below then
      // draws nothing.
      const int gained = static_cast<int>(t_.rows[i][column] - t_.rows[i - 1][column]);
      for (int k = 0; k < gained; ++k) {
        // Several levels gained in one row would coincide, so each further tick moves left by one
        // stroke width: a gain of 3 at x 200 draws at 200, 198.5 and 197.
        const double x = X(Seconds(i)) - 1.5 * k;
        svg_ += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\"/>", x, top, x, top + height);
      }
    }
    svg_ += "</g>\n";
  }

  double Seconds(std::size_t row) const { return t_.rows[row][0]; }
  std::string& svg() { return svg_; }

 private:
  const Timeline& t_;
  double end_;
  std::string svg_;
};

std::vector<double> ColumnValues(const Timeline& t, const char* name) {
  // The column must exist, since the index is used unchecked on each row; callers rely on CanPlot
  // for that.
  const int c = t.Column(name);
  std::vector<double> v;
  for (const auto& row : t.rows) v.push_back(row[c]);
  return v;
}

// Money paid by patients per minute over the last minute (or since the start).
std::vector<double> IncomePerMinute(const Timeline& t) {
  const std::vector<double> seconds = ColumnValues(t, "seconds"), paid = ColumnValues(t, "paid_by_patients");
  std::vector<double> income(paid.size(), 0);
  // Start of the averaging window. It only moves forward, to the latest row at least 60 seconds
  // before row i, and stays at row 0 until there is one. With rows every 10 seconds, the row at 90
  // is measured from the one at 30; with coarser rows the window can be longer than a minute.
  std::size_t from = 0;
  for (std::size_t i = 1; i < paid.size(); ++i) {
    while (from + 1 < i && seconds[i] - seconds[from + 1] >= 60) ++from;
    const double span = seconds[i] - seconds[from];
    // Scales the payment to a full minute, so 50 paid over the first 30 seconds counts as 100. Two
    // rows with the same time give 0 instead of a division by zero.
    income[i] = span > 0 ? (paid[i] - paid[from]) * 60 / span : 0;
  }
  return income;
}

// Gives 1 when no value is above zero, so the result can be used as a divisor and as the top of an
// axis.
double MaxOf(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, x);
  return m > 0 ? m : 1;
}

}  // namespace

bool CanPlot(const Timeline& timeline, std::string& error) {
  for (const char* name : kNeeded)
    if (timeline.Column(name) < 0) {
      error = fmt::format("the timeline has no column '{}' (written by 'hospital sim --timeline')", name);
      return false;
    }
  if (timeline.rows.empty()) {
    error = "the timeline has no rows";
    return false;
  }
  return true;
}

std::string PlotSvg(const Timeline& t, const std::string& title) {
  const Panel money{60, 170}, income{280, 170}, purchases{500, 90}, levels{640, 50};
  const double bottom = levels.top + levels.height;
  const double height = bottom + 50;
  // The last row's time sets the length of the time axis; back() needs at least one row, so
  // callers must have passed CanPlot first.
  Plot plot(t, t.rows.back()[0]);
  std::string& svg = plot.svg();
  svg += fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\" "
                     "font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
                     kWidth, height, kWidth, height);
  svg += fmt::format("<text x=\"{}\" y=\"28\" font-size=\"18\" font-weight=\"bold\">{}</text>\n", kLeft, Escape(title));

  const std::vector<double> balance = ColumnValues(t, "money");
  plot.Frame(money, "money", MaxOf(balance));
  plot.Line("money", balance, money, MaxOf(balance), "#1f6fb4");

  const std::vector<double> perMinute = IncomePerMinute(t);
  plot.Frame(income, "income per minute (patients' payments)", MaxOf(perMinute));
  plot.Line("income", perMinute, income, MaxOf(perMinute), "#2e9e44");

  plot.Frame(purchases, "purchases", 0);
  const std::array<std::pair<const char*, const char*>, 3> tracks = {
      {{"hospital_size", "#7b3fb5"}, {"price", "#2e9e44"}, {"speed", "#e07b00"}}};
  // Each track gets a lane 30 high, and its ticks are 22 high, leaving a gap of 4 above and below.
  const double lane = purchases.height / 3;
  for (std::size_t k = 0; k < tracks.size(); ++k) {
    const double top = purchases.top + lane * static_cast<double>(k);
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"end\" fill=\"{}\">{}</text>\n",
                       kLeft - 6, top + lane / 2 + 4, tracks[k].second, tracks[k].first);
    plot.Ticks(fmt::format("purchases-{}", tracks[k].first).c_str(), t.Column(tracks[k].first), top + 4, lane - 8,
               tracks[k].second);
  }

  plot.Frame(levels, "level-ups", 0);
  plot.Ticks("level-ups", t.Column("xp_level"), levels.top + 4, levels.height - 8, "#c0392b");
  plot.TimeAxis(bottom);
  svg += "</svg>\n";
  return svg;
}

bool WritePlot(const std::string& path, const Timeline& timeline, const std::string& title, std::string& error) {
  // Checked before the file is opened, because opening truncates: an unusable timeline leaves an
  // existing picture as it was.
  if (!CanPlot(timeline, error)) return false;
  std::ofstream out(path);
  out << PlotSvg(timeline, title);
  // Closing flushes the buffered text, so a failure such as a full disk shows up in the stream
  // state tested next.
  out.close();
  if (!out) {
    error = fmt::format("cannot write the plot {}: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace app
