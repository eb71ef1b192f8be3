/*
 * A hidden, click-through label that, in the standalone app only, explains why audio is not
 * reaching an output. A timer twice a second calls update, which compares the processor's block
 * count with the last one seen to judge whether blocks are still arriving, asks noteFor for a
 * message from that and the device state, and acts only when the text changes: title, visibility,
 * repaint and an accessibility event. The Sources constructor starts no timer, so whoever owns it
 * drives update with its own clock.
 */
#include "AudioOutputNote.h"

#include "processor/BrumoraAudioProcessor.h"

namespace
{
// Twice a second: the note follows a stopped server or a chosen device
// within about a second and a half, and an idle check costs nothing visible.
constexpr int checkIntervalMilliseconds = 500;

const juce::Colour noteBackground { 0xe0141414 };
const juce::Colour noteText { 0xffffc24a };
} // namespace

AudioOutputNote::AudioOutputNote (BrumoraAudioProcessor& processor)
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);

    // In a plugin the sources stay empty and no timer runs, so update returns at once and the note
    // never shows.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return;

    // Captures the processor by reference; it must outlive this component.
    sources.blocksPlayed = [&processor]
    {
        return processor.getBlocksPlayed();
    };
    sources.output = []
    {
        if (auto* manager = StandaloneOutput::findDeviceManager())
            return StandaloneOutput::read (*manager);

        return StandaloneOutput::State {};
    };

    startTimer (checkIntervalMilliseconds);
}

AudioOutputNote::AudioOutputNote (Sources sourcesToRead)
    : sources (std::move (sourcesToRead))
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

AudioOutputNote::~AudioOutputNote()
{
    // Stops callbacks before the sources and text are destroyed.
    stopTimer();
}

juce::String AudioOutputNote::noteFor (bool blocksArriving, const StandaloneOutput::State& output)
{
    const auto& chosen = output.chosenType;
    const auto& current = output.deviceType;
    const auto chosenMissing = "The chosen " + chosen + " output is not available: ";

    // Blocks flowing on the chosen driver need no note; the empty text hides it.
    if (blocksArriving)
    {
        // Playing, but not through the driver chosen: JACK chosen and no
        // server running at start, the framework fell back to another.
        if (chosen.isNotEmpty() && current.isNotEmpty() && chosen != current)
            return chosenMissing + "playing through " + current + ". Choose " + chosen + " under Options once it runs";

        return {};
    }

    // A device type is known but its device is not open.
    if (current.isNotEmpty() && ! output.deviceOpen)
        return current + " stopped: Brumora rejoins it when it runs again, or choose another output under Options";

    // A JACK client is called only while one of its outputs is connected.
    if (current == "JACK")
        return "No audio output: connect Brumora's outputs in the JACK graph";

    // Nothing current, but a type and an output were chosen.
    if (current.isEmpty() && chosen.isNotEmpty() && output.chosenOutput.isNotEmpty())
        return chosenMissing + "start it, or choose another output under Options";

    return "No audio output: choose one under Options";
}

void AudioOutputNote::update (double nowMilliseconds)
{
    if (sources.blocksPlayed == nullptr || sources.output == nullptr)
        return;

    const auto blocks = sources.blocksPlayed();

    // The first call starts the clock, so a fresh note does not report silence at once; any change
    // in the count restarts it.
    if (lastBlockTime < 0.0 || blocks != lastBlockCount)
    {
        lastBlockCount = blocks;
        lastBlockTime = nowMilliseconds;
    }

    // Blocks count as arriving until the count has stood still for silenceMilliseconds.
    const auto arriving = nowMilliseconds - lastBlockTime < silenceMilliseconds;
    const auto newText = noteFor (arriving, sources.output());

    // Unchanged text skips the repaint and the accessibility event, so a screen reader hears each
    // change only once.
    if (newText == text)
        return;

    text = newText;
    setTitle (text);
    setVisible (text.isNotEmpty());
    repaint();

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::titleChanged);
}

void AudioOutputNote::timerCallback()
{
    update (juce::Time::getMillisecondCounterHiRes());
}

void AudioOutputNote::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (noteBackground);
    g.fillRoundedRectangle (bounds, bounds.getHeight() * 0.3f);

    g.setColour (noteText);
    g.setFont (juce::Font (bounds.getHeight() * 0.55f, juce::Font::bold));
    // Text is inset by 40% of the height on each side, kept to one line and squeezed to 80% width
    // before it is truncated.
    g.drawFittedText (text, getLocalBounds().reduced (juce::roundToInt (bounds.getHeight() * 0.4f), 0), juce::Justification::centred, 1, 0.8f);
}

std::unique_ptr<juce::AccessibilityHandler> AudioOutputNote::createAccessibilityHandler()
{
    // A screen reader reads the title set in update.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}
