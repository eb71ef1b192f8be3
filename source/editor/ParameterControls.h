#pragma once

#include "WindowPanel.h"
#include "look/BarSlider.h"
#include "processor/BrumoraAudioProcessor.h"

// The window's controls of the parameter table: each shows its parameter,
// with the caption, the title, the description and the tooltip the table
// gives it. The attachment is declared last so that it goes before its
// control.
struct Knob
{
    BarSlider slider;
    juce::Label caption;
    juce::AudioParameterFloat* parameter = nullptr;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    // A vertical bar in `owner`, bound to the parameter `id`.
    void attach (juce::Component& owner, BrumoraAudioProcessor&, const char* id);

    // A value window: its text is the value with its unit, signed; dragging
    // up or down, the mouse wheel or the arrow keys move it a step at a
    // time, and a double-click returns it to 0.
    void attachTuning (juce::Component& owner, BrumoraAudioProcessor&, const char* id, const juce::String& unit);

    // The parameter's value, without notifications.
    void show();
};

struct Choice
{
    juce::ComboBox box;
    juce::Label caption;
    juce::AudioParameterChoice* parameter = nullptr;
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    void attach (juce::Component& owner, BrumoraAudioProcessor&, const char* id);
    void show();
};

// Where a bar and its caption sit in the design.
struct KnobPlacement
{
    Knob& knob;
    juce::Rectangle<int> slider, caption;
};

void placeKnobs (WindowPanel&, std::initializer_list<KnobPlacement>);

// A section's title in the light panels.
void addSectionTitle (juce::Component& owner, juce::Label& title, const juce::String& text);
