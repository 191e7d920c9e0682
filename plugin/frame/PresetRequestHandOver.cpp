#include "plugin/frame/PresetRequestHandOver.h"

#include "plugin/frame/InternalPlugin.h"

PresetRequestHandOver::PresetRequestHandOver (InternalPlugin& processor)
    : owner (processor)
{
}

PresetRequestHandOver::~PresetRequestHandOver()
{
    cancelPendingUpdate();
}

bool PresetRequestHandOver::post (Request request) noexcept
{
    const auto scope = fifo.write (1);

    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    requests[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = request;
    triggerAsyncUpdate();
    return true;
}

void PresetRequestHandOver::handleAsyncUpdate()
{
    const juce::WeakReference<InternalPlugin> processor (&owner);

    while (fifo.getNumReady() > 0 && processor != nullptr)
    {
        Request request;

        {
            const auto scope = fifo.read (1);
            request = requests[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        }

        switch (request)
        {
            case Request::loadDefault:  processor->loadPreset (processor->defaultPresetName); break;
            case Request::loadNext:     processor->loadNextPreset(); break;
            case Request::loadPrevious: processor->loadPreviousPreset(); break;
        }
    }
}
