/*
 * Keeps the four envelope values plus a fixed half-second hold and turns them into a filled
 * outline. setADSR clamps and stores the values, and repaints only on a change. getCorners maps
 * the running sums of the stage times onto the plot width, and paint builds the outline and the
 * corner markers from those corners. The plot keeps a 10-pixel margin on every side.
 */
#include "EnvelopeVisualizerComponent.h"

namespace
{
constexpr float margin = 10.0f;
}

// Repaints only when the picture changes: the window sets the values again
// whenever the controls follow their parameters.
void EnvelopeVisualizerComponent::setADSR (float attack, float decay, float sustain, float release)
{
    // Times are held at 1 ms or more, so totalSeconds stays above zero and every stage keeps some
    // width; sustain is clamped to 0 to 1.
    const auto newAttack = attack > 0.001f ? attack : 0.001f;
    const auto newDecay = decay > 0.001f ? decay : 0.001f;
    const auto newSustain = juce::jlimit (0.0f, 1.0f, sustain);
    const auto newRelease = juce::jmax (release, 0.001f);

    if (newAttack == attackSeconds && newDecay == decaySeconds && newSustain == sustainLevel && newRelease == releaseSeconds)
        return;

    attackSeconds = newAttack;
    decaySeconds = newDecay;
    sustainLevel = newSustain;
    releaseSeconds = newRelease;
    holdSeconds = 0.5f;
    totalSeconds = attackSeconds + decaySeconds + 0.5f + releaseSeconds;
    repaint();
}

// The full plot width stands for the total time; the corners are kept in
// order and inside the plot.
EnvelopeVisualizerComponent::Corners EnvelopeVisualizerComponent::getCorners() const
{
    const auto plotWidth = juce::jmax (static_cast<float> (getWidth()) - 2.0f * margin, 0.0f);
    const auto plotHeight = juce::jmax (static_cast<float> (getHeight()) - 2.0f * margin, 0.0f);
    const auto right = plotWidth + margin;

    // Take the defaults, 0.01 attack, 0.2 decay, 0.5 hold and 0.3 release over 1.01 s, in a
    // 220-pixel-wide component with a 200-pixel plot. They give attackX of about 12, decayX of
    // about 51.6 and plateauX of about 150.6.
    const auto attackX = margin + plotWidth * attackSeconds / totalSeconds;
    const auto decayX = margin + plotWidth * (attackSeconds + decaySeconds) / totalSeconds;
    const auto plateauX = margin + plotWidth * (attackSeconds + decaySeconds + holdSeconds) / totalSeconds;

    const auto a = juce::jlimit (margin, right, attackX);
    const auto d = juce::jlimit (a, right, decayX);
    const auto s = juce::jlimit (d, right, plateauX);
    // Sustain height: level 1 puts the plateau on the top margin, level 0 on the bottom margin.
    return { a, d, s, margin + (1.0f - sustainLevel) * plotHeight };
}

void EnvelopeVisualizerComponent::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    juce::Path clip;
    clip.addRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);
    g.reduceClipRegion (clip);

    const auto plotWidth = juce::jmax (w - 2.0f * margin, 0.0f);
    const auto plotHeight = juce::jmax (h - 2.0f * margin, 0.0f);

    // Nothing is drawn when the component is 20 pixels or less in either direction.
    if (plotWidth <= 0.0f || plotHeight <= 0.0f || totalSeconds <= 0.0f)
        return;

    const auto left = margin, top = margin, right = plotWidth + margin, bottom = plotHeight + margin;
    const auto [a, d, s, sustainY] = getCorners();

    juce::Path envelope;
    envelope.startNewSubPath (left, bottom);
    envelope.lineTo (a, top);
    envelope.lineTo (d, sustainY);
    envelope.lineTo (s, sustainY);
    envelope.lineTo (right, bottom);

    // A copy of the outline, closed along the bottom edge for the gradient fill; the open original
    // is what gets stroked.
    auto area = envelope;
    area.lineTo (right, bottom);
    area.lineTo (left, bottom);
    area.closeSubPath();

    const auto midX = plotWidth * 0.5f + margin;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x6600a8ff), midX, top, juce::Colour (0x0d000000), midX, bottom, false));
    g.fillPath (area);

    g.setColour (juce::Colour (0xffb2e5ff));
    g.strokePath (envelope, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    g.setColour (juce::Colour (0x8000a8ff));

    // Markers are drawn only for corners strictly inside the plot and past the previous corner, so
    // corners that coincide are not drawn twice.
    if (a > left && a < right)
        g.drawLine (a, top, a, bottom, 1.0f);

    if (d > a && d < right)
        g.drawLine (d, sustainY, d, bottom, 1.0f);

    if (s > d && s < right)
        g.drawLine (s, sustainY, s, bottom, 1.0f);
}
