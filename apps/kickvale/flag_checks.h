// Checks of the program's flag values, run on the text before it is
// converted, so that nothing the converter would let through (NaN and
// infinities pass every "at least" and "at most" comparison; a number too
// large for its type is saturated) reaches the game. Every refusal names
// its range in plain numbers: "--bot: nan is not a number from 0 to 1".
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace kv::flag_checks {

// A finite number from `lowest` to `highest` (decimal or exponent form).
CLI::Validator NumberIn(double lowest, double highest);

// A whole number from `lowest` to `highest`, in digits.
CLI::Validator WholeNumberIn(long long lowest, long long highest);

// Any text but the empty one; `what` says what was expected ("a file name").
CLI::Validator NotEmpty(const std::string& what);

}  // namespace kv::flag_checks
