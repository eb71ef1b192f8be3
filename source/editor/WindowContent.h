#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's 1200 x 730 design: every control lives in here, and the window
// shows it through a scale transform, so the whole picture scales as one.
// Above 100 % the background is drawn from its twice-as-large rendering.
class WindowContent : public juce::Component
{
public:
    static constexpr int designWidth = 1200;
    static constexpr int designHeight = 730;

    WindowContent();

    void setScale (float newScale);
    float getScale() const noexcept { return scale; }

    // The artwork behind this area at the current scale, as the picture to draw there.
    juce::Image backgroundFor (juce::Rectangle<int> area) const;

    void paint (juce::Graphics&) override;

private:
    const juce::Image& currentBackground() const noexcept;

    juce::Image background, largeBackground;
    float scale = 1.0f;
};
