/*
 * Draws a bar in barColour. While running, a segment with faded edges sweeps back and forth across
 * it, moved two pixels by a timer tick about every 16 ms. The timer runs only while the bar has a
 * non-empty size, and resized starts or stops it as the size changes.
 */
#include "AnimatedBar.h"

namespace
{
constexpr int tickMilliseconds = 16;
}

void AnimatedBar::startAnimation()
{
    if (running)
        return;

    running = true;
    // Starts at the right end, moving left.
    segmentPosition = static_cast<float> (getWidth()) - segmentLength;
    direction = -1;

    // A bar of zero size is marked running, but its timer waits for resized to give it a size.
    if (getWidth() > 0 && getHeight() > 0)
        startTimer (tickMilliseconds);

    repaint();
}

void AnimatedBar::stopAnimation()
{
    if (! running)
        return;

    running = false;
    stopTimer();
    repaint();
}

// A solid core with a fade of 0.6 of its length on each side.
void AnimatedBar::paint (juce::Graphics& g)
{
    g.fillAll (barColour);

    if (! running || getWidth() <= 0 || getHeight() <= 0)
        return;

    // With a segmentLength of 40 the glow is 24 and the span is 88. The solid colour then runs
    // from 24/88 ≈ 0.27 to 64/88 ≈ 0.73 of the gradient.
    const auto glow = 0.6f * segmentLength;
    const auto x1 = segmentPosition - glow;
    const auto x2 = segmentPosition + segmentLength + glow;
    const auto yMid = 0.5f * static_cast<float> (getHeight());

    juce::ColourGradient gradient (barColour.withAlpha (0.0f), x1, yMid, barColour.withAlpha (0.0f), x2, yMid, false);
    const auto total = segmentLength + 2.0f * glow;

    if (total > 0.0f)
    {
        const auto p1 = juce::jlimit (0.0f, 1.0f, glow / total);
        const auto p2 = juce::jlimit (p1, 1.0f, (segmentLength + glow) / total);
        gradient.addColour (p1, segmentColour);
        gradient.addColour (p2, segmentColour);
    }

    g.setGradientFill (gradient);
    g.fillRect (juce::Rectangle<float> (x1, 0.0f, x2 - x1, static_cast<float> (getHeight())).getIntersection (getLocalBounds().toFloat()));
}

// Two pixels per tick, turning at each end.
void AnimatedBar::timerCallback()
{
    const auto width = static_cast<float> (getWidth());

    if (! running || width <= 0.0f || segmentLength <= 0.0f)
        return;

    segmentPosition += 2.0f * static_cast<float> (direction);

    // Clamped at each end before turning: with width 420 and segment 40, the rightward run turns
    // at position 380.
    if (direction == -1 && segmentPosition <= 0.0f)
    {
        segmentPosition = 0.0f;
        direction = 1;
    }
    else if (direction == 1 && segmentPosition + segmentLength >= width)
    {
        direction = -1;
        segmentPosition = width - segmentLength;
    }

    repaint();
}

void AnimatedBar::resized()
{
    const auto width = static_cast<float> (getWidth());

    if (running)
    {
        // After a shrink, the segment is pulled back inside the new width, and never past the left
        // edge.
        if (segmentPosition + segmentLength > width)
            segmentPosition = width - segmentLength;

        if (segmentPosition < 0.0f)
            segmentPosition = 0.0f;
    }

    if (getWidth() <= 0 || getHeight() <= 0)
    {
        if (isTimerRunning())
            stopTimer();
    }
    else if (running && ! isTimerRunning())
    {
        startTimer (tickMilliseconds);
    }
}
