/*
 * Builds the envelope section: four knobs tied to the attack, decay, sustain and release
 * parameters, and a picture drawn from their values. The panel listens to each slider, so the
 * picture is redrawn as a knob moves.
 */
#include "EnvelopePanel.h"

EnvelopePanel::EnvelopePanel (BrumoraAudioProcessor& processor)
    : WindowPanel ({ 460, 90, 280, 335 })
{
    addAndMakeVisible (view);
    addSectionTitle (*this, title, "Envelope (ADSR)");
    attack.attach (*this, processor, "attack");
    decay.attach (*this, processor, "decay");
    sustain.attach (*this, processor, "sust");
    release.attach (*this, processor, "rel");

    for (auto* knob : { &attack, &decay, &sustain, &release })
    {
        knob->caption.setFont (juce::Font (12.0f));
        // Each listener is removed again in the destructor, before the sliders are destroyed.
        knob->slider.addListener (this);
    }

    setFocusOrder ({ &attack.slider, &decay.slider, &sustain.slider, &release.slider });
}

EnvelopePanel::~EnvelopePanel()
{
    for (auto* knob : { &attack, &decay, &sustain, &release })
        knob->slider.removeListener (this);
}

void EnvelopePanel::showParameters()
{
    for (auto* knob : { &attack, &decay, &sustain, &release })
        knob->show();

    // The knobs are set without notifications, so sliderValueChanged does not run. Without this
    // call the picture would keep the old shape.
    showEnvelope();
}

void EnvelopePanel::sliderValueChanged (juce::Slider*)
{
    showEnvelope();
}

void EnvelopePanel::showEnvelope()
{
    // It reads the sliders, not the parameters, so the picture matches what the knobs show, even
    // during a drag.
    view.setADSR (static_cast<float> (attack.slider.getValue()),
                  static_cast<float> (decay.slider.getValue()),
                  static_cast<float> (sustain.slider.getValue()),
                  static_cast<float> (release.slider.getValue()));
}

void EnvelopePanel::resized()
{
    placeKnobs (*this, {
                           { attack, { 460, 280, 60, 125 }, { 460, 405, 60, 20 } },
                           { decay, { 532, 280, 60, 125 }, { 532, 405, 60, 20 } },
                           { sustain, { 608, 280, 60, 125 }, { 608, 405, 60, 20 } },
                           { release, { 680, 280, 60, 125 }, { 680, 405, 60, 20 } },
                       });
    // The title's text ends well inside the section.
    place (title, { 460, 260, 280, 30 });
    // The picture is inset 5 on each side of the 280-wide section (465 to 735). It runs from 90 to
    // 250, just above the title at 260.
    place (view, { 465, 90, 270, 160 });
}
