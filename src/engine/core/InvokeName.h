#pragma once
// The name of a scheduled call (Component::Invoke), interned to a small id once. Make one per
// call name, as a constant next to the code that schedules it, so a frame never looks a name up
// by its text:
//
//   const engine::InvokeName kHideMessageLabel{"HideMessageLabel"};
//   Invoke(kHideMessageLabel, 2.0f, [this] { HideMessageLabel(); });
//
// Equal texts give equal names, wherever they are made. Main thread only.

#include <cstdint>
#include <string_view>

namespace engine {

class InvokeName {
public:
    using Id = std::uint32_t;  // 1 and up, in the order texts were first seen

    explicit InvokeName(std::string_view text);

    Id id() const { return id_; }
    std::string_view text() const { return text_; }  // lives for the whole program run
    bool operator==(const InvokeName& other) const { return id_ == other.id_; }

private:
    Id id_;
    std::string_view text_;
};

}  // namespace engine
