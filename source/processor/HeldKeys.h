#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The keys held down, oldest first: a key joins at a note-on and leaves at
// its note-off. Fixed storage, so the audio thread never allocates.
class HeldKeys
{
public:
    void clear() noexcept { count = 0; }
    bool isEmpty() const noexcept { return count == 0; }
    int newest() const noexcept { return count > 0 ? keys[static_cast<std::size_t> (count - 1)] : -1; }

    // Whether a key other than this one is down.
    bool holdsOtherThan (int key) const noexcept { return count > (contains (key) ? 1 : 0); }

    // A key pressed again without its note-off moves to the newest place.
    void press (int key) noexcept
    {
        release (key);
        keys[static_cast<std::size_t> (count++)] = static_cast<std::uint8_t> (key & 0x7f);
    }

    void release (int key) noexcept
    {
        int kept = 0;

        for (int i = 0; i < count; ++i)
            if (keys[static_cast<std::size_t> (i)] != key)
                keys[static_cast<std::size_t> (kept++)] = keys[static_cast<std::size_t> (i)];

        count = kept;
    }

    bool contains (int key) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (keys[static_cast<std::size_t> (i)] == key)
                return true;

        return false;
    }

private:
    std::array<std::uint8_t, 128> keys {};
    int count = 0;
};
