#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// A section of the window: a see-through component at its area of the
// 1200 x 730 design, where the editor places it. Its controls are given
// their bounds in the design and sit relative to the section, so the whole
// window still scales as one picture. Clicks and screen readers pass through
// to the controls; the section itself is neither clicked nor read.
class WindowPanel : public juce::Component
{
public:
    explicit WindowPanel (juce::Rectangle<int> designArea)
        : area (designArea)
    {
        setInterceptsMouseClicks (false, true);
    }

    // Where the section sits in the design.
    juce::Rectangle<int> getDesignArea() const noexcept { return area; }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return createIgnoredAccessibilityHandler (*this);
    }

    // Places a control of this section at its bounds in the design.
    void place (juce::Component& control, juce::Rectangle<int> designBounds)
    {
        control.setBounds (designBounds - area.getPosition());
    }

protected:
    // Tab visits these controls in this order, after the sections before
    // this one and before the sections after it.
    static void setFocusOrder (std::initializer_list<juce::Component*> controls)
    {
        int order = 0;

        for (auto* control : controls)
        {
            control->setExplicitFocusOrder (++order);
            control->setWantsKeyboardFocus (true);
        }
    }

private:
    const juce::Rectangle<int> area;

    JUCE_DECLARE_NON_COPYABLE (WindowPanel)
};
