/*
 * Compares two names by ICU's root collation, with their bytes as fallback. The collator is built
 * on the first comparison and shared by later ones; when it could not be built, a comparison fails
 * or the names are held equal, the byte order decides.
 */
#include "platform/math/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>

namespace sl {
namespace {

/// Built once: creating a collator loads its tables. Comparing through a const collator is safe
/// from any thread.
const icu::Collator* RootCollator() {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        // A failed build is kept as null, so it is not tried again.
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return collator.get();
}

int CompareBytes(std::string_view a, std::string_view b) {
    // Reduces the result of compare, of which only the sign is specified, to -1, 0 or 1.
    int order = a.compare(b);
    return (order > 0) - (order < 0);
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
    if (const icu::Collator* collator = RootCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult order =
            collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                  icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS ? -1 : 1;
    }
    return CompareBytes(a, b);
}

}  // namespace sl
