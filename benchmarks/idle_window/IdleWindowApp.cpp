/*
 * Opens one desktop window with minimise and close buttons around an empty component of 960 × 605
 * and destroys it on shutdown. Nothing is drawn or updated after it appears.
 */
#include <juce_gui_basics/juce_gui_basics.h>

// A window as the Standalone app opens it, holding nothing but a filled area of the editor's size.
class IdleWindowApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "KEL2-IdleWindow"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> (getApplicationName(), juce::Colours::black,
                                                         juce::DocumentWindow::minimiseButton
                                                             | juce::DocumentWindow::closeButton);
        auto content = std::make_unique<juce::Component>();
        content->setSize (960, 605);
        // With resize set, the window fits itself to the content's size and takes ownership, hence
        // the release.
        window->setContentOwned (content.release(), true);
        window->setVisible (true);
    }

    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION (IdleWindowApp)
