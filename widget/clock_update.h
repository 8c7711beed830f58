// The clock update: the time, the seconds and the date block of the three labels, from the
// runtime's clock and the lunar unit of the start window.
#pragma once

namespace widget {

// Event 0 of the timer 时钟1, and called once by OnStartWindowCreated. Reads now once and writes
// the captions of 标签_time (HH:MM), 标签_time1 (SS) and 标签_day (lunar month and day names, an
// empty line, then "周", the weekday numeral, " ", MM, "-", DD and a line break). The lunar names
// are those of now's day: when the lunar unit 农历月历1 is on another day, it is first moved to
// now through its date property. Every text it makes or receives is freed before it returns.
void UpdateClock();

// The Chinese numeral for a weekday number text "1" (Sunday) .. "7" (Saturday): a constant text
// of the program, never to be freed; "空" for any other text.
const char* WeekdayNumeral(const char* weekday);

}  // namespace widget
