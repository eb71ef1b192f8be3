#pragma once

#include "WindowPanel.h"
#include "look/CustomLookAndFeel.h"
#include "look/ScopeComponent.h"
#include "processor/EditorBridge.h"

#include <vector>

// The wave display and, along its bottom edge, the readouts of the latest
// block: frequency, note, level, pitch in cents and polarity.
class ReadoutPanel : public WindowPanel
{
public:
    explicit ReadoutPanel (CustomLookAndFeel&);
    ~ReadoutPanel() override;

    // Takes what the blocks published since the last frame: the samples for
    // the wave display and the latest readouts, whose texts change only when
    // their values do.
    void readPublished (EditorBridge&);

    // Where the wave display sits in the design.
    juce::Rectangle<int> getScopeArea() const { return scope.getBounds() + getDesignArea().getPosition(); }

    void resized() override;

    ScopeComponent scope;
    juce::Label frequencyValue, frequencyCaption, noteValue, noteCaption, rmsValue, rmsCaption;
    juce::Label centsValue, centsCaption, polarityValue, polarityCaption;

private:
    // The readouts' texts for these values.
    void showReadouts (const EditorBridge::Readouts&);

    std::vector<float> publishedSamples = std::vector<float> (4096);

    JUCE_DECLARE_NON_COPYABLE (ReadoutPanel)
};
