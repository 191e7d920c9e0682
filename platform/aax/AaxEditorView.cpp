/*
 * Ties a processor's JUCE editor to the host's open, size and close calls. The view takes a
 * reference on the effect for its whole life, while the editor exists only between openView and
 * closeView. Opening and closing run inside aaxGuardedCall, which is given unknownException as its
 * result for a failure.
 */
#include "platform/aax/AaxEditorView.h"

#include "platform/aax/AaxExceptionGuard.h"

AaxEditorView::AaxEditorView (AaxProcessorAdapter& effectToShow)
    : effect (effectToShow)
{
    effect.addRef();
}

AaxEditorView::~AaxEditorView()
{
    // The editor goes first: release may drop the last reference, and the editor must not outlive
    // its processor.
    editor.reset();
    effect.release();
}

AaxEffectGui* AaxEditorView::create (AaxEffectParameters* effect)
{
    // The cast gives null for a null pointer as well as for a foreign type, so both end in the
    // null return.
    if (auto* adapter = dynamic_cast<AaxProcessorAdapter*> (effect))
        return new AaxEditorView (*adapter);

    return nullptr;
}

AcfResult AaxEditorView::openView (void* nativeParent)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        // A repeated open keeps the existing editor and only attaches it to the parent again.
        if (editor == nullptr)
        {
            auto& processor = effect.getProcessor();

            // An editor shown by someone else is not this view's to take over.
            if (! processor.hasEditor() || processor.getActiveEditor() != nullptr)
                return AaxResults::unimplemented;

            editor.reset (processor.createEditorIfNeeded());

            if (editor == nullptr)
                return AaxResults::unimplemented;
        }

        // Without a parent the editor is created but not shown, which is enough for getViewSize to
        // answer.
        if (nativeParent != nullptr)
        {
            editor->setVisible (true);
            editor->addToDesktop (0, nativeParent);
        }

        return AaxResults::success;
    });
}

AcfResult AaxEditorView::closeView()
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        // Closing a view that is not open does nothing and still succeeds.
        editor.reset();
        return AaxResults::success;
    });
}

AcfResult AaxEditorView::getViewSize (std::int32_t* width, std::int32_t* height)
{
    if (width == nullptr || height == nullptr || editor == nullptr)
        return AaxResults::nullObject;

    // The editor measures in logical units and the host is given scaled ones: 400 by 300 at a
    // factor of 1.5 is reported as 600 by 450.
    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    *width = juce::roundToInt (editor->getWidth() * scale);
    *height = juce::roundToInt (editor->getHeight() * scale);
    return AaxResults::success;
}
