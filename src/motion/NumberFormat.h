#pragma once
// Whole numbers written with a small set of number formats: "D" or "D<n>" (at least n digits,
// zero-padded) and digit patterns of '0' and '#' ("000" pads to three digits). Anything else
// writes the plain decimal form.
#include <string>
#include <string_view>

std::string FormatWholeNumber(int value, std::string_view format);
