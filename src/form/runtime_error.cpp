#include "form/runtime_error.h"

RuntimeError::RuntimeError(int number, const std::string& message)
    : std::runtime_error(message)
    , m_number(number)
{
}

RuntimeError RuntimeError::Overflow()
{
    return RuntimeError(6, "Overflow");
}
