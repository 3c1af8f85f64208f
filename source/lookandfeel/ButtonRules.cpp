/*
 * Size and shape rules shared by the button styles: the frame outline for buttons joined to
 * neighbours, per-text font height shares, inset areas for icons, and the record and tick layouts.
 */
#include "lookandfeel/ButtonRules.h"

juce::Path ButtonRules::joinedFrame (const juce::Button& button, float cornerSize)
{
    // One pixel less and a 0.5 offset put a one-pixel outline on pixel centres inside the button.
    const auto w = static_cast<float> (button.getWidth()) - 1.0f;
    const auto h = static_cast<float> (button.getHeight()) - 1.0f;
    juce::Path path;

    if (w <= 0.0f || h <= 0.0f)
        return path;

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // A corner is rounded only when neither side meeting at it joins another button. For example,
    // a button connected on its left gets square top-left and bottom-left corners.
    path.addRoundedRectangle (0.5f, 0.5f, w, h, cornerSize, cornerSize, ! (left || top), ! (right || top),
                              ! (left || bottom), ! (right || bottom));
    return path;
}

float ButtonRules::seqDirTextHeight (const juce::String& text)
{
    // Texts are matched exactly; any other text gets 0.99 of the height.
    if (text == "Mouse Wheel > Slider Control")
        return 0.78f;

    if (text == "R1" || text == "R2")
        return 0.72f;

    if (text == "Midi Thru")
        return 0.7f;

    return 0.99f;
}

float ButtonRules::seqDir2TextHeight (const juce::String& text)
{
    if (text == "R1" || text == "R2")
        return 0.72f;

    if (text == "><1" || text == "><2")
        return 0.67f;

    return 0.82f;
}

juce::Rectangle<int> ButtonRules::inset (juce::Rectangle<int> bounds, int leftAndRight, int topAndBottom)
{
    // Sizes are clamped at 0, so an inset of 6 on a 10-wide rectangle leaves width 0 at x + 6.
    return { bounds.getX() + leftAndRight, bounds.getY() + topAndBottom,
             juce::jmax (0, bounds.getWidth() - 2 * leftAndRight),
             juce::jmax (0, bounds.getHeight() - 2 * topAndBottom) };
}

juce::Rectangle<int> ButtonRules::chevronArea (juce::Rectangle<int> bounds)
{
    const auto h = static_cast<float> (bounds.getHeight());
    // Both insets derive from the height: a 30-high button loses 3 pixels at each side and 6 at
    // top and bottom.
    return inset (bounds, static_cast<int> (0.13f * h), static_cast<int> (0.23f * h));
}

juce::Rectangle<int> ButtonRules::menuBarIconArea (juce::Rectangle<int> bounds, float share)
{
    return inset (bounds, 0, static_cast<int> (share * static_cast<float> (bounds.getHeight())));
}

// Text reading 0 jumps back; any other number jumps forward.
bool ButtonRules::pageJumpsForward (const juce::String& text) { return text.getIntValue() != 0; }

ButtonRules::RecGeometry ButtonRules::recGeometry (juce::Rectangle<int> bounds)
{
    const auto frame = bounds.reduced (1).toFloat();
    const auto diameter = 0.64f * frame.getHeight();
    // The dot's diameter is 64% of the frame height, centred in a frame one pixel inside the
    // bounds.
    return { frame, juce::Rectangle<float> (diameter, diameter).withCentre (frame.getCentre()) };
}

ButtonRules::TickLayout ButtonRules::tickLayout (int width, int height)
{
    const auto h = static_cast<float> (height);
    const auto fontHeight = 0.7f * h;
    // For 20 by 200: font 14, a 15.4 square tick box at (4, 2.3), and text from x 25 to 196. right
    // is clamped to left, so the text width is never negative.
    const auto t = 1.1f * fontHeight;
    const auto left = juce::roundToInt (t) + 10;
    const auto right = juce::jmax (left, static_cast<int> (0.98f * static_cast<float> (width)));
    return { fontHeight, { 4.0f, 0.5f * (h - t), t, t }, { left, 0, right - left, height } };
}
