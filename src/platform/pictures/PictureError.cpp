/*
 * Defines cannotRead, which throws PictureError carrying the given message.
 */
#include "PictureError.h"

namespace pictures {

void cannotRead(const std::string& message)
{
    throw PictureError(message);
}

} // namespace pictures
