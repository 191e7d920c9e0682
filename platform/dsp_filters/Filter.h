#pragma once

#include "platform/dsp_filters/Biquad.h"
#include "platform/dsp_filters/ParamInfo.h"

namespace Dsp
{

/** The common interface of every filter design: its parameter descriptions and values, its
    processing of float channels in place, and its complex response.

    Parameter writes hold values inside their ranges and ignore non-finite ones; an index or
    id the design does not have changes nothing. A design also carries the family and type ids
    of the design catalogue (see DesignCatalogue.h), so that a chosen design can be stored and
    rebuilt.

    Nothing allocates after construction: every design is sized by its maximum order and
    channel count.
*/
class Filter
{
public:
    virtual ~Filter() = default;

    int getNumParams() const noexcept                { return numParams; }

    /** The description of parameter `index`; ParamInfo::invalid() for an index out of range. */
    const ParamInfo& getParamInfo (int index) const noexcept;

    /** The index of the last parameter with the given id, or -1 when the design has none. */
    int findParamId (int paramId) const noexcept;

    /** The values of the parameters in their description order. */
    const Params& getParams() const noexcept         { return params; }
    double getParam (int index) const noexcept;

    /** Writes one parameter (held inside its range); a bad index or a non-finite value changes
        nothing.
    */
    void setParam (int index, double nativeValue) noexcept;

    /** Writes the parameter with the given id; an id the design lacks changes nothing. */
    void setParamById (int paramId, double nativeValue) noexcept;

    /** Writes every parameter at once (each held inside its range, non-finite ones kept). */
    void setParams (const Params& values) noexcept;

    /** Starts from the design's defaults, then takes every value the other design has by the
        same id, held inside this design's range. A null other leaves the defaults.
    */
    void copyParamsFrom (const Filter* other) noexcept;

    /** The default value of every parameter. */
    Params getDefaultParams() const noexcept;

    /** Filters up to the design's channel count of the given channels in place. */
    virtual void process (int numSamples, float* const* channels, int numChannels) noexcept = 0;

    /** Filters all the design's channels in place. */
    void process (int numSamples, float* const* channels) noexcept  { process (numSamples, channels, getNumChannels()); }

    /** Clears the signal history. */
    virtual void reset() noexcept = 0;

    virtual int getNumChannels() const noexcept = 0;

    /** The complex response of the sections in use at a frequency given as a fraction of the
        sample rate.
    */
    virtual Complex response (double normalisedFrequency) const noexcept = 0;

    /** The largest pole magnitude of the sections in use (below 1 for a stable filter). */
    virtual double getMaxPoleRadius() const noexcept = 0;

    /** The catalogue ids of this design. */
    int getFamilyId() const noexcept                 { return familyId; }
    int getTypeId() const noexcept                   { return typeId; }

protected:
    Filter (const ParamInfo::Row* rows, int numRows, int maxOrder, int familyId, int typeId) noexcept;

    /** Makes the held values the design's parameters; called after every write. */
    virtual void applyParams (const Params& values) noexcept = 0;

    const ParamInfo* getParamInfos() const noexcept  { return infos; }

private:
    ParamInfo infos[maxParameters];
    int numParams = 0;
    Params params {};
    const int familyId, typeId;
};

} // namespace Dsp
