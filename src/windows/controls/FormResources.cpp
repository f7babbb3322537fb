/*
 * Keeps one process-wide set of class-name and type pairs; a repeated registration keeps one
 * entry, and RequireFormResource throws unless the class has the form-data type.
 */
#include "windows/controls/FormResources.h"

#include <set>
#include <utility>

#include "platform/Exceptions.h"

namespace tl {
namespace {

std::set<std::pair<std::string, std::string>>& Registered()
{
    // A function-local static, so it exists before any unit's initialisation registers into it.
    static std::set<std::pair<std::string, std::string>> registered;
    return registered;
}

} // namespace

void RegisterFormResource(std::string_view className, std::string_view type)
{
    Registered().emplace(std::string(className), std::string(type));
}

bool FormResourceRegistered(std::string_view className, std::string_view type)
{
    return Registered().count({std::string(className), std::string(type)}) != 0;
}

void RequireFormResource(std::string_view className)
{
    if (!FormResourceRegistered(className))
        throw Exception("Resource not found: " + std::string(className));
}

} // namespace tl
