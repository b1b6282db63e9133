/*
 * Queues objects whose destruction was asked for and later destroys them in the order of the
 * requests, including those queued meanwhile.
 */
#include "engine/world/NamedObject.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

std::vector<Ref<NamedObject>>& Doomed() {
    static Immortal<std::vector<Ref<NamedObject>>> doomed;
    return *doomed;
}

}  // namespace

void NamedObject::Describe(TypeBuilder<NamedObject>& type) {
    type.Property("name", &NamedObject::name, &NamedObject::SetName).Method("ToString", [](const NamedObject& self) {
        return fmt::format("{} ({})", self.name(), TypeOf(self).fullName());
    });
}

void Destroy(NamedObject* object) {
    if (object) Doomed().emplace_back(object);
}

void DestroyDoomed() {
    // Destroying one object may doom others.
    for (size_t i = 0; i < Doomed().size(); ++i) {
        // Read by index each time, because DestroyNow may append to the list and reallocate it.
        // The guard keeps one that throws from stopping the rest.
        if (NamedObject* object = Doomed()[i].Get()) Guarded([&] { object->DestroyNow(); });
    }
    Doomed().clear();
}

}  // namespace Engine
