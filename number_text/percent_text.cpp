// The rounded-up percentages of the warnings.
#include "percent_text.h"

#include <cmath>
#include <cstdio>

PercentFigure percent_rounded_up(double fraction) {
  double scaled = fraction * 100.0;
  int exponent = 1;
  for (; scaled >= 100.0; scaled /= 10.0) {
    ++exponent;
  }
  for (; scaled < 10.0; scaled *= 10.0) {
    --exponent;
  }
  const int digits = static_cast<int>(std::ceil(scaled));
  return digits == 100 ? PercentFigure{10, exponent + 1} : PercentFigure{digits, exponent};
}

std::size_t format_percent(PercentFigure figure, char* text) {
  // The figures printed are whole numbers of a power of ten, so printf's
  // rounding of them to as many decimals is exact on every C library.
  const int digits = figure.digits;
  const int exponent = figure.exponent;
  int written = 0;
  if (exponent >= 2) {
    written =
        std::snprintf(text, kPercentTextMax + 1, "%d.%de+%02d", digits / 10, digits % 10, exponent);
  } else {
    const int decimals = 1 - exponent;
    double unit = 1.0;
    for (int i = 0; i < decimals; ++i) {
      unit *= 10.0;
    }
    written = std::snprintf(text, kPercentTextMax + 1, "%.*f", decimals, digits / unit);
  }
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}
