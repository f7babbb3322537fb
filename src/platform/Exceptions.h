#pragma once
// The error classes of the system. Every message is the final user text, held as bytes.
#include <exception>
#include <string>

namespace tl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is no number of the kind asked for.
class EConvertError : public Exception { using Exception::Exception; };
// A failed read or write of a file, with the system's text of the failure.
class EInOutError : public Exception { using Exception::Exception; };
// A stream-level failure to open a file: "Unable to open file "%s"".
class EFOpenError : public Exception { using Exception::Exception; };
// A stream-level failure to create a file: "Unable to create file "%s"".
class EFCreateError : public Exception { using Exception::Exception; };
// The stream errors of a named file, as every store reports them.
inline EFOpenError FileOpenError(const std::string& fileName)
{
    return EFOpenError("Unable to open file \"" + fileName + "\"");
}
inline EFCreateError FileCreateError(const std::string& fileName)
{
    return EFCreateError("Unable to create file \"" + fileName + "\"");
}

// An index outside a list: "List index (%d) out of bounds".
class EStringListError : public Exception { using Exception::Exception; };
// A registry value of the wrong kind.
class ERegistryException : public Exception { using Exception::Exception; };

} // namespace tl
