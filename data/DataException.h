#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Quarnix::Data {

/// An error of the data layer, optionally wrapping the error that caused it.
class DataException : public std::runtime_error {
public:
    explicit DataException(const std::string& message) : std::runtime_error(message) {}
    DataException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), _inner(std::move(inner)) {}
    const std::exception_ptr& Inner() const { return _inner; }

private:
    std::exception_ptr _inner;
};

namespace Serialization {

/// A stored text that the serializer cannot read as the requested record: not JSON or XML at
/// all, or a member of the wrong shape. The message names the member ("$.Settings.MusicEnabled").
class SerializationError : public DataException {
public:
    using DataException::DataException;
};

} // namespace Serialization

} // namespace Quarnix::Data
