#pragma once
/// A blocking download of one file into a folder, for a worker thread.

#include <any>
#include <string>

namespace sl {

/// What to fetch and the folder it goes into.
struct DownLoaderEnum {
    std::string url;
    std::string path;
    DownLoaderEnum(std::string URL, std::string PATH) : url(std::move(URL)), path(std::move(PATH)) {}
};

class HttpDownloader {
public:
    /// Fetches `down.url` through a temporary file beside `down.path`, then moves it into that
    /// folder under the address's last name. Takes a plain object, as a thread body does; anything
    /// but a `DownLoaderEnum` does nothing.
    static void HttpDownload(const std::any& down);
    /// The file name an address ends in: empty when it has none or names ".", ".." or a folder.
    static std::string TargetName(const std::string& url);
};

}  // namespace sl
