#include "content/WordFilterService.h"

#include <atomic>
#include <deque>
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

/// What the workers and the main thread share: the matcher that answers now, replaced whole in one store, and every
/// matcher made, since a query may still be reading an older one. Only workers add to those, under the lock.
struct WordFilterService::Matcher {
    const WordsSearch& get() const { return *current.load(std::memory_order_acquire); }

    WordsSearch& Add() {
        const std::lock_guard lock(made);
        return *all.emplace_back(std::make_unique<WordsSearch>());
    }

    /// Finds nothing.
    const WordsSearch empty;
    std::atomic<const WordsSearch*> current = &empty;
    std::mutex made;
    std::deque<std::unique_ptr<WordsSearch>> all;
};

void WordFilterService::Describe(Engine::TypeBuilder<WordFilterService>& type) {
    type.Constructor<>()
        .StaticProperty("Instance", &Instance)
        .Property("servicename", &WordFilterService::servicename)
        .Method("Init", &WordFilterService::Init)
        .Method("HasDirtyWord", &WordFilterService::HasDirtyWord)
        .Method("ReplaceWorld", &WordFilterService::ReplaceWorld);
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
    Engine::WorkerPool::Run([matcher = m_matcher, list = std::move(list)] {
        WordsSearch& search = matcher->Add();
        // The old matcher goes at once: what it knew may be out of date.
        matcher->current.store(&search, std::memory_order_release);
        search.SetKeywords(Words(list));
    });
}

bool WordFilterService::HasDirtyWord(std::string_view text) const { return m_matcher->get().ContainsAny(text); }

std::string WordFilterService::ReplaceWorld(std::string_view text) const {
    return m_matcher->get().Replace(text, u'*');
}

}  // namespace XFramework::Service
