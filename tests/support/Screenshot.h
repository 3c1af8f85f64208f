#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The component as it shows now, also written as a PNG under the build folder's screenshots for a look by eye.
inline juce::Image takeScreenshot (juce::Component& component, const juce::String& fileName)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto file = juce::File (KEL2_SCREENSHOT_DIR).getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    return image;
}

// A component's bounds in the coordinates of an ancestor, where a screenshot of the ancestor shows it.
inline juce::Rectangle<int> boundsIn (juce::Component& ancestor, juce::Component& c)
{
    return ancestor.getLocalArea (c.getParentComponent(), c.getBounds());
}
