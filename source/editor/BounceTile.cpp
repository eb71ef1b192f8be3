#include "BounceTile.h"

#include "ControlTexts.h"
#include "platform/BounceFolder.h"
#include "processor/BrumoraAudioProcessor.h"

namespace
{
// Host notes play two octaves above the on-screen keys; the processor counts
// the keys it plays that way, the bounce counts in host notes like the renderer.
constexpr int hostNoteRaise = 24;
constexpr int noteBeforeAnyKey = 36; // C1
constexpr int progressDelayMs = 100;
constexpr int dragThreshold = 4;
constexpr int waveformColumns = 256;

const juce::Colour tileColour { 0xff1c1c1c };
const juce::Colour waveColour { 0xff00a8ff };
const juce::Colour textColour { 0xffcecece };
const juce::Colour errorColour { 0xffff6a5a };

bool sameSound (const BounceEngine::Request& a, const BounceEngine::Request& b)
{
    return a.soundName == b.soundName && a.values == b.values && a.note == b.note && a.sampleRate == b.sampleRate && a.format == b.format
           && a.bitDepth == b.bitDepth && a.folder == b.folder;
}

juce::String noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 3);
}

juce::String formatName (SampleFile::Format format)
{
    return format == SampleFile::Format::flac ? "FLAC" : "WAV";
}
} // namespace

BounceTile::BounceTile (BrumoraAudioProcessor& processorToBounce)
    : processor (processorToBounce), folder (BounceFolder::defaultFolder())
{
    ControlTexts::describe (*this, "bounce");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setRepaintsOnMouseActivity (false);

    startFileDrag = [this] (const juce::StringArray& files)
    {
        return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, false, this);
    };

    showMenu = [this] (juce::PopupMenu menu)
    {
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));
    };

    revealFile = [] (const juce::File& file)
    {
        file.revealToUser();
    };

    chooseSaveTarget = [this] (std::function<void (const juce::File&)> chosen)
    {
        const auto suggestion = engine.getFile() != juce::File() ? engine.getFile() : folder.getChildFile ("bounce" + SampleFile::extension (format));
        chooser = std::make_unique<juce::FileChooser> ("Save the bounce as", suggestion, "*" + SampleFile::extension (format));
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting,
                              [chosen] (const juce::FileChooser& fileChooser)
                              {
                                  if (fileChooser.getResult() != juce::File())
                                      chosen (fileChooser.getResult());
                              });
    };
}

BounceTile::~BounceTile() = default;

int BounceTile::getNoteToBounce() const
{
    if (chosenNote >= 0)
        return chosenNote;

    const auto played = processor.lastNoteNumber.load (std::memory_order_relaxed);
    return played > 0 ? juce::jlimit (0, 127, played - hostNoteRaise) : noteBeforeAnyKey;
}

void BounceTile::setChosenNote (int note)
{
    chosenNote = note < 0 ? -1 : juce::jlimit (0, 127, note);
    repaint();
}

void BounceTile::setFormat (SampleFile::Format newFormat)
{
    if (SampleFile::isAvailable (newFormat))
        format = newFormat;

    repaint();
}

void BounceTile::bounce()
{
    auto request = BounceEngine::requestFor (processor, getNoteToBounce());
    request.format = format;
    request.folder = folder;

    if (engine.getState() == BounceEngine::State::done && sameSound (request, lastRequest) && engine.getFile().existsAsFile())
        return;

    if (! engine.start (request))
        return;

    lastRequest = std::move (request);
    bounceStarted = juce::Time::getMillisecondCounter();
    showingProgress = false;
    resultShown = false;
    message.clear();
    startTimerHz (30);
    repaint();
}

bool BounceTile::saveCopyTo (const juce::File& target) const
{
    engine.waitUntilDone (10000);
    const auto file = engine.getFile();

    if (engine.getState() != BounceEngine::State::done || ! file.existsAsFile() || target == juce::File())
        return false;

    if (target == file)
        return true;

    // Copied beside the target first, so a failed copy leaves the target as it was.
    juce::TemporaryFile temporary (target);
    return file.copyFileTo (temporary.getFile()) && temporary.overwriteTargetFileWithTemporary();
}

juce::PopupMenu BounceTile::createMenu()
{
    juce::Component::SafePointer<BounceTile> safe (this);
    juce::PopupMenu menu;

    menu.addItem ("Save as...", [safe]
                  {
                      if (safe == nullptr)
                          return;

                      safe->chooseSaveTarget ([safe] (const juce::File& target)
                                              {
                                                  if (safe != nullptr && ! safe->saveCopyTo (target))
                                                  {
                                                      safe->message = "Could not save " + target.getFullPathName();
                                                      safe->repaint();
                                                  }
                                              });
                  });

    menu.addItem ("Show folder", [safe]
                  {
                      if (safe == nullptr)
                          return;

                      const auto file = safe->engine.getFile();

                      if (file.existsAsFile())
                          safe->revealFile (file);
                      else if (safe->folder.createDirectory())
                          safe->revealFile (safe->folder);
                  });

    menu.addSeparator();

    juce::PopupMenu keys;
    keys.addItem ("Last played key", true, chosenNote < 0, [safe]
                  {
                      if (safe != nullptr)
                          safe->setChosenNote (-1);
                  });

    for (int octave = 0; octave <= 3; ++octave)
    {
        juce::PopupMenu notes;

        for (int note = (octave + 2) * 12; note < (octave + 3) * 12; ++note)
            notes.addItem (noteName (note), true, chosenNote == note, [safe, note]
                           {
                               if (safe != nullptr)
                                   safe->setChosenNote (note);
                           });

        keys.addSubMenu ("Octave " + juce::String (octave), notes);
    }

    menu.addSubMenu ("Key", keys);

    juce::PopupMenu formats;

    for (const auto choice : { SampleFile::Format::wav, SampleFile::Format::flac })
        formats.addItem (formatName (choice) + " 24-bit", SampleFile::isAvailable (choice), format == choice, [safe, choice]
                         {
                             if (safe != nullptr)
                                 safe->setFormat (choice);
                         });

    menu.addSubMenu ("Format", formats);
    return menu;
}

juce::String BounceTile::getStatusText() const
{
    if (engine.getState() == BounceEngine::State::rendering && showingProgress)
        return "Bouncing " + juce::String (juce::roundToInt (engine.getProgress() * 100.0f)) + " %";

    if (message.isNotEmpty())
        return message;

    return "Press to bounce, drag into your DAW";
}

void BounceTile::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (tileColour);
    g.fillRoundedRectangle (area, 4.0f);

    const auto rendering = engine.getState() == BounceEngine::State::rendering;

    if (rendering && showingProgress)
    {
        g.setColour (waveColour.withAlpha (0.25f));
        g.fillRoundedRectangle (area.withWidth (area.getWidth() * engine.getProgress()), 4.0f);
    }

    // The key and format on the left, the waveform across the rest with the
    // file's name or the bounce's state over it.
    auto content = getLocalBounds().reduced (8, 2);
    const auto label = content.removeFromLeft (70);
    g.setColour (waveColour);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (noteName (getNoteToBounce()) + "  " + formatName (format), label, juce::Justification::centredLeft, false);

    const auto wave = content.toFloat();

    if (! waveform.empty() && ! rendering)
    {
        g.setColour (waveColour.withAlpha (0.55f));
        const auto columnWidth = wave.getWidth() / static_cast<float> (waveform.size());

        for (size_t i = 0; i < waveform.size(); ++i)
        {
            const auto x = wave.getX() + static_cast<float> (i) * columnWidth;
            const auto top = wave.getCentreY() - waveform[i].getEnd() * wave.getHeight() * 0.5f;
            const auto bottom = wave.getCentreY() - waveform[i].getStart() * wave.getHeight() * 0.5f;
            g.fillRect (x, top, juce::jmax (1.0f, columnWidth), juce::jmax (1.0f, bottom - top));
        }
    }

    const auto failed = engine.getState() == BounceEngine::State::failed || message.startsWith ("Could not");
    g.setColour (failed ? errorColour : textColour);
    g.setFont (juce::Font (11.0f));
    g.drawFittedText (getStatusText(), content, juce::Justification::centredRight, 1, 0.8f);
}

void BounceTile::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
    dragPending = false;
    bounce();
}

void BounceTile::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging || e.getDistanceFromDragStart() < dragThreshold)
        return;

    dragging = true;
    dragPending = true;
    startDragIfReady();

    if (dragPending)
        startTimerHz (30);
}

void BounceTile::mouseUp (const juce::MouseEvent&)
{
    dragPending = false;

    if (! dragging)
        showMenu (createMenu());

    dragging = false;
}

void BounceTile::timerCallback()
{
    if (engine.getState() == BounceEngine::State::rendering)
    {
        const auto wasShowing = showingProgress;
        showingProgress = juce::Time::getMillisecondCounter() - bounceStarted >= static_cast<juce::uint32> (progressDelayMs);

        if (showingProgress || wasShowing)
            repaint();

        return;
    }

    if (! resultShown)
    {
        resultShown = true;
        takeFinishedBounce();
    }

    startDragIfReady();

    if (! dragPending)
        stopTimer();
}

void BounceTile::takeFinishedBounce()
{
    showingProgress = false;

    if (engine.getState() == BounceEngine::State::failed)
    {
        message = engine.getError();
        waveform.clear();
    }
    else if (engine.getState() == BounceEngine::State::done)
    {
        message = engine.getFile().getFileName();
        const auto audio = engine.getAudio();
        const auto numSamples = audio.getNumSamples();
        waveform.clear();

        for (int column = 0; column < waveformColumns && numSamples > 0; ++column)
        {
            const auto from = static_cast<int> (static_cast<juce::int64> (column) * numSamples / waveformColumns);
            const auto to = juce::jmax (from + 1, static_cast<int> (static_cast<juce::int64> (column + 1) * numSamples / waveformColumns));
            waveform.push_back (juce::FloatVectorOperations::findMinAndMax (audio.getReadPointer (0, from), juce::jmin (to, numSamples) - from));
        }
    }

    repaint();
}

void BounceTile::startDragIfReady()
{
    if (! dragPending || engine.getState() == BounceEngine::State::rendering)
        return;

    dragPending = false;
    const auto file = engine.getFile();

    if (engine.getState() == BounceEngine::State::done && file.existsAsFile())
        startFileDrag ({ file.getFullPathName() });
}
