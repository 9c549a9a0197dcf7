#include "platform/secrets/secret_store.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.sightline.Credential",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

enum class Backend { Unknown, Keyring, Memory };

struct State {
    Backend backend = Backend::Unknown;
    std::map<std::string, std::string> memory;
};
RunWide<State> state;

/// Longest one keyring call may take; a keyring that does not answer (or a collection locked since
/// the first look, waiting on a prompt) is no keyring.
constexpr std::chrono::seconds kCallLimit{3};

/// Cancels `cancellable` unless `Done` comes within the limit, so no keyring call hangs a frame.
class Watchdog {
public:
    explicit Watchdog(GCancellable* cancellable)
        : thread_([this, cancellable] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, kCallLimit, [this] { return finished_; }))
                  g_cancellable_cancel(cancellable);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

/// Runs `call(cancellable)` under a watchdog, so no keyring call can hang the game.
template <class F>
auto Watched(F call) {
    GCancellable* cancellable = g_cancellable_new();
    auto result = [&] {
        Watchdog watchdog(cancellable);
        return call(cancellable);
    }();
    g_object_unref(cancellable);
    return result;
}

/// The run's first use decides: a keyring whose default collection exists and is unlocked, else
/// memory. Storing into a missing or locked collection would wait on a prompt nobody answers.
void Probe() {
    if (state->backend != Backend::Unknown) return;
    GCancellable* cancellable = g_cancellable_new();
    GError* error = nullptr;
    bool usable = false;
    {
        Watchdog watchdog(cancellable);
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error);
        if (service) {
            SecretCollection* collection = secret_collection_for_alias_sync(
                service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
            if (collection) {
                usable = !secret_collection_get_locked(collection);
                g_object_unref(collection);
            }
            g_object_unref(service);
        }
    }
    g_object_unref(cancellable);
    if (usable) {
        if (error) g_error_free(error);
        state->backend = Backend::Keyring;
        return;
    }
    log::Warn("no usable keyring ({}): account secrets are kept in memory for this run",
              error ? error->message : "no unlocked default collection");
    if (error) g_error_free(error);
    state->backend = Backend::Memory;
}

/// A failed keyring call moves the run to memory; true when the keyring answered.
bool Answered(GError* error) {
    if (!error) return true;
    if (state->backend != Backend::Memory) {
        log::Warn("no keyring ({}): account secrets are kept in memory for this run", error->message);
        state->backend = Backend::Memory;
    }
    g_error_free(error);
    return false;
}

std::string Label(const std::string& key) {
    return "Sightline " + key;
}

}  // namespace

void SecretStore::Set(const std::string& key, const std::string& value) {
    Probe();
    if (state->backend != Backend::Memory) {
        GError* error = nullptr;
        Watched([&](GCancellable* cancellable) {
            return secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, Label(key).c_str(),
                                              value.c_str(), cancellable, &error, "key", key.c_str(),
                                              nullptr);
        });
        if (Answered(error)) return;
    }
    state->memory[key] = value;
}

std::optional<std::string> SecretStore::Get(const std::string& key) {
    Probe();
    if (state->backend != Backend::Memory) {
        GError* error = nullptr;
        gchar* found = Watched([&](GCancellable* cancellable) {
            return secret_password_lookup_sync(Schema(), cancellable, &error, "key", key.c_str(), nullptr);
        });
        if (Answered(error)) {
            if (!found) return std::nullopt;
            std::string value = found;
            secret_password_free(found);
            return value;
        }
    }
    auto it = state->memory.find(key);
    if (it == state->memory.end()) return std::nullopt;
    return it->second;
}

void SecretStore::Delete(const std::string& key) {
    Probe();
    if (state->backend != Backend::Memory) {
        GError* error = nullptr;
        Watched([&](GCancellable* cancellable) {
            return secret_password_clear_sync(Schema(), cancellable, &error, "key", key.c_str(), nullptr);
        });
        if (Answered(error)) return;
    }
    state->memory.erase(key);
}

bool SecretStore::UsesKeyring() {
    Probe();
    return state->backend == Backend::Keyring;
}

}  // namespace sl
