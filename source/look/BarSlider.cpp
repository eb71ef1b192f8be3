/*
 * Handles key presses for the slider. Home and End jump to the ends of the range, and the arrow
 * keys move the value by one step, or ten steps with Shift. Each change is wrapped in a drag-style
 * notification so that listeners receive it as one edit. A key it does not handle returns false so
 * that other handlers can take it.
 */
#include "BarSlider.h"

bool BarSlider::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    // Holding any modifier other than Shift (Ctrl, Alt or Command) leaves the key to other
    // handlers, so their shortcuts are not swallowed.
    if (modifiers.withoutFlags (juce::ModifierKeys::shiftModifier).isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();

    // A key's change is a whole gesture, as a drag is: hosts and the undo
    // history hear of it as one.
    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey)
    {
        const ScopedDragNotification gesture (*this);
        setValue (code == juce::KeyPress::homeKey ? getMinimum() : getMaximum(), juce::sendNotificationSync);
        return true;
    }

    const auto direction = (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)    ? 1
                           : (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey) ? -1
                                                                                                  : 0;

    if (direction == 0)
        return false;

    // With no interval set, one step is a hundredth of the range: for 0 to 1 it is 0.01, or 0.1
    // with Shift, and setValue clamps the sum to the range.
    const auto step = getInterval() > 0.0 ? getInterval() : (getMaximum() - getMinimum()) / 100.0;
    const ScopedDragNotification gesture (*this);
    setValue (getValue() + direction * step * (modifiers.isShiftDown() ? 10.0 : 1.0), juce::sendNotificationSync);
    return true;
}
