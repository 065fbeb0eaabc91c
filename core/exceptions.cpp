/*
 * Settles an error's message text at construction, so Message() and what() later only hand it
 * back.
 */
#include "core/exceptions.h"

#include "core/message_text.h"
#include "core/texts.h"

namespace trinoke {

EInOutError::EInOutError(std::uint32_t errorCode) : Exception(InOutErrorMessage(errorCode)), errorCode_(errorCode) {}

EFileTooLarge::EFileTooLarge() : Exception(texts::kFileTooLarge) {}

}  // namespace trinoke
