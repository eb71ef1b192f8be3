#pragma once

#include "SoundSlots.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <optional>

// The undo history of the sound. Each step keeps the sound as it was before
// one change made in the window (a drag, a click, a preset load, an A/B
// switch or copy, a roll); undo puts it back and keeps the sound it replaces
// for redo. Plain data, used on the message thread only: the blocks never
// see it.
class SoundHistory
{
public:
    using Values = SoundSlots::Values;

    // What a producer thinks of as the sound: the sound parameters' plain
    // values, the A/B slots, the preset name and the sound that name was
    // given to (what the changed mark compares against). The playing
    // settings' places in the arrays are never compared or put back.
    struct Sound
    {
        Values plain {};
        Values otherSlot {};
        int activeSlot = 0;
        juce::String presetName;
        Values namedSound {};

        bool operator== (const Sound& other) const;
        bool operator!= (const Sound& other) const { return ! operator== (other); }
    };

    // Beyond this, the oldest step is forgotten.
    static constexpr size_t maximumSteps = 200;

    // Around a change: begin with the sound before it, end with the sound
    // after; one step, if the sound changed, when the outermost change ends,
    // so a whole drag, or a roll that moves twenty parameters, is one step.
    // A new step forgets what could be redone. A change of one control (its
    // index, or -1 for none) that follows its last change closely (turns of
    // the mouse wheel, presses of an arrow key) joins that step when nothing
    // came between.
    void begin (const Sound& now, int control = -1, bool followsClosely = false);
    void end (const Sound& now);

    // A change that is not a step yet (a preset heard while its list is
    // open): the sound before it starts the next step, so undoing the preset
    // then chosen, or the next change, goes back past what was only heard.
    void keepUnrecordedChange (const Sound& now);

    // The sound to put back, given the sound now; nothing at either end.
    std::optional<Sound> undo (const Sound& now);
    std::optional<Sound> redo (const Sound& now);

    bool canUndo() const noexcept { return ! undoSteps.empty() || pending.has_value(); }
    bool canRedo() const noexcept { return ! redoSteps.empty(); }
    size_t getNumUndoSteps() const noexcept { return undoSteps.size(); }

    void clear();

private:
    void settle (const Sound& now);
    std::optional<Sound> takeStep (std::deque<Sound>& from, std::deque<Sound>& to, const Sound& now);

    std::deque<Sound> undoSteps, redoSteps;
    std::optional<Sound> pending;
    int openChanges = 0;
    int pendingControl = -1, lastStepControl = -1;
    bool pendingJoins = false;
};
