#include "SoundHistory.h"

#include "ParameterTable.h"

bool SoundHistory::Sound::operator== (const Sound& other) const
{
    if (activeSlot != other.activeSlot || presetName != other.presetName)
        return false;

    for (size_t i = 0; i < plain.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i])
            && (plain[i] != other.plain[i] || otherSlot[i] != other.otherSlot[i]))
            return false;

    return true;
}

void SoundHistory::begin (const Sound& now, int control, bool followsClosely)
{
    if (openChanges++ == 0 && ! pending.has_value())
    {
        pending = now;
        pendingControl = control;
        pendingJoins = followsClosely && control >= 0;
    }
}

void SoundHistory::end (const Sound& now)
{
    if (openChanges > 0 && --openChanges == 0)
        settle (now);
}

void SoundHistory::keepUnrecordedChange (const Sound& now)
{
    if (! pending.has_value())
    {
        pending = now;
        pendingControl = -1;
        pendingJoins = false;
    }
}

// The sound before the change becomes a step, unless the change left it as
// it was (a preset chosen again, a click that moved nothing). A change that
// joins the last step keeps that step's start, and takes the step away if
// it brought the sound back there.
void SoundHistory::settle (const Sound& now)
{
    if (! pending.has_value())
        return;

    if (pendingJoins && pendingControl == lastStepControl && ! undoSteps.empty())
    {
        if (undoSteps.back() == now)
        {
            undoSteps.pop_back();
            lastStepControl = -1;
        }
    }
    else if (*pending != now)
    {
        undoSteps.push_back (std::move (*pending));
        redoSteps.clear();
        lastStepControl = pendingControl;

        if (undoSteps.size() > maximumSteps)
            undoSteps.pop_front();
    }

    pending.reset();
}

// A change still open (a key pressed mid-drag) or only heard is settled
// first, so it can be undone like any other.
std::optional<SoundHistory::Sound> SoundHistory::undo (const Sound& now)
{
    return takeStep (undoSteps, redoSteps, now);
}

std::optional<SoundHistory::Sound> SoundHistory::redo (const Sound& now)
{
    return takeStep (redoSteps, undoSteps, now);
}

// The sound on top of one list comes back; the sound it replaces goes on the other.
std::optional<SoundHistory::Sound> SoundHistory::takeStep (std::deque<Sound>& from, std::deque<Sound>& to, const Sound& now)
{
    openChanges = 0;
    settle (now);

    if (from.empty())
        return std::nullopt;

    lastStepControl = -1;
    auto sound = std::move (from.back());
    from.pop_back();
    to.push_back (now);
    return sound;
}

void SoundHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
    pending.reset();
    openChanges = 0;
    lastStepControl = -1;
}
