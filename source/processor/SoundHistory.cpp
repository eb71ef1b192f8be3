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

void SoundHistory::begin (const Sound& now)
{
    if (openChanges++ == 0 && ! pending.has_value())
        pending = now;
}

void SoundHistory::end (const Sound& now)
{
    if (openChanges > 0 && --openChanges == 0)
        settle (now);
}

void SoundHistory::keepUnrecordedChange (const Sound& now)
{
    if (! pending.has_value())
        pending = now;
}

// The sound before the change becomes a step, unless the change left it as
// it was (a preset chosen again, a click that moved nothing).
void SoundHistory::settle (const Sound& now)
{
    if (pending.has_value() && *pending != now)
    {
        undoSteps.push_back (std::move (*pending));
        redoSteps.clear();

        if (undoSteps.size() > maximumSteps)
            undoSteps.pop_front();
    }

    pending.reset();
}

// A change still open (a key pressed mid-drag) or only heard is settled
// first, so it can be undone like any other.
std::optional<SoundHistory::Sound> SoundHistory::undo (const Sound& now)
{
    openChanges = 0;
    settle (now);

    if (undoSteps.empty())
        return std::nullopt;

    auto previous = std::move (undoSteps.back());
    undoSteps.pop_back();
    redoSteps.push_back (now);
    return previous;
}

std::optional<SoundHistory::Sound> SoundHistory::redo (const Sound& now)
{
    openChanges = 0;
    settle (now);

    if (redoSteps.empty())
        return std::nullopt;

    auto next = std::move (redoSteps.back());
    redoSteps.pop_back();
    undoSteps.push_back (now);
    return next;
}

void SoundHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
    pending.reset();
    openChanges = 0;
}
