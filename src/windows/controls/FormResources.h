#pragma once
// The list of form resources: each window's unit registers its form under the class name at
// unit initialisation, and creating a window of that class needs it there.
#include <string>
#include <string_view>

namespace tl {

inline constexpr std::string_view kFormDataType = "FORMDATA";

void RegisterFormResource(std::string_view className, std::string_view type);
bool FormResourceRegistered(std::string_view className, std::string_view type = kFormDataType);
// Exception "Resource not found: <class>" when the form was never registered.
void RequireFormResource(std::string_view className);

} // namespace tl
