/*
 * Converts between code points and UTF-8 bytes, one code point per call. Append replaces whatever
 * cannot be encoded with U+FFFD, and Next answers U+FFFD for malformed bytes, so neither passes a
 * surrogate or an out-of-range value on. No state is kept here: the caller holds the position, and
 * a loop over Next ends because each call moves it by at least one byte.
 */
#include "src/framework/core/save/Utf8.hpp"

namespace PLCore::SaveData::Utf8 {

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The allowed range of the second byte, which rules out overlong forms, surrogates
// and code points past U+10FFFF (the table of well-formed sequences in Unicode 3.9).
bool SecondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
  }
}

}  // namespace

void Append(std::string& out, char32_t c) {
  if (IsSurrogate(c) || c > 0x10FFFF) c = REPLACEMENT;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// `pos` must be below text.size(), because the lead byte is read without a check.
char32_t Next(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    // Lands here for a stray continuation byte (80 to BF), for C0 and C1, which could only begin
    // overlong forms, and for F5 and above, which would exceed U+10FFFF.
    ++pos;
    return REPLACEMENT;
  }
  // The length test has to come first: it keeps the read of the second byte inside the text when a
  // sequence is cut off at the end.
  if (pos + length > text.size() || !SecondByteFits(lead, static_cast<unsigned char>(text[pos + 1]))) {
    ++pos;
    return REPLACEMENT;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(b)) {
      ++pos;
      return REPLACEMENT;
    }
    // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  pos += length;
  return c;
}

}  // namespace PLCore::SaveData::Utf8
