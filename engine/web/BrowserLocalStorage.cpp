/*
 * Reaches window.localStorage from C++ through small JavaScript functions, which
 * BrowserLocalStorage wraps. Strings going in are passed as pointer and length, since a
 * string_view need not end in a zero. Strings coming out are written to a heap buffer that the C++
 * side copies and then frees. A null pointer from a read stands for both a failure and a missing
 * entry, so Get alone cannot tell them apart.
 */
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/web/WebStorage.hpp"

// Every call catches: a page whose storage is disabled throws on any access.
// Keys and values cross as UTF-8; the settings text is plain ASCII.
// clang-format off
EM_JS(int, hospital_storage_available, (), {
  try {
    const probe = "__hospital_probe__";
    // Tries a real write, because a storage object can exist and still refuse to store.
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, hospital_storage_get, (const char* key, int keyLength), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key, keyLength));
    if (value === null) return 0;
    // lengthBytesUTF8 leaves out the terminating zero, so a text of 5 ASCII characters needs 6
    // bytes.
    const size = lengthBytesUTF8(value) + 1;
    const buffer = _malloc(size);
    stringToUTF8(value, buffer, size);
    return buffer;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, hospital_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
  try {
    window.localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, hospital_storage_remove, (const char* key, int keyLength), {
  try {
    window.localStorage.removeItem(UTF8ToString(key, keyLength));
  } catch (e) {
  }
});
EM_JS(int, hospital_storage_length, (), {
  try {
    return window.localStorage.length;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, hospital_storage_key, (int index), {
  try {
    const key = window.localStorage.key(index);
    if (key === null) return 0;
    const size = lengthBytesUTF8(key) + 1;
    const buffer = _malloc(size);
    stringToUTF8(key, buffer, size);
    return buffer;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace engine {

bool BrowserLocalStorage::Available() { return hospital_storage_available() != 0; }

std::optional<std::string> BrowserLocalStorage::Get(std::string_view key) {
  char* value = hospital_storage_get(key.data(), static_cast<int>(key.size()));
  // A stored empty text is a non-null pointer and comes back as an empty string, not nullopt.
  if (!value) return std::nullopt;
  std::string text(value);
  std::free(value);
  return text;
}

bool BrowserLocalStorage::Set(std::string_view key, std::string_view value) {
  return hospital_storage_set(key.data(), static_cast<int>(key.size()), value.data(),
                              static_cast<int>(value.size())) != 0;
}

void BrowserLocalStorage::Remove(std::string_view key) {
  hospital_storage_remove(key.data(), static_cast<int>(key.size()));
}

// Returns copies, so a caller may remove entries while going through the result; removing while
// indexing could shift the keys still to come.
std::vector<std::string> BrowserLocalStorage::Keys() {
  std::vector<std::string> keys;
  const int count = hospital_storage_length();
  for (int i = 0; i < count; ++i) {
    char* key = hospital_storage_key(i);
    if (!key) continue;
    keys.emplace_back(key);
    std::free(key);
  }
  return keys;
}

}  // namespace engine
