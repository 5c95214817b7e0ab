/*
 * Holds the bytes of a query and of its reply, and answers bounded questions about the reply: a
 * byte by index, a search, a text field, the ending. Requests outside the reply give 0, -1, false
 * or an empty string instead of reading past the buffer. A separate status object keeps a
 * searchable list of codes beside text and print counts that are reset together.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "korvane/config_base/QueryCommand.h"
#include "korvane/config_base/QueryResponse.h"
#include "korvane/config_base/StatusResponse.h"

namespace CommunicationLayer {

// Replaces earlier bytes rather than adding to them; null data or a zero size leaves the command
// empty.
void QueryCommand::SetBinary(const void* data, DWORD size) {
  bytes_.clear();
  if (data && size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    bytes_.assign(p, p + size);
  }
}

void QueryResponse::Append(const void* data, std::size_t size) {
  if (!data || !size) return;
  const BYTE* p = static_cast<const BYTE*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

BYTE QueryResponse::GetAt(long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= bytes_.size()) return 0;
  return bytes_[static_cast<std::size_t>(index)];
}

long QueryResponse::Find(BYTE value, long start) const {
  if (start < 0) start = 0;
  for (std::size_t i = static_cast<std::size_t>(start); i < bytes_.size(); ++i)
    if (bytes_[i] == value) return static_cast<long>(i);
  return -1;
}

OString QueryResponse::StringField(long start, long length) const {
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= bytes_.size()) return OString();
  std::size_t from = static_cast<std::size_t>(start);
  // Clips the field to what the reply holds: with 10 bytes, start 8 and length 5 give min(5, 2) =
  // 2 characters.
  std::size_t count = std::min(static_cast<std::size_t>(length), bytes_.size() - from);
  return OString(std::string_view(reinterpret_cast<const char*>(bytes_.data() + from), count));
}

bool QueryResponse::IsLast(BYTE value) const { return !bytes_.empty() && bytes_.back() == value; }

bool QueryResponse::IsLast(const char* text) const {
  if (!text) return false;
  std::size_t n = std::strlen(text);
  // Empty text does not count as an ending, and a text longer than the reply would make the offset
  // below run before the buffer.
  if (n == 0 || n > bytes_.size()) return false;
  return std::memcmp(bytes_.data() + bytes_.size() - n, text, n) == 0;
}

bool StatusResponse::HasStatus(DWORD code) const {
  return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

void StatusResponse::Clear() {
  codes_.clear();
  StatusText.Empty();
  CurrentSelectedJob.Empty();
  OverallPrintCount = 0;
  SelectedJobPrintCount = 0;
}

}  // namespace CommunicationLayer
