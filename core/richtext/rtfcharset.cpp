/*
 * Converts between bytes of legacy code pages and Unicode for RTF text. Windows-1252 is handled by
 * a local table, used in both directions, while other code pages go through Qt's decoders. The
 * reader turns a font's charset into a code page first, then decodes the bytes gathered under it.
 */
#include "rtfcharset.h"

#include <QByteArray>
#include <QStringDecoder>

namespace kv::rtf::detail {

namespace {
// Windows-1252 bytes 0x80-0x9F (the rest of the high half equals Latin-1).
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t cp1252ToUnicode(unsigned char byte)
{
    // Byte 0x80 gives entry 0, U+20AC; byte 0xA0 is already past the table and stands for itself.
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char16_t ch)
{
    // U+0080 to U+009F must not pass here: most of these bytes mean other characters, so only the
    // code points listed in the table are accepted below.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // U+2019 sits at index 18, so it comes back as 0x92.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI
    case 2: return 1252;    // symbol: the diagram fonts keep their glyphs at the 1252 code points
    case 77: return 10000;  // Mac Roman
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    // A font with no \fcharset carries -1 and also ends here.
    default: return 0;      // DEFAULT_CHARSET and unknown values: the document's code page
    }
}

static QByteArray decoderName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1361: return "johab";
    case 10000: return "macintosh";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return {};
    }
}

QString decodeCodePage(int codePage, const char *bytes, qsizetype size)
{
    // 1252 skips Qt so that its undefined bytes follow the table.
    if (codePage != 1252) {
        const QByteArray name = decoderName(codePage);
        if (!name.isEmpty()) {
            // The decoder lives for one call, so a double-byte character must arrive whole in
            // bytes.
            QStringDecoder decoder(name.constData());
            // Which names Qt knows depends on its build; an unsupported one drops to the table
            // below.
            if (decoder.isValid())
                return decoder.decode(QByteArrayView(bytes, size));
        }
    }
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        out.append(QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i]))));
    return out;
}

} // namespace kv::rtf::detail
