#include "online/http_downloader.h"

#include <filesystem>
#include <fstream>

#include "platform/net/http_get.h"
#include "platform/storage/log.h"

namespace sl {

namespace fs = std::filesystem;

std::string HttpDownloader::TargetName(const std::string& url) {
    std::size_t slash = url.rfind('/');
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    // The name comes from outside: it must stay a plain name inside the folder.
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) return "";
    return name;
}

void HttpDownloader::HttpDownload(const std::any& down) {
    const auto* request = std::any_cast<DownLoaderEnum>(&down);
    if (!request) return;
    const std::string name = TargetName(request->url);
    try {
        if (name.empty()) throw std::runtime_error("the address names no file: " + request->url);
        // "…/F/" names the folder F, not an empty name inside it.
        fs::path folder(request->path);
        if (!folder.has_filename()) folder = folder.parent_path();
        fs::create_directories(folder);
        const fs::path temp = folder.parent_path() / "temp";
        fs::create_directories(temp);
        const fs::path tempFile = temp / (folder.filename().string() + ".temp");
        fs::remove(tempFile);
        {
            std::ofstream out(tempFile, std::ios::binary | std::ios::app);
            if (!out) throw std::runtime_error("cannot write " + tempFile.string());
            std::string error;
            if (!HttpGet(
                    request->url,
                    [&](std::string_view chunk) { out.write(chunk.data(), std::streamsize(chunk.size())); },
                    error))
                throw std::runtime_error(error);
        }
        fs::rename(tempFile, folder / name);
        log::Warn("下载完成");
    } catch (const std::exception& e) {
        log::Warn("错误==>>{}", e.what());
    }
}

}  // namespace sl
