/*
 * Rethrows a caught exception to find its type and logs it by place and activity, without passing
 * it on.
 */
#include "platform/scene/errors.h"

#include "platform/scene/ref.h"
#include "platform/storage/log.h"

namespace sl {

void ReportCaught(const EngineObject* where, std::string_view what, std::exception_ptr error) {
    std::string place = where ? where->DebugName() : std::string("(engine)");
    try {
        // `error` must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::Error("{} in {}: {}", place, what, e.what());
    } catch (...) {
        // Catches thrown values not derived from `std::exception`, which carry no `what()`.
        log::Error("{} in {}: unknown exception", place, what);
    }
}

}  // namespace sl
