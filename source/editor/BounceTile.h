#pragma once

#include "bounce/BounceEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BrumoraAudioProcessor;

// The drag tile: pressing it bounces the sound as it is set, at the last
// played key or one chosen on the tile, and shows the bounce's waveform;
// dragging from it writes the file into the bounce folder and hands it to a
// DAW, sampler or file manager; a click without a drag offers "Save as..."
// and "Show folder". The bounce is made ahead in memory at the press, so a
// drag starts at once, and only a drag or a save writes a file.
class BounceTile : public juce::Component,
                   private juce::Timer
{
public:
    explicit BounceTile (BrumoraAudioProcessor& processorToBounce);
    ~BounceTile() override;

    // Where bounces go (the user's bounce folder unless a test says otherwise).
    void setFolder (const juce::File& newFolder) { folder = newFolder; }
    const juce::File& getFolder() const noexcept { return folder; }

    // The host note to bounce: -1 follows the last played key (C1 before any).
    void setChosenNote (int note);
    int getNoteToBounce() const;

    // "<preset> - <note>.wav" (or .flac), the key named as everywhere in
    // Brumora (host note 60 is C3).
    static juce::String fileNameFor (const BounceEngine::Request& request);

    void setFormat (SampleFile::Format newFormat);
    SampleFile::Format getFormat() const noexcept { return format; }

    // Starts a bounce of the sound as it is now, unless the last bounce is of
    // the very same sound; one of another sound still running is stopped.
    void bounce();

    // Writes the last bounce's file at target (replacing it); false if there
    // is none or it cannot be written.
    bool saveCopyTo (const juce::File& target) const;

    // The file the last drag wrote into the bounce folder, or none.
    const juce::File& getDraggedFile() const noexcept { return delivered.file; }

    // What a click without a drag offers.
    juce::PopupMenu createMenu();

    // What the tile says: the file's name, "Bouncing 40 %" or why it failed.
    juce::String getStatusText() const;
    bool isShowingProgress() const noexcept { return showingProgress; }

    const BounceEngine& getEngine() const noexcept { return engine; }

    // The system calls the tile makes, which tests replace: the external file
    // drag, revealing the file in the file manager, the "Save as..." chooser
    // and the menu of a click.
    std::function<bool (const juce::StringArray&)> startFileDrag;
    std::function<void (const juce::File&)> revealFile;
    std::function<void (std::function<void (const juce::File&)>)> chooseSaveTarget;
    std::function<void (juce::PopupMenu)> showMenu;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;
    void takeFinishedBounce();
    void startDragIfReady();
    juce::File writeIntoFolder();
    void showMessage (const juce::String& text, bool isError);

    // A file a drag wrote, kept to hand over again while it is untouched.
    struct Delivered
    {
        juce::File file;
        int bounceNumber = 0;
        juce::Time modified;
        juce::int64 size = 0;
    };

    BrumoraAudioProcessor& processor;
    BounceEngine engine;
    BounceEngine::Request lastRequest;
    int bounceNumber = 0; // counts the bounces started
    Delivered delivered;
    juce::File folder;
    SampleFile::Format format = SampleFile::Format::wav;
    int chosenNote = -1;

    bool dragging = false, dragPending = false, showingProgress = false, resultShown = true;
    juce::uint32 bounceStarted = 0;
    std::vector<juce::Range<float>> waveform; // one min-max pair per column of a 256-column picture
    juce::String message;
    bool messageIsError = false;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BounceTile)
};
