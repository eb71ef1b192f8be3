/*
 * Builds the wave display and ten labels along its bottom edge, and keeps them current. The
 * constructor styles the labels from one table and gives only the five value labels screen-reader
 * descriptions. The destructor clears the look-and-feel it gave each label. Each call to
 * readPublished first drains every waiting sample from the bridge into the scope, then rewrites
 * the five value texts only when the bridge reports new readouts. resized places every child by
 * its bounds in the window's design, relative to this panel.
 */
#include "ReadoutPanel.h"

#include "ControlTexts.h"
#include "ReadoutText.h"

ReadoutPanel::ReadoutPanel (CustomLookAndFeel& lookAndFeel)
    : WindowPanel ({ 15, 440, 1165, 145 })
{
    // The readouts reach into the wave display's bottom edge; the display
    // paints its own artwork, so it sits behind them.
    addAndMakeVisible (scope);

    // One row of the styling table: a reference to the label it styles, so one loop can style all
    // ten.
    struct Readout
    {
        juce::Label& label;
        const char* text;
        float fontHeight;
        juce::uint32 colour;
    };

    // Values and captions alternate. The value texts are placeholders until the first readouts
    // arrive, and only the frequency value is drawn larger (25 against 15).
    const Readout readouts[] = {
        { frequencyValue, "00.0", 25.0f, 0xff00a5fb },
        { frequencyCaption, "Freq [ Hz ] :", 15.0f, 0xff262626 },
        { noteValue, "---", 15.0f, 0xffb2b2b2 },
        { noteCaption, "Note:", 15.0f, 0xff262626 },
        { rmsValue, "00.0", 15.0f, 0xffb2b2b2 },
        { rmsCaption, "RMS [ dB ]:", 15.0f, 0xff262626 },
        { centsValue, "+ 00.0 c", 15.0f, 0xffb2b2b2 },
        { centsCaption, "Pitch [ c ]:", 15.0f, 0xff262626 },
        { polarityValue, "+", 15.0f, 0xffb2b2b2 },
        { polarityCaption, "Polarity:", 15.0f, 0xff262626 },
    };

    for (const auto& readout : readouts)
    {
        readout.label.setText (readout.text, juce::dontSendNotification);
        readout.label.setFont (juce::Font (readout.fontHeight));
        readout.label.setColour (juce::Label::textColourId, juce::Colour (readout.colour));
        readout.label.setJustificationType (juce::Justification::left);
        // The destructor sets this back to null on the same ten labels, so none keeps pointing at
        // a look-and-feel it does not own.
        readout.label.setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (readout.label);
    }

    // Captions get no description; only the changing values do.
    const std::pair<juce::Component*, const char*> described[] = {
        { &frequencyValue, "frequency" }, { &noteValue, "note" }, { &rmsValue, "level" }, { &centsValue, "cents" }, { &polarityValue, "polarity" }
    };

    for (const auto& [control, id] : described)
        ControlTexts::describe (*control, id);
}

ReadoutPanel::~ReadoutPanel()
{
    for (auto* label : { &frequencyValue, &frequencyCaption, &noteValue, &noteCaption, &rmsValue, &rmsCaption,
                         &centsValue, &centsCaption, &polarityValue, &polarityCaption })
        label->setLookAndFeel (nullptr);
}

void ReadoutPanel::readPublished (EditorBridge& bridge)
{
    // Each pass pushes exactly the count readSamples returned. The loop stops at the first count
    // of zero or less, so a backlog larger than the 4096-sample buffer is pushed in several chunks
    // within one call.
    for (int read; (read = bridge.readSamples (publishedSamples.data(), static_cast<int> (publishedSamples.size()))) > 0;)
        scope.pushSamples (publishedSamples.data(), read);

    // When nothing new was taken, no text is formatted and no label is touched this frame.
    if (bridge.takeNewReadouts())
        showReadouts (bridge.getReadouts());
}

void ReadoutPanel::showReadouts (const EditorBridge::Readouts& readouts)
{
    frequencyValue.setText (ReadoutText::decimal (readouts.frequency), juce::dontSendNotification);
    noteValue.setText (ReadoutText::note (readouts.note), juce::dontSendNotification);
    rmsValue.setText (ReadoutText::decimal (readouts.levelDb), juce::dontSendNotification);
    centsValue.setText (ReadoutText::cents (readouts.cents), juce::dontSendNotification);
    polarityValue.setText (ReadoutText::polarity (readouts.positive), juce::dontSendNotification);
}

void ReadoutPanel::resized()
{
    // The bounds are in design coordinates and place subtracts the panel's origin (15, 440), so
    // the scope lands at (5, 0) inside the panel.
    place (scope, { 20, 440, 1160, 130 });
    // Frequency labels are 25 tall at y 560 and the others are 15 tall at y 565, so every bottom
    // edge meets at 585, the panel's own bottom (440 + 145).
    place (frequencyValue, { 95, 560, 100, 25 });
    place (frequencyCaption, { 15, 560, 100, 25 });
    place (noteValue, { 325, 565, 100, 15 });
    place (noteCaption, { 245, 565, 100, 15 });
    place (rmsValue, { 565, 565, 100, 15 });
    place (rmsCaption, { 485, 565, 100, 15 });
    place (centsValue, { 805, 565, 100, 15 });
    place (centsCaption, { 725, 565, 100, 15 });
    place (polarityValue, { 1045, 565, 100, 15 });
    place (polarityCaption, { 965, 565, 100, 15 });
}
