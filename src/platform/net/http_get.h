#pragma once
/// A blocking HTTP GET for worker threads: the response body is handed over in chunks as it
/// arrives.

#include <functional>
#include <string>
#include <string_view>

namespace sl {

/// Fetches `url`, calling `chunk` with each piece of the body; false (with `error`) when the
/// request fails or the server answers with an error status.
bool HttpGet(const std::string& url, const std::function<void(std::string_view chunk)>& chunk,
             std::string& error);

}  // namespace sl
