// The core library's commands 1..9, in the LibraryCommand shape. Commands 0 (window outline from
// a picture) and 10 (window handle of a unit) need windows; the GUI layer registers them with
// RegisterCommand, as it does command 0 of the application-interface library (window opacity).
#pragma once

#include <cstdint>

#include "abi/values.h"
#include "platform/ole_date.h"

namespace runtime {

// Core command numbers.
inline constexpr std::int32_t kSetWindowShapeFromPicture = 0;
inline constexpr std::int32_t kCurrentDateTime = 1;
inline constexpr std::int32_t kDayOfWeek = 2;
inline constexpr std::int32_t kToText = 3;
inline constexpr std::int32_t kMonthOf = 4;
inline constexpr std::int32_t kTextLength = 5;
inline constexpr std::int32_t kDayOf = 6;
inline constexpr std::int32_t kHourOf = 7;
inline constexpr std::int32_t kMinuteOf = 8;
inline constexpr std::int32_t kSecondOf = 9;
inline constexpr std::int32_t kWindowHandleOf = 10;
// Application-interface library.
inline constexpr std::int32_t kSetWindowTransparency = 0;

// No arguments: the current local date and time as a DATE, to the whole second, from the
// program's local clock.
void CurrentDateTime(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
// One date-time: int 1 (Sunday) .. 7 (Saturday).
void DayOfWeek(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
// One number: a new text with it in decimal (an int without leading zeros, a minus sign for a
// negative one; a float or double in its shortest exact form); a text argument is copied.
void ToText(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
// One date-time: int month 1..12.
void MonthOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
// One text: int, its length in bytes (0 for an absent text).
void TextLength(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
// One date-time: int day of the month 1..31, hour 0..23, minute 0..59, second 0..59.
void DayOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
void HourOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
void MinuteOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
void SecondOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);
// A missing argument, an argument of the wrong type or a date-time outside 100..9999 is a
// runtime error.

// Registers core commands 1..9 (done by RuntimeInit; repeated calls change nothing).
void RegisterCoreCommands();

}  // namespace runtime
