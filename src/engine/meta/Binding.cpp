#include "engine/meta/Binding.h"

namespace Engine::Detail {

Method NewMethod(const Shape* result, std::initializer_list<Parameter> parameters, Method::Thunk thunk) {
    Method method;
    method.thunk = thunk;
    if (result) method.results.push_back(result);
    for (const auto& [shape, passing] : parameters) {
        if (passing == Passing::In || passing == Passing::InOut) method.parameters.push_back(shape);
        if (passing == Passing::Out || passing == Passing::InOut) method.results.push_back(shape);
        if (passing == Passing::Rest) method.takesRest = true;
    }
    return method;
}

}  // namespace Engine::Detail
