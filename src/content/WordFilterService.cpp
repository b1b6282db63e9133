#include "content/WordFilterService.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "content/AssetService.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Error.h"
#include "engine/base/Strings.h"
#include "engine/base/WorkerPool.h"
#include "engine/meta/TypeBuilder.h"
#include "util/WordsSearch.h"

namespace XFramework::Service {
namespace {

/// One word a line, numbered by its line from 0. Blank lines keep their numbers and match nothing.
std::vector<std::string> Words(std::string_view list) {
    std::vector<std::string> words;
    for (const std::string_view line : Engine::Split(list, '\n')) words.emplace_back(Engine::Trim(line));
    return words;
}

}  // namespace

/// What the workers and the main thread share. The matcher is read on the main thread alone, which frees each old
/// table once it has seen a newer one; the builds take turns, since a matcher has one builder at a time.
struct WordFilterService::Matcher {
    std::mutex building;
    /// The number of the last build asked for; a build that a later one has overtaken is left out, so that the
    /// newest list wins whatever order the workers run in.
    std::atomic<uint64_t> requested = 0;
    WordsSearch search;
};

void WordFilterService::Describe(Engine::TypeBuilder<WordFilterService>& type) {
    type.Constructor<>()
        .StaticProperty("Instance", &Instance)
        .Property("servicename", &WordFilterService::servicename)
        .Method("Init", &WordFilterService::Init)
        .Method("HasDirtyWord", &WordFilterService::HasDirtyWord)
        .Method("ReplaceWorld", &WordFilterService::ReplaceWorld)
        .Method("BuildFrom", &WordFilterService::BuildFrom);
}

WordFilterService::WordFilterService() : m_matcher(std::make_shared<Matcher>()) {}

WordFilterService& WordFilterService::Instance() {
    static Engine::Immortal<Engine::Ref<WordFilterService>> instance;
    if (!*instance) *instance = Engine::New<WordFilterService>();
    return **instance;
}

void WordFilterService::Init() {
    AssetService* assets = AssetService::instance();
    if (!assets) throw Engine::Error("the sensitive words load through the asset service, which has not started");
    assets->LoadTAsset<Engine::TextAsset>("textassets", "dirtywords",
                                          Engine::Delegate<void(Engine::TextAsset*)>(this,
                                                                                     [this](Engine::TextAsset* list) {
                                                                                         if (list)
                                                                                             BuildFrom(list->text());
                                                                                     }),
                                          true);
}

void WordFilterService::BuildFrom(std::string list) {
    const uint64_t build = ++m_matcher->requested;
    Engine::WorkerPool::Run([matcher = m_matcher, list = std::move(list), build] {
        const std::lock_guard lock(matcher->building);
        if (matcher->requested != build) return;
        // The old words go at once: they may be out of date.
        matcher->search.Clear();
        matcher->search.SetKeywords(Words(list));
    });
}

bool WordFilterService::HasDirtyWord(std::string_view text) const { return m_matcher->search.ContainsAny(text); }

std::string WordFilterService::ReplaceWorld(std::string_view text) const {
    return m_matcher->search.Replace(text, u'*');
}

}  // namespace XFramework::Service
