#pragma once
// Windows-1252 and the RTF character sets, shared by the reader and the writer.

#include <QChar>
#include <QString>

namespace kv::rtf::detail {

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// as Windows itself maps them, so that they survive a round trip.
char16_t cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a character, or -1 when the code page has none.
int unicodeToCp1252(char16_t ch);

// Code page of an \fcharset value; 0 when the document's \ansicpg applies.
int codePageOfCharset(int charset);

// Decodes bytes of a code page other than 1252; falls back to 1252 when the code page
// is unknown here.
QString decodeCodePage(int codePage, const char *bytes, qsizetype size);

} // namespace kv::rtf::detail
