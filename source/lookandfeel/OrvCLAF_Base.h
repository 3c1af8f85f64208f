#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's base look and feel. Every text is set in one of the embedded Exo 2 weights, picked by the weight
// name written as the font's typeface name; alert windows, bubbles, call-outs, popup backgrounds and the
// document window title bar get the product's own look. Every widget style derives from it.
class OrvCLAF_Base : public juce::LookAndFeel_V4
{
public:
    OrvCLAF_Base() = default;

    // Installs the style as the process's default look and feel. The toolkit finds typefaces for fonts through
    // the default look and feel and caches them by name, so the cache is emptied: a weight name looked up
    // before would otherwise keep its fallback typeface.
    static void installAsDefault (OrvCLAF_Base& lookAndFeel);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getSliderPopupFont (juce::Slider& slider) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;

    // One fitted line in the named weight, at heightRatio of the area's height.
    void drawText (juce::Graphics& g, const juce::String& text, const juce::String& faceName,
                   juce::Rectangle<float> area, float heightRatio, juce::Colour colour,
                   juce::Justification justification) const;

    // Four corner brackets around the area, each arm lengthRatio of its height; the caller strokes the path.
    void drawForcusLinePath (juce::Path& path, juce::Rectangle<float> area, float lengthRatio) const;

    // A font of an embedded weight, bold flag set as every style of the editor builds them.
    static juce::Font weightFont (const juce::String& faceName, float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvCLAF_Base)
};
