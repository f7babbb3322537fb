#pragma once
// The element and attribute names of a registry store file.
namespace tl::regxml {

inline constexpr const char* kRootElement = "XMLReg";
inline constexpr const char* kKey = "Key";
inline constexpr const char* kValue = "Value";
inline constexpr const char* kName = "Name";
inline constexpr const char* kType = "Type";

} // namespace tl::regxml
