#include "diagnostics/RegisterTypes.h"

#include "diagnostics/Loger.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework {
namespace {

void RegisterLogTypes() { Engine::Register<Loger>("XFramework.Loger"); }

}  // namespace

void RegisterDiagnosticsTypes() { RegisterLogTypes(); }

}  // namespace XFramework
