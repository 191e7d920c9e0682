// The bytes of a picture from outside (downloaded artwork, a profile or news picture, a chosen
// file), read through the program's picture door; a picture it gives must keep to its limits.

#include "base/pictures/PictureReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto outcome = PictureReader::decode (data, size);
    const auto& picture = outcome.picture;

    if (picture.isValid() != (outcome.failure == PictureReader::Failure::none)
        || picture.getWidth() > PictureReader::largestSide || picture.getHeight() > PictureReader::largestSide)
    {
        std::fprintf (stderr, "The picture door gave a picture of %d x %d: %s\n",
                      picture.getWidth(), picture.getHeight(), outcome.reason.toRawUTF8());
        std::abort();
    }

    return 0;
}
