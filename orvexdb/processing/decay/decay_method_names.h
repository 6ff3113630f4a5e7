#pragma once
// The names of the decay detrend and telluric base methods, by method number, as the
// repeat details show them and the start-up copies them into the program's tables.
#include <array>
#include <string_view>

namespace orvex::processing {

inline constexpr std::array<std::string_view, 9> kDetrendMethodNames{
    "Baseline Average",
    "End of Off-time",
    "Middle and End of Off-time",
    "End of Off-time plus decay",
    "Middle and End of Off-time plus decay",
    "End of Off-time plus variable decay",
    "Middle and End plus variable decay",
    "End of off-time spline",
    "Middle and End of off-time spline"};

inline constexpr std::array<std::string_view, 5> kTelluricMethodNames{
    "Constant off-time base", "Linear off-time base", "Linear off-time decay", "Spline Base",
    "Zero off-time base"};

}  // namespace orvex::processing
