#pragma once

#include <stdexcept>
#include <string>

// The framework reports failures of its operations by throwing; the program catches them
// around the operation that may fail. Anything that escapes reaches the run time's default
// handling (a message, then the program ends).
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string &message);
    virtual const char *ClassName() const;
};

class IOException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char *ClassName() const override;
};

class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char *ClassName() const override;
};

class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char *ClassName() const override;
};
