#include "ui/RaceTimeText.h"

#include <cmath>

#include "ui/Texts.h"

namespace ui {

std::string FormatRaceTime(std::string_view secondsKey, std::string_view minutesKey,
                           float seconds) {
  if (!(seconds > 0.0f)) seconds = 0.0f;
  // Tenths, rounded once so that 59.96 s reads 1:00.0 rather than 60.0 s.
  const long tenths = std::lround(seconds * 10.0f);
  const long minutes = tenths / 600;
  const long rest = tenths % 600;
  if (minutes == 0) return Texts::Format(secondsKey, rest / 10, rest % 10);
  return Texts::Format(minutesKey, minutes, rest / 10, rest % 10);
}

}  // namespace ui
