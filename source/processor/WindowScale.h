#pragma once

#include <juce_core/juce_core.h>

// The window's size in percent, as projects and this machine's settings keep it.
namespace WindowScale
{
constexpr int smallest = 75;
constexpr int largest = 200;

// A size in percent within the window's limits; anything else is 100.
inline int usable (double percent)
{
    return std::isfinite (percent) && percent >= smallest && percent <= largest ? juce::roundToInt (percent) : 100;
}
} // namespace WindowScale
