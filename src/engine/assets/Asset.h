#pragma once

#include <string>

#include "engine/world/NamedObject.h"

namespace Engine {

/// Content that is shared by count and stands in no scene: a text, a picture, a material, a data asset.
class Asset : public NamedObject {
public:
    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }

private:
    std::string m_name;
};

}  // namespace Engine
