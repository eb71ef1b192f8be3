/*
 * Binds window controls to the processor's parameters by their table ID. Knob and Choice each
 * style their control, take the caption and texts from ParameterTable and make a JUCE parameter
 * attachment, which then keeps control and parameter in step. attachTuning reuses attach and turns
 * the bar into a stepped value field. Their show methods set a control from its parameter without
 * notifying anything, and placeKnobs and addSectionTitle lay out and style panel parts.
 */
#include "ParameterControls.h"

#include "ControlTexts.h"
#include "WindowColours.h"
#include "processor/ParameterTable.h"

using namespace WindowColours;

// Every caption is dark grey: the look's own light label colour would vanish
// on the light panels.
void Knob::attach (juce::Component& owner, BrumoraAudioProcessor& processor, const char* id)
{
    // The ID must be in the table: the result of find is used without a check.
    const auto& entry = *ParameterTable::find (id);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::textBoxTextColourId, lightGrey);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
    owner.addAndMakeVisible (slider);

    caption.setText (entry.caption, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, captionGrey);
    owner.addAndMakeVisible (caption);

    ControlTexts::describe (slider, entry.title, entry.description);
    slider.setWantsKeyboardFocus (true);

    // parameter stays null when the parameter is not a float one; the attachment still binds to
    // it, and show then does nothing.
    auto* ranged = processor.findParameter (id);
    parameter = dynamic_cast<juce::AudioParameterFloat*> (ranged);
    // Made last, after the styling, so the control starts at the parameter's current value.
    attachment = std::make_unique<juce::SliderParameterAttachment> (*ranged, slider, nullptr);
}

void Knob::attachTuning (juce::Component& owner, BrumoraAudioProcessor& processor, const char* id, const juce::String& unit)
{
    // attach runs first, so the lines below override its style and text colour.
    attach (owner, processor, id);
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setVelocityBasedMode (true);
    // Sensitivity 0.4 and threshold 1 make drags move in small steps; the last argument stops a
    // key from switching back to ordinary dragging.
    slider.setVelocityModeParameters (0.4, 1, 0.0, false);
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.setColour (juce::Slider::textBoxTextColourId, accentBlue);
    slider.textFromValueFunction = [unit] (double value)
    {
        // The value is rounded to a whole step: 3.4 shows as "+3" and -2 as "-2", each followed by
        // the unit; 0 gets no sign.
        const auto steps = juce::roundToInt (value);
        return (steps > 0 ? "+" : "") + juce::String (steps) + " " + unit;
    };
    slider.valueFromTextFunction = [] (const juce::String& text)
    {
        // Only the leading integer is read, so any unit typed after it is ignored.
        return static_cast<double> (text.trim().getIntValue());
    };
    // Redraws the text now, since the text function changed after the attachment had set it.
    slider.updateText();

    caption.setFont (juce::Font (11.0f));
    caption.setColour (juce::Label::textColourId, lightGrey);
}

void Knob::show()
{
    // Without notification the slider's listeners, the attachment among them, are not called, so
    // the value is not written back to the parameter.
    if (parameter != nullptr)
        slider.setValue (parameter->get(), juce::dontSendNotification);
}

// Items exist before the attachment, so an item's ID is its choice index + 1.
void Choice::attach (juce::Component& owner, BrumoraAudioProcessor& processor, const char* id)
{
    const auto& entry = *ParameterTable::find (id);
    // Starting the IDs at 1 gives choice index 0 the ID 1.
    box.addItemList (ParameterTable::choicesOf (entry), 1);
    ControlTexts::describe (box, entry.title, entry.description);
    owner.addAndMakeVisible (box);
    caption.setText (entry.caption, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, captionGrey);
    owner.addAndMakeVisible (caption);

    auto* ranged = processor.findParameter (id);
    parameter = dynamic_cast<juce::AudioParameterChoice*> (ranged);
    attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*ranged, box, nullptr);
}

void Choice::show()
{
    // Index 2 selects ID 3, following the numbering given in attach.
    if (parameter != nullptr)
        box.setSelectedId (parameter->getIndex() + 1, juce::dontSendNotification);
}

void placeKnobs (WindowPanel& panel, std::initializer_list<KnobPlacement> placements)
{
    for (const auto& placement : placements)
    {
        // Both rectangles are in design coordinates, the same ones the panels give to WindowPanel.
        panel.place (placement.knob.slider, placement.slider);
        panel.place (placement.knob.caption, placement.caption);
    }
}

// The font size and colour are shared by all section titles.
void addSectionTitle (juce::Component& owner, juce::Label& title, const juce::String& text)
{
    title.setText (text, juce::dontSendNotification);
    title.setFont (juce::Font (16.0f));
    title.setJustificationType (juce::Justification::left);
    title.setColour (juce::Label::textColourId, titleGrey);
    owner.addAndMakeVisible (title);
}
