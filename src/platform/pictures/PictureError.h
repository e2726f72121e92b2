#pragma once

#include <stdexcept>
#include <string>

namespace pictures {

/// A picture that cannot be read or written: damaged or truncated data, a kind no reader knows, a size past the
/// limits, a file that cannot be opened. The message says which, in plain words.
class PictureError : public std::runtime_error
{
public:
    explicit PictureError(const std::string& message) : std::runtime_error(message) {}
};

/// Raises PictureError with the given message.
[[noreturn]] void cannotRead(const std::string& message);

} // namespace pictures
