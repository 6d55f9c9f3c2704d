/*
 * Lets a handler that caught a RuntimeException by reference learn the actual class, since
 * ClassName is virtual and overridden in each derived type.
 */
#include "framework/Exceptions.h"

RuntimeException::RuntimeException(const std::string &message)
    : std::runtime_error(message)
{
}

const char *RuntimeException::ClassName() const { return "RuntimeException"; }
const char *IOException::ClassName() const { return "IOException"; }
const char *NilObjectException::ClassName() const { return "NilObjectException"; }
const char *OutOfBoundsException::ClassName() const { return "OutOfBoundsException"; }
