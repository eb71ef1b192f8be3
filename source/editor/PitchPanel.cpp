/*
 * Lays out the "Pitch & Saturation" section: five bars and two choice boxes, each bound to its
 * parameter ID by attach. showParameters sets every control from its parameter without
 * notifications, and resized places them in design coordinates.
 */
#include "PitchPanel.h"

PitchPanel::PitchPanel (BrumoraAudioProcessor& processor)
    : WindowPanel ({ 11, 260, 430, 165 })
{
    addSectionTitle (*this, title, "Pitch & Saturation");
    // Each ID must be an entry of the parameter table, since attach dereferences its lookup.
    pitchAmount.attach (*this, processor, "pamt");
    pitchSpeed.attach (*this, processor, "pspd");
    slide.attach (*this, processor, "slide");
    bend.attach (*this, processor, "bend");
    velocity.attach (*this, processor, "vel");
    pitchCurve.attach (*this, processor, "pcurv");
    saturation.attach (*this, processor, "stype");

    // Overrides the font that attach leaves on the captions, for bars and boxes alike.
    for (auto* knob : { &pitchAmount, &pitchSpeed, &slide, &bend, &velocity })
        knob->caption.setFont (juce::Font (12.0f));

    for (auto* choice : { &pitchCurve, &saturation })
        choice->caption.setFont (juce::Font (12.0f));

    // Tab visits the bars from left to right, then the saturation box above the curve box, as they
    // are laid out.
    setFocusOrder ({ &pitchAmount.slider, &pitchSpeed.slider, &slide.slider, &bend.slider, &velocity.slider, &saturation.box, &pitchCurve.box });
}

void PitchPanel::showParameters()
{
    for (auto* knob : { &pitchAmount, &pitchSpeed, &slide, &bend, &velocity })
        knob->show();

    pitchCurve.show();
    saturation.show();
}

void PitchPanel::resized()
{
    // The bars sit 66 px apart; each caption starts 5 px to the left of its bar and is 10 px
    // wider, so it is centred under it.
    placeKnobs (*this, {
                           { pitchAmount, { 16, 280, 60, 125 }, { 11, 405, 70, 20 } },
                           { pitchSpeed, { 82, 280, 60, 125 }, { 77, 405, 70, 20 } },
                           { slide, { 148, 280, 60, 125 }, { 143, 405, 70, 20 } },
                           { bend, { 214, 280, 60, 125 }, { 209, 405, 70, 20 } },
                           { velocity, { 280, 280, 60, 125 }, { 275, 405, 70, 20 } },
                       });
    place (title, { 20, 260, 400, 30 });
    // Each box sits 25 px below its caption and 5 px in from it.
    place (saturation.box, { 346, 315, 90, 20 });
    place (saturation.caption, { 341, 290, 100, 20 });
    place (pitchCurve.box, { 346, 405, 90, 20 });
    place (pitchCurve.caption, { 341, 380, 100, 20 });
}
