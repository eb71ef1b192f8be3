/*
 * Renders the current sound to memory when the tile is pressed, then hands it out as a file by
 * drag, by "Save as..." or by revealing it. A press calls bounce(), which starts the engine and a
 * 30 Hz timer. The timer shows progress once 100 ms have passed. When rendering ends,
 * takeFinishedBounce turns the audio into a 256-column waveform and a status message. A drag sets
 * dragPending, and startDragIfReady writes the file into the folder and starts the external drag,
 * either at once or from the timer once rendering stops. System calls go through the std::function
 * members set in the constructor.
 */
#include "BounceTile.h"

#include "ControlTexts.h"
#include "ReadoutText.h"
#include "platform/BounceFolder.h"
#include "processor/BrumoraAudioProcessor.h"

namespace
{
constexpr int noteBeforeAnyKey = 36; // C1
// A render that ends sooner never shows the progress bar.
constexpr int progressDelayMs = 100;
// Distance in pixels from the press before a move counts as a drag; a smaller move ends as a click
// and opens the menu on release.
constexpr int dragThreshold = 4;
constexpr int waveformColumns = 256;

const juce::Colour tileColour { 0xff1c1c1c };
const juce::Colour waveColour { 0xff00a8ff };
const juce::Colour textColour { 0xffcecece };
const juce::Colour errorColour { 0xffff6a5a };

bool sameSound (const BounceEngine::Request& a, const BounceEngine::Request& b)
{
    // Compares every field that shapes the audio or the file; two requests equal here yield the
    // same bounce.
    return a.soundName == b.soundName && a.values == b.values && a.note == b.note && a.sampleRate == b.sampleRate && a.format == b.format
           && a.bitDepth == b.bitDepth;
}

// The folder itself, or the nearest one above it that is there.
juce::File nearestExistingFolder (juce::File folder)
{
    // Stops at an empty File, an existing directory, or a root whose parent is itself. For
    // example, with /a/b/c where only /a exists, the result is /a.
    while (folder != juce::File() && ! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    return folder;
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
        // false lets the receiver copy the file but not move it.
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
        // The chooser is kept in a member so it outlives this call while the dialog is open. The
        // suggested name follows the last request.
        const auto suggestion = nearestExistingFolder (folder).getChildFile (fileNameFor (lastRequest));
        chooser = std::make_unique<juce::FileChooser> ("Save the bounce as", suggestion, "*" + SampleFile::extension (format));
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting,
                              [chosen] (const juce::FileChooser& fileChooser)
                              {
                                  // A cancelled dialog returns an empty File, and chosen is not
                                  // called.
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

    const auto played = processor.lastPlayedKey.load (std::memory_order_relaxed);
    // A negative stored key means none has been played yet; any other value is clamped to 0..127.
    return played >= 0 ? juce::jlimit (0, 127, played) : noteBeforeAnyKey;
}

juce::String BounceTile::fileNameFor (const BounceEngine::Request& request)
{
    return SampleFile::fileNamePart (request.soundName) + " - " + ReadoutText::note (request.note) + SampleFile::extension (request.format);
}

void BounceTile::setChosenNote (int note)
{
    // Any negative number collapses to -1 (follow the last played key); other values are clamped,
    // so 200 becomes 127.
    chosenNote = note < 0 ? -1 : juce::jlimit (0, 127, note);
    repaint();
}

void BounceTile::setFormat (SampleFile::Format newFormat)
{
    // An unavailable format is ignored and the current one stays.
    if (SampleFile::isAvailable (newFormat))
        format = newFormat;

    repaint();
}

void BounceTile::bounce()
{
    auto request = BounceEngine::requestFor (processor, getNoteToBounce());
    request.format = format;

    const auto state = engine.getState();
    const auto rendering = state == BounceEngine::State::rendering;

    // The bounceNumber check stops the default lastRequest from matching before the first bounce.
    // A failed bounce of the same sound is run again.
    if (bounceNumber > 0 && sameSound (request, lastRequest) && (rendering || state == BounceEngine::State::done))
        return;

    // A bounce of a sound no longer wanted makes way: a drag hands over the sound as it is now.
    if (rendering)
        engine.stop();

    // When the engine refuses, lastRequest, the counter and the display all keep the previous
    // bounce.
    if (! engine.start (request))
        return;

    lastRequest = std::move (request);
    // A new number stops writeIntoFolder from reusing the file written for the last bounce.
    ++bounceNumber;
    bounceStarted = juce::Time::getMillisecondCounter();
    showingProgress = false;
    // Cleared so that either the timer or a drag takes this bounce's result, once.
    resultShown = false;
    message.clear();
    messageIsError = false;
    startTimerHz (30);
    repaint();
}

bool BounceTile::saveCopyTo (const juce::File& target) const
{
    // A save goes into a folder that is there, as the chooser offers it; it makes none.
    engine.waitUntilDone (10000);
    // Waits up to 10 s for the render. Then the target must be non-empty and its parent must
    // already exist.
    return target != juce::File() && target.getParentDirectory().isDirectory() && engine.writeTo (target).wasOk();
}

juce::PopupMenu BounceTile::createMenu()
{
    // Menu actions run after the menu closes, when the tile may already be deleted; each action
    // checks the SafePointer first.
    juce::Component::SafePointer<BounceTile> safe (this);
    juce::PopupMenu menu;

    menu.addItem ("Save as...", [safe]
                  {
                      if (safe == nullptr)
                          return;

                      safe->chooseSaveTarget ([safe] (const juce::File& target)
                                              {
                                                  if (safe != nullptr && ! safe->saveCopyTo (target))
                                                      safe->showMessage ("Could not save " + target.getFullPathName(), true);
                                              });
                  });

    menu.addItem ("Show folder", [safe]
                  {
                      if (safe == nullptr)
                          return;

                      // Reveals the last dragged file while it exists. Otherwise it creates the
                      // bounce folder if needed and reveals that.
                      if (safe->delivered.file.existsAsFile())
                          safe->revealFile (safe->delivered.file);
                      else if (safe->folder != juce::File() && safe->folder.createDirectory())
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

        // Four octaves of 12 host notes: octave 0 holds 24..35 and octave 3 holds 60..71.
        for (int note = (octave + 2) * 12; note < (octave + 3) * 12; ++note)
            notes.addItem (ReadoutText::note (note), true, chosenNote == note, [safe, note]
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
    g.drawText (ReadoutText::note (getNoteToBounce()) + "  " + formatName (format), label, juce::Justification::centredLeft, false);

    const auto wave = content.toFloat();

    // While rendering, the stored waveform still belongs to the previous bounce, so it is hidden.
    if (! waveform.empty() && ! rendering)
    {
        g.setColour (waveColour.withAlpha (0.55f));
        const auto columnWidth = wave.getWidth() / static_cast<float> (waveform.size());

        for (size_t i = 0; i < waveform.size(); ++i)
        {
            const auto x = wave.getX() + static_cast<float> (i) * columnWidth;
            // A sample of ±1 reaches the edge of the area. y grows downward, so the column's
            // maximum gives the top.
            const auto top = wave.getCentreY() - waveform[i].getEnd() * wave.getHeight() * 0.5f;
            const auto bottom = wave.getCentreY() - waveform[i].getStart() * wave.getHeight() * 0.5f;
            // At least 1 px in each direction, so a silent column still shows a line and narrow
            // columns still show.
            g.fillRect (x, top, juce::jmax (1.0f, columnWidth), juce::jmax (1.0f, bottom - top));
        }
    }

    const auto failed = engine.getState() == BounceEngine::State::failed || messageIsError;
    g.setColour (failed ? errorColour : textColour);
    g.setFont (juce::Font (11.0f));
    g.drawFittedText (getStatusText(), content, juce::Justification::centredRight, 1, 0.8f);
}

void BounceTile::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
    dragPending = false;
    // Every press starts or confirms a bounce; the drag flags reset for the new gesture.
    bounce();
}

void BounceTile::mouseDrag (const juce::MouseEvent& e)
{
    // Only the first move past the threshold acts for each press.
    if (dragging || e.getDistanceFromDragStart() < dragThreshold)
        return;

    dragging = true;
    dragPending = true;
    startDragIfReady();

    // The render is still running, so the timer retries the drag until it ends.
    if (dragPending)
        startTimerHz (30);
}

void BounceTile::mouseUp (const juce::MouseEvent&)
{
    // Releasing the mouse drops a drag still waiting for its render.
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
        // Unsigned subtraction of the millisecond counters still gives the elapsed time across a
        // counter wrap.
        showingProgress = juce::Time::getMillisecondCounter() - bounceStarted >= static_cast<juce::uint32> (progressDelayMs);

        // The extra repaint on wasShowing covers the frame where progress stops being shown.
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

    // The timer keeps running only while a drag waits.
    if (! dragPending)
        stopTimer();
}

void BounceTile::takeFinishedBounce()
{
    showingProgress = false;

    if (engine.getState() == BounceEngine::State::failed)
    {
        showMessage (engine.getError(), true);
        waveform.clear();
    }
    else if (engine.getState() == BounceEngine::State::done)
    {
        showMessage (fileNameFor (lastRequest), false);
        const auto audio = engine.getAudio();
        const auto numSamples = audio.getNumSamples();
        waveform.clear();

        // Empty audio leaves the waveform empty.
        for (int column = 0; column < waveformColumns && numSamples > 0; ++column)
        {
            // Column c spans c*n/256 to (c+1)*n/256, computed in 64 bits. With n = 1000, column 0
            // reads samples 0..2 and column 1 reads 3..6. With n = 100, column 255 reads sample 99
            // alone. Only channel 0 is drawn.
            const auto from = static_cast<int> (static_cast<juce::int64> (column) * numSamples / waveformColumns);
            // At least one sample per column, so audio shorter than 256 samples repeats samples
            // instead of reading none.
            const auto to = juce::jmax (from + 1, static_cast<int> (static_cast<juce::int64> (column + 1) * numSamples / waveformColumns));
            waveform.push_back (juce::FloatVectorOperations::findMinAndMax (audio.getReadPointer (0, from), juce::jmin (to, numSamples) - from));
        }
    }

    repaint();
}

void BounceTile::showMessage (const juce::String& text, bool isError)
{
    message = text;
    messageIsError = isError;
    repaint();
}

void BounceTile::startDragIfReady()
{
    // Waits, with dragPending left set, while the render runs.
    if (! dragPending || engine.getState() == BounceEngine::State::rendering)
        return;

    dragPending = false;

    // Takes the result here if the timer has not yet done so.
    if (! resultShown)
    {
        resultShown = true;
        takeFinishedBounce();
    }

    // A failed bounce starts no drag; its error is already on show.
    if (engine.getState() != BounceEngine::State::done)
        return;

    // An empty File means the write failed and its message is already shown.
    if (const auto file = writeIntoFolder(); file != juce::File())
        startFileDrag ({ file.getFullPathName() });
}

// The drag's file lands in the bounce folder as it starts, written from the
// bounce made at the press; a file this tile wrote for the same bounce, and
// nobody has touched since, is handed over again as it is.
juce::File BounceTile::writeIntoFolder()
{
    if (folder == juce::File())
    {
        showMessage ("Cannot make the folder for bounces", true);
        return {};
    }

    const auto target = folder.getChildFile (fileNameFor (lastRequest));

    // The file is reused only if it has the same path and bounce number and still exists with its
    // recorded time and size. A file someone has changed is written again.
    if (delivered.file == target && delivered.bounceNumber == bounceNumber && target.existsAsFile()
        && target.getLastModificationTime() == delivered.modified && target.getSize() == delivered.size)
        return target;

    if (const auto written = engine.writeTo (target); written.failed())
    {
        showMessage (written.getErrorMessage(), true);
        return {};
    }

    // Recorded so the next drag of the same bounce can hand this file over without rewriting it.
    delivered = { target, bounceNumber, target.getLastModificationTime(), target.getSize() };
    showMessage (target.getFileName(), false);
    return target;
}
