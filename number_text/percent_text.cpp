#include "percent_text.h"

#include <cmath>
#include <cstdio>

std::size_t format_percent_rounded_up(double fraction, char* text) {
  // The figures printed are whole numbers of tenths or of a power of ten,
  // so printf's rounding of them to as many decimals is exact on every C
  // library.
  const double percent = fraction * 100.0;
  int written = 0;
  if (percent >= 1e6) {
    double mantissa = percent;
    int exponent = 0;
    for (; mantissa >= 10.0; ++exponent) {
      mantissa /= 10.0;
    }
    const double tenths = std::ceil(mantissa * 10.0);
    const bool carried = tenths >= 100.0;
    written = std::snprintf(text, kPercentTextMax + 1, "%.1fe+%02d", carried ? 1.0 : tenths / 10.0,
                            exponent + (carried ? 1 : 0));
  } else {
    int decimals = 0;
    double scale = 1.0;
    while (percent * scale < 10.0 && decimals < 13) {
      ++decimals;
      scale *= 10.0;
    }
    written = std::snprintf(text, kPercentTextMax + 1, "%.*f", decimals,
                            std::ceil(percent * scale) / scale);
  }
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}
