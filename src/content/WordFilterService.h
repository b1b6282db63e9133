#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/IService.h"
#include "engine/base/Object.h"

namespace XFramework::Service {

/// Tells whether what players type holds a word of the game's sensitive-word list, the text asset "dirtywords" of
/// the bundle "textassets", and masks those words. The list is read into a matcher on a worker; until that is done,
/// nothing counts as sensitive.
class WordFilterService : public Engine::Object, public IService {
public:
    static void Describe(Engine::TypeBuilder<WordFilterService>& type);

    WordFilterService();

    /// Made when first asked for.
    static WordFilterService& Instance();
    std::string_view servicename() const override { return "WordFilterService"; }

    /// Loads the list, and builds a new matcher from it. Another call starts afresh.
    void Init();
    bool HasDirtyWord(std::string_view text) const;
    /// Every character of each sensitive word becomes "*".
    std::string ReplaceWorld(std::string_view text) const;

    /// Builds a matcher of the list's lines on a worker, and finds nothing while it does. Queries come from the main
    /// thread alone.
    void BuildFrom(std::string list);

private:
    struct Matcher;

    std::shared_ptr<Matcher> m_matcher;
};

}  // namespace XFramework::Service
