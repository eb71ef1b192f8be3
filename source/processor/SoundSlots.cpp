/*
 * Keeps the non-active A/B slot as normalised values indexed like the parameter table, behind a
 * spin lock, with the active slot number alongside. Copy and switch touch only sound entries. A
 * switch works on a copy of the other slot, writes it to the parameters, then hands the displaced
 * values back through restore.
 */
#include "SoundSlots.h"

void SoundSlots::copyCurrentToOther (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    for (size_t i = 0; i < otherSound.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
            otherSound[i] = parameters[static_cast<int> (i)]->getValue();
}

void SoundSlots::switchSlots (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    auto incoming = getOther();

    for (size_t i = 0; i < incoming.size(); ++i)
    {
        if (! ParameterTable::isSound (ParameterTable::entries[i]))
            continue;

        auto* parameter = parameters[static_cast<int> (i)];
        const auto current = parameter->getValue();
        parameter->setValueNotifyingHost (incoming[i]);
        incoming[i] = current;
    }

    // The stored active slot flips, e.g. 0 becomes 1. Non-sound entries of incoming still hold
    // their stored values.
    restore (incoming, 1 - active.load());
}

SoundSlots::Values SoundSlots::getOther() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return otherSound;
}

void SoundSlots::restore (const Values& other, int activeSlot)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    otherSound = other;
    // Any slot number other than 1 is stored as 0.
    active.store (activeSlot == 1 ? 1 : 0);
}
