#pragma once

#include "platform/aax/AaxEffectGui.h"
#include "platform/aax/AaxProcessorAdapter.h"

/** The view of one effect instance: the processor's editor, created once when the host opens
    the view and deleted when it closes it. Keeps its instance alive while it exists.
*/
class AaxEditorView final : public AcfObject<AaxEffectGui>
{
public:
    explicit AaxEditorView (AaxProcessorAdapter& effectToShow);
    ~AaxEditorView() override;

    /** A view for an instance this module made; null for any other object. */
    static AaxEffectGui* create (AaxEffectParameters* effect);

    AcfResult openView (void* nativeParent) override;
    AcfResult closeView() override;
    AcfResult getViewSize (std::int32_t* width, std::int32_t* height) override;

    juce::AudioProcessorEditor* getEditor() const noexcept     { return editor.get(); }

private:
    const juce::ScopedJuceInitialiser_GUI guiSupport;
    AaxProcessorAdapter& effect;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (AaxEditorView)
};
