#include "local_storage.h"

#include <emscripten/emscripten.h>

// The value's size in UTF-8 bytes, or -1 when there is none or the storage throws.
EM_JS(int, web_storage_size, (const char* key), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    return value === null ? -1 : lengthBytesUTF8(value);
  } catch (e) {
    return -1;
  }
});

// Copies the value into out (size bytes with its terminating zero); the page runs one script at
// a time, so nothing changes it between the two calls.
EM_JS(void, web_storage_copy, (const char* key, char* out, int size), {
  var value = "";
  try { value = window.localStorage.getItem(UTF8ToString(key)) || ""; } catch (e) {}
  stringToUTF8(value, out, size);
});

// 1 when stored; else 0 with the browser's reason in why (at most size - 1 bytes).
EM_JS(int, web_storage_set, (const char* key, const char* value, char* why, int size), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    stringToUTF8(String(e && e.name ? e.name + ": " + e.message : e), why, size);
    return 0;
  }
});

EM_JS(void, web_storage_remove, (const char* key), {
  try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

std::optional<std::string> LocalStorage::Get(const std::string& key) {
  const int size = web_storage_size(key.c_str());
  if (size < 0) return std::nullopt;
  std::string text(static_cast<size_t>(size) + 1, '\0');
  web_storage_copy(key.c_str(), text.data(), size + 1);
  text.resize(static_cast<size_t>(size));
  return text;
}

bool LocalStorage::Set(const std::string& key, const std::string& value, std::string* why) {
  char reason[160] = "";
  if (web_storage_set(key.c_str(), value.c_str(), reason, sizeof reason)) return true;
  if (why) *why = reason;
  return false;
}

void LocalStorage::Remove(const std::string& key) { web_storage_remove(key.c_str()); }
