/*
 * Keeps the one process-wide audio backend behind a mutex, and supplies the default ways to load a
 * clip from a file and to run a channel's completion callback.
 */
#include "engine/audio/Audio.h"

#include <mutex>

#include "engine/audio/MixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace eng {

void AudioChannel::complete() {
    // Runs a copy, so the callback may clear or replace _onComplete while it runs.
    auto fn = _onComplete;
    if (fn) fn();
}

namespace {
std::mutex& backendMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<AudioBackend>& backendSlot() {
    static std::shared_ptr<AudioBackend> b;
    return b;
}
}  // namespace

AudioBackend& AudioBackend::current() {
    std::lock_guard<std::mutex> lock(backendMutex());
    auto& b = backendSlot();
    if (!b) b = std::make_shared<MixerBackend>();
    return *b;
}

AudioClipPtr AudioBackend::loadFile(const std::string& name, const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) {
        trace("Audio: cannot read " + name + " (" + path + ")");
        return nullptr;
    }
    return load(name, *bytes);
}

void AudioBackend::processEnding() {
    std::shared_ptr<AudioBackend> b;
    {
        std::lock_guard<std::mutex> lock(backendMutex());
        b = backendSlot();
    }
    // Called outside the lock on a shared copy, so the backend survives the call even if another
    // thread replaces it.
    if (b) b->leaveForExit();
}

std::shared_ptr<AudioBackend> AudioBackend::install(std::shared_ptr<AudioBackend> backend) {
    std::lock_guard<std::mutex> lock(backendMutex());
    auto old = backendSlot();
    backendSlot() = std::move(backend);
    return old;
}

}  // namespace eng
