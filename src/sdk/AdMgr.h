#pragma once

#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/world/Component.h"
#include "sdk/JavaBridge.h"

namespace SDKS {

/// An ad back-end: it takes the ad commands that Lua sends.
class IAdbase : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<IAdbase>& type);
    virtual void CallC(const std::string& func, const std::optional<std::string>& data) = 0;
};

/// A back-end that hands each command to a static method of its host class. Every back-end shares one host class:
/// the one that started last.
class AdBase : public IAdbase {
public:
    static inline std::string className;
    static inline HostClass javaObj{""};

    /// Finds the host class and calls its "init". A missing class or a failing "init" is logged, not thrown.
    static void Init(const std::string& hostClass);
    void CallC(const std::string& func, const std::optional<std::string>& data) override;
};

/// The back-end of the overseas channels, on the mediation host class.
class AdAppLovin : public AdBase {
public:
    static inline Engine::Ref<AdAppLovin> Inst;
    static AdAppLovin* getInst();
    void Init();
};

/// The back-end of every other channel, on the domestic ad host class.
class AdGroMore : public AdBase {
public:
    static inline Engine::Ref<AdGroMore> Inst;
    static AdGroMore* getInst();
    void Init();
};

/// Lua's one way to the ads: it holds the live back-end, chosen once by the channel, and passes the host's
/// rewarded-video result, sent to the object "AdMgr", on to Lua.
class AdMgr : public Engine::Component {
public:
    using Callback = BridgeCallback;

    static void Describe(Engine::TypeBuilder<AdMgr>& type);

    /// Makes the bridge object "AdMgr", kept across scenes, and the overseas back-end or the domestic one.
    static void Init(bool isOver);
    /// Hands the command to the live back-end unchanged.
    static void CallC(const std::string& func, const std::optional<std::string>& data);
    void jtc_onRewardedCallback(std::optional<std::string> info);

    static inline Engine::Ref<IAdbase> AdPlatform;
    static inline Engine::Ref<AdMgr> Instance;
    static inline Callback onRewardVideo;
};

}  // namespace SDKS
