/*
 * Runs rendering, state saving and restoring, random automation and editor rounds with preset
 * loads, all at once for three seconds. It then checks that the output stayed finite and within
 * 0.97, that enough blocks rendered, and that a state set afterwards reads back exactly. Three
 * background threads loop until the shared running flag clears. The message thread drives the
 * editor rounds and joins the threads before any check.
 */
#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <thread>

// A storm of what hosts and users do at once: the audio thread renders without
// pause while the window opens and closes, the test note restarts and presets
// load on the message thread, the host saves and restores the project from its
// own thread and automation moves every parameter from another.
TEST (Stress, EverythingAtOnceLeavesAFiniteSoundAndTheLastState)
{
    ProcessorHarness harness (48000.0, 256);
    auto& processor = harness.processor;
    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    // Counts rendered blocks so the test can show the audio thread really ran, not merely that it
    // wrote nothing bad.
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (2, 256);
                           juce::MidiBuffer midi;

                           for (int block = 0; running; ++block)
                           {
                               midi.clear();

                               // Every 20th block starts a note, with pitch cycling from 24 to 83
                               // through block % 60, at sample offset block % 256, which stays
                               // inside the 256-sample buffer.
                               if (block % 20 == 0)
                                   midi.addEvent (juce::MidiMessage::noteOn (1, 24 + block % 60, static_cast<juce::uint8> (100)), block % 256);

                               processor.processBlock (buffer, midi);

                               // Only channel 0 is read; a sample above 0.97 in magnitude fails
                               // just as NaN or infinity does.
                               for (int i = 0; i < buffer.getNumSamples(); ++i)
                                   if (! std::isfinite (buffer.getSample (0, i)) || std::abs (buffer.getSample (0, i)) > 0.97f)
                                       allFinite = false;

                               ++blocks;
                           }
                       });

    std::thread host ([&]
                      {
                          juce::MemoryBlock state;

                          while (running)
                          {
                              processor.getStateInformation (state);
                              // Each saved state is restored at once, so restores keep racing the
                              // automation and the preset loads.
                              processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                          }
                      });

    std::thread automation ([&]
                            {
                                juce::Random random (99);
                                const auto& parameters = processor.getParameters();

                                while (running)
                                    parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                            });

    const auto end = juce::Time::getMillisecondCounter() + 3000;

    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        auto editor = EditorSupport::openEditor (processor);
        editor->presets.applyFactoryPreset (round % static_cast<int> (factoryPresets.size()));
        processor.restartVoice();
        // Drains calls posted by the preset load and restart while the editor exists, then again
        // after it is destroyed, before the next round opens a new one.
        TestSupport::runPostedCalls();
        editor.reset();
        TestSupport::runPostedCalls();
    }

    // All threads stop and are joined before the final state is set, so none can overwrite it
    // afterwards.
    running = false;
    audio.join();
    host.join();
    automation.join();
    TestSupport::runPostedCalls();

    EXPECT_TRUE (allFinite);
    EXPECT_GT (blocks.load(), 100);

    // After the storm the state is exactly the last one set.
    juce::MemoryBlock last;
    // The state is built as XML and packed with copyXmlToBinary into the binary form that
    // setStateInformation reads.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (R"(<BrumoraState sub="2.5" boost="1" gain="0.8" pamt="0.5" pspd="0.3" spdOn="1" pcurv="1" stype="2" attack="0.05" decay="0.4" sustain="0.6" release="0.7" fade="0.2" speed="1.5" punch="0.3" harm="0.4" dark="0.2" crush="0.1" glide="0.3" grit="0.2"/>)"), last);
    processor.setStateInformation (last.getData(), static_cast<int> (last.getSize()));

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    const auto expected = juce::AudioProcessor::getXmlFromBinary (last.getData(), static_cast<int> (last.getSize()));
    const auto actual = juce::AudioProcessor::getXmlFromBinary (after.getData(), static_cast<int> (after.getSize()));

    // Each expected attribute is compared numerically within 1e-6; attributes present only in the
    // read-back state are not checked.
    for (int i = 0; i < expected->getNumAttributes(); ++i)
        EXPECT_NEAR (actual->getDoubleAttribute (expected->getAttributeName (i)), expected->getAttributeValue (i).getDoubleValue(), 1.0e-6)
            << expected->getAttributeName (i);
}
