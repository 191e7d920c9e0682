#pragma once

#include "base/style/ScreenGeometry.h"
#include "ui/editor/AP_Layout.h"

#include <juce_opengl/juce_opengl.h>
#include "ui/widgets/ViewTimer.h"

/** The audio processor's editor in every build. It holds the main layout at its design size and
    scales it to its own width; it restores and stores the user's colour scheme and OpenGL
    choice, chooses its size from the layout, the saved width and the displays, and repaints
    when its window moves. OpenGL is on unless stored off, but where the system renders it in
    software (which costs more than the framework's own drawing) it goes off again, unless the
    user switched it on with its button.

    Message thread only, but for the OpenGL renderer.
*/
class AP_Editor  : public juce::AudioProcessorEditor,
                   private ViewTimer
{
public:
    AP_Editor (std::unique_ptr<juce::Component> deckView, juce::AudioPluginInstance& processor);
    ~AP_Editor() override;

    void setOpenGLEnabled (bool on);
    bool isOpenGLEnabled() const noexcept                       { return openGLContext.getTargetComponent() != nullptr; }

    AP_Layout& getLayout() noexcept                             { return layout; }
    juce::TextButton& getOpenGLButton() noexcept                { return openGLButton; }

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    //==============================================================================
    /** The design width the interface is made for; narrower displays scale it down. */
    static constexpr int designWidth = ScreenGeometry::designWidth;

    /** The global scale for displays whose usable widths at scale 1 are given: the smallest of
        them, at most the design width, over the design width; 1 without displays.
    */
    static float globalScaleFor (const juce::Array<int>& usableWidths);

    /** The editor's opening size for a layout of `layoutSize`, a saved width (0 when none) and
        the largest usable display height.
    */
    static juce::Rectangle<int> openingSize (juce::Rectangle<int> layoutSize, int savedWidth, int largestUsableHeight);

    /** Where the version number is drawn on the layout's design, from its bottom-right corner,
        and the size of its text there.
    */
    static constexpr int versionRightInset = 52, versionBottomInset = 20, versionWidth = 40, versionTextHeight = 14;

    /** Whether a context renders in software, from its renderer's name (GL_RENDERER). */
    static bool isSoftwareRenderer (const juce::String& rendererName);

    /** The settings key that records that the user switched OpenGL on or off with its button. */
    static const juce::Identifier openGLChosenKey;

    /** Where the version number is drawn in the editor, at its present scale. */
    juce::Rectangle<float> versionArea() const;

private:
    struct CustomOpenGlRenderer  : public juce::OpenGLRenderer
    {
        // The editor's safe pointer is made here, on the message thread; the OpenGL thread only copies it.
        explicit CustomOpenGlRenderer (AP_Editor& e) : editor (&e) {}

        /** Tells the editor, on the message thread, when the context renders in software. */
        void newOpenGLContextCreated() override;
        void renderOpenGL() override;
        void openGLContextClosing() override {}

        const juce::Component::SafePointer<AP_Editor> editor;
    };

    /** A software renderer costs more than the framework's own drawing: OpenGL goes off, unless
        the user switched it on.
    */
    void softwareRendererFound();

    void applySavedSettings();
    void storeSettings();
    void applyGlobalScale();
    void setUpSizeLimits();

    /** The smallest and largest size for the layout's design size and the display. */
    struct SizeLimits { juce::Point<int> minimum, maximum; };
    SizeLimits sizeLimits() const;
    void timerCallback() override;
    double layoutAspect() const;

    AP_Layout layout;
    juce::OpenGLContext openGLContext;
    juce::AudioPluginInstance& processor;
    CustomOpenGlRenderer renderer { *this };
    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::TextButton openGLButton { "openGL" };
    juce::Rectangle<int> designBounds;
    bool openGLChosenByUser = false;
    int lastScreenX = 0, lastScreenY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AP_Editor)
};
