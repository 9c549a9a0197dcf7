/*
 * Performs one blocking libcurl transfer, passing each received piece through `OnBody` to the
 * caller's function and turning curl's result code into a bool and text.
 */
#include "platform/net/http_get.h"

#include <curl/curl.h>

namespace sl {
namespace {
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    const auto& chunk = *static_cast<const std::function<void(std::string_view)>*>(user);
    chunk(std::string_view(data, size * count));
    // libcurl takes any other count as a write error and ends the transfer.
    return size * count;
}
}  // namespace

bool HttpGet(const std::string& url, const std::function<void(std::string_view chunk)>& chunk,
             std::string& error) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "no HTTP client";
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The address comes from outside: web addresses only, redirects included (no file:// or ftp://).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Without this a 404 page would count as success and reach `chunk`.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Signals are process-wide, so curl must not use them on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    // The pointer stays valid because the transfer ends before this function returns.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &chunk);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) error = curl_easy_strerror(code);
    return code == CURLE_OK;
}

}  // namespace sl
