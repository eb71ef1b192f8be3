/*
 * Builds the destructor section's five knobs, ties each to its parameter by id, and places them
 * and their captions at fixed window coordinates inside the section's bounds.
 */
#include "DestructorPanel.h"

DestructorPanel::DestructorPanel (BrumoraAudioProcessor& processor)
    : WindowPanel ({ 780, 280, 380, 145 })
{
    // The ids are the processor's parameter names; harmonics uses "harm".
    punch.attach (*this, processor, "punch");
    dark.attach (*this, processor, "dark");
    harmonics.attach (*this, processor, "harm");
    glide.attach (*this, processor, "glide");
    crush.attach (*this, processor, "crush");

    for (auto* knob : { &punch, &dark, &harmonics, &glide, &crush })
        knob->caption.setFont (juce::Font());

    setFocusOrder ({ &punch.slider, &dark.slider, &harmonics.slider, &glide.slider, &crush.slider });
}

void DestructorPanel::showParameters()
{
    for (auto* knob : { &punch, &dark, &harmonics, &glide, &crush })
        knob->show();
}

void DestructorPanel::resized()
{
    // Knobs sit 80 apart, each 60 wide, with its caption below at 405. The harmonics caption is
    // 100 wide, from 920 to 1020, so it stays centred on its knob (940 to 1000) while fitting the
    // longer word.
    placeKnobs (*this, {
                           { punch, { 780, 280, 60, 125 }, { 780, 405, 60, 20 } },
                           { dark, { 860, 280, 60, 125 }, { 860, 405, 60, 20 } },
                           { harmonics, { 940, 280, 60, 125 }, { 920, 405, 100, 20 } },
                           { glide, { 1020, 280, 60, 125 }, { 1020, 405, 60, 20 } },
                           { crush, { 1100, 280, 60, 125 }, { 1100, 405, 60, 20 } },
                       });
}
