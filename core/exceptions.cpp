#include "core/exceptions.h"

#include "core/message_text.h"

namespace trinoke {

EInOutError::EInOutError(std::uint32_t errorCode) : Exception(InOutErrorMessage(errorCode)), errorCode_(errorCode) {}

}  // namespace trinoke
